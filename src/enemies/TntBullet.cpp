/*
 * Switches a grenade from flight to a burning fuse: while isFllying holds, the base update runs;
 * the first FloorAction clears it and sets detonateAt, after which Update just waits for that time
 * and calls Explode.
 */
#include "enemies/TntBullet.h"

#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void TntBullet::Start() {
    GrenadeBullet::Start();
    rb = GetComponent<eng::Rigidbody>();
}

void TntBullet::Update() {
    if (isFllying) {
        GrenadeBullet::Update();
        return;
    }
    if (eng::Time::time() > detonateAt) Explode();
}

void TntBullet::FloorAction() {
    if (!isFllying) return;
    isFllying = false;
    detonateAt = eng::Time::time() + detonationTime;
    if (rb) {
        // Without gravity and speed the body stays where the lines below put it.
        rb->setUseGravity(false);
        rb->setVelocity({});
    }
    const eng::Vec3 p = transform().position();
    transform().localScale = {1.35f, 1.35f, 1.35f};
    transform().setPosition({p.x, 0, p.z});
    transform().setEulerAngles({-90, eng::Random::Range(0.f, 90.f), eng::Random::Range(0.f, 90.f)});
    if (dropDustTemplate) gameObject().scene().Instantiate(dropDustTemplate, nullptr, {p.x, 0, p.z});
}
