/*
 * Clip events drive the gun: StartScope begins an aiming pause and fire makes a bullet through
 * ShotBullet, which derived shooters share. Damage, target and distance are read from the
 * ZombieMeele at the moment of the shot, so Start must have found it.
 */
#include "enemies/Shooter.h"

#include <cmath>

#include "battle/PlayerBullet.h"
#include "battle/PlayerControls.h"
#include "enemies/ZombieMeele.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

void Shooter::Awake() {
    RegisterOp("fire", [this] { fire(); });
    RegisterOp("StartScope", [this] { StartScope(); });
}

void Shooter::Start() {
    zm = GetComponent<ZombieMeele>();
    if (gunFire) gunFire->Stop();
    needPlayShootAudio = shootAudioSource && !shootAudioSource->clip.empty();
}

void Shooter::fire() {
    if (zm && zm->IsAlive()) ShotBullet();
}

void Shooter::StartScope() {
    if (!zm) return;
    zm->isScoping = true;
    if (auto* nav = GetComponent<eng::NavMeshAgent>()) nav->setEnabled(false);
}

PlayerBullet* Shooter::ShotBullet() {
    PlayerControls* hero = zm ? zm->getTarget() : nullptr;
    if (!playerBullet || !hero) return nullptr;
    const eng::Vec3 from = firePoint ? firePoint->transform().position() : transform().position();
    eng::GameObject& go = eng::Instantiate(playerBullet, nullptr, from);
    auto* bullet = go.GetComponent<PlayerBullet>();
    if (!bullet) return nullptr;
    const float d = std::sqrt(zm->distanceToEnemySqr);
    bullet->speed = bulletSpeed;
    bullet->damage = zm->damage;
    const float coeff = eng::Random::Range(minRandomRangeCoeff, maxRandomRangeCoeff);
    // Example for the first case: speed 10, hero 20 m away and factor 1.2 give -3.5 + 24 = 20.5 m.
    // Otherwise an attack radius of 10 gives 12 m, wherever the hero stands.
    bullet->maxDistance =
        d > 0 && maxDistanceIsRangeToTarget ? bulletSpeed * -0.35f + d * coeff : zm->attackRadius * coeff;
    if (randomBulletsAngle > 0) bullet->randomizeMaxAngle = randomBulletsAngle;
    if (followTarget) {
        bullet->followTarget = true;
        bullet->followTargetSpeed = followTargetSpeed;
    }
    bullet->targetPos = hero->transform().position();
    bullet->shooterTag = shotterTag;
    bullet->targetPlayer = hero;
    // Flash and sound come last, so a shot that made no bullet stays dark and silent.
    if (gunFire) gunFire->Play();
    if (needPlayShootAudio) shootAudioSource->PlayOneShot();
    return bullet;
}
