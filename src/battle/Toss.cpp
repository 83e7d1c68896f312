/*
 * Launches an object on a ballistic arc to a random floor point, later pins it to the floor, and
 * places a label near the landing point.
 */
#include "battle/Toss.h"

#include "data/Helpers.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace Toss {

eng::Vec3 Throw(eng::GameObject& go, eng::Rigidbody* rb, float radius, float time) {
    const eng::Vec3 origin = go.transform().position();
    const eng::Vec3 target{origin.x + eng::Random::Range(-radius, radius), 0,
                           origin.z + eng::Random::Range(-radius, radius)};
    // Without a rigidbody nothing is launched, but the caller still gets a landing point.
    if (rb) {
        rb->setUseGravity(true);
        rb->setVelocity(Helpers::CalculateVelocity(target, origin, time));
    }
    return target;
}

void Settle(eng::GameObject& go, eng::Rigidbody* rb) {
    eng::Vec3 p = go.transform().position();
    // Only the height is forced; x and z stay where the body came down.
    p.y = 0.01f;
    go.transform().setPosition(p);
    if (rb) {
        rb->setUseGravity(false);
        rb->setVelocity({});
    }
}

eng::GameObject* MakeLabel(const eng::Template& label, eng::Vec3 at, float height) {
    if (!label) return nullptr;
    return &eng::Instantiate(label, nullptr, {at.x, height, at.z + 2});
}

}  // namespace Toss
