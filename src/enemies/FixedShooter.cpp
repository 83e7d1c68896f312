/*
 * Answers the clip's "fire" event by making one bullet, aimed at where the hero stands at that
 * moment. Start must have found the ZombieMeele, which supplies the target, the range and the
 * damage.
 */
#include "enemies/FixedShooter.h"

#include "battle/PlayerBullet.h"
#include "battle/PlayerControls.h"
#include "enemies/ZombieMeele.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

void FixedShooter::Awake() {
    RegisterOp("fire", [this] { fire(); });
}

void FixedShooter::Start() {
    zm = GetComponent<ZombieMeele>();
}

PlayerBullet* FixedShooter::fire() {
    PlayerControls* hero = zm ? zm->getTarget() : nullptr;
    if (!playerBullet || !hero) return nullptr;
    const eng::Vec3 from = firePoint ? firePoint->transform().position() : transform().position();
    auto* bullet = eng::Instantiate(playerBullet, nullptr, from).GetComponent<PlayerBullet>();
    if (!bullet) return nullptr;
    bullet->targetPos = hero->transform().position();
    bullet->randomizeMaxAngle = 2;
    // Slightly more than the attack radius, so a hero at its edge is still reached: a radius of 10
    // gives 11.5 to 12.5.
    bullet->maxDistance = zm->attackRadius * eng::Random::Range(1.15f, 1.25f);
    bullet->shooterTag = "Enemy";
    // The level scales every enemy attack; a template's fixed damage would not keep up past chapter 1.
    bullet->damage = zm->damage;
    return bullet;
}
