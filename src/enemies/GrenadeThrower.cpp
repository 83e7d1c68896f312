/*
 * On the clip's "fire" event it picks a random floor point around the hero, chooses a flight time
 * and gives the projectile the matching starting velocity. The physics body then carries it, while
 * GrenadeBullet handles the landing.
 */
#include "enemies/GrenadeThrower.h"

#include "battle/PlayerControls.h"
#include "data/Helpers.h"
#include "enemies/GrenadeBullet.h"
#include "enemies/ZombieMeele.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

void GrenadeThrower::Awake() {
    RegisterOp("fire", [this] { fire(); });
}

void GrenadeThrower::Start() {
    zm = GetComponent<ZombieMeele>();
}

GrenadeBullet* GrenadeThrower::fire() {
    playerTarget = zm ? zm->getTarget() : nullptr;
    PlayerControls* hero = playerTarget.Get();
    if (!hero || !grenadeTemplate) return nullptr;
    const eng::Vec3 h = hero->transform().position();
    const eng::Vec3 target{h.x + eng::Random::Range(-randomThrowRadius, randomThrowRadius), 0,
                           h.z + eng::Random::Range(-randomThrowRadius, randomThrowRadius)};
    const eng::Vec3 from = throwPosition ? throwPosition->transform().position() : transform().position();
    // Longer throws stay in the air longer: with the defaults, a point 11 m away takes 2 + 11 / 22
    // = 2.5 s.
    const float flyTime = throwFlyTime + eng::Vec3::Distance(target, from) / distanceTimeDelimer;
    const eng::Vec3 velocity = Helpers::CalculateVelocity(target, from, flyTime);
    eng::GameObject& go = eng::Instantiate(grenadeTemplate, nullptr, from);
    auto* grenade = go.GetComponent<GrenadeBullet>();
    if (!grenade) return nullptr;
    grenade->power = power > 0 ? power : zm->damage;
    // The projectile's Start puts the ground marker here, so this must be set before it runs.
    grenade->landingPoint = target;
    if (auto* rb = go.GetComponent<eng::Rigidbody>()) rb->setVelocity(velocity);
    return grenade;
}
