/*
 * Moves a projectile and settles what it touches. Start() turns the target position into a level,
 * slightly random direction and a velocity, Update() counts the distance and starts the fall, and
 * OnTriggerEnter() sorts contacts by tag and by who fired. The shooter has to fill in the public
 * fields before Start() reads them. The used flag and the hit list keep one bullet from hurting
 * the same target twice.
 */
#include "battle/PlayerBullet.h"

#include <cmath>

#include "battle/BulletFloorShine.h"
#include "battle/Enemy.h"
#include "battle/PlayerControls.h"
#include "enemies/ZombieMeele.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace {
// Shots from farther than this do not wake the zombie they hit.
constexpr float kShootRange = 9;
}  // namespace

float PlayerBullet::SplitDamage(float damage, int affectedEnemies) {
    // A damage of 50 gives 50, 25, then 17 (16.67 rounded); 25 halved is 12.5 and rounds to 12.
    return std::nearbyint(damage / (static_cast<float>(affectedEnemies) + 1));
}

void PlayerBullet::Start() {
    if (!rb) rb = GetComponent<eng::Rigidbody>();
    const eng::Vec3 pos = transform().position();
    startPosition = pos;
    targetPos.y = pos.y;
    normalizeDirection = (targetPos - pos).Normalized();
    // A target straight above, below or at the muzzle leaves no level direction, so the bullet
    // flies where it faces.
    if (normalizeDirection.SqrLength() == 0) normalizeDirection = transform().forward();
    if (randomizeMaxAngle > 0) {
        const float yaw = eng::Random::Range(-randomizeMaxAngle, randomizeMaxAngle);
        const float roll =
            randomizeZDirection > 0 ? eng::Random::Range(-randomizeMaxAngle, randomizeMaxAngle) : 0;
        normalizeDirection = (eng::Quat::Euler({0, yaw, roll}) * normalizeDirection).Normalized();
    }
    if (rb) rb->setVelocity(normalizeDirection * speed);
    transform().setRotation(eng::Quat::LookRotation(normalizeDirection));
    // Comes after the velocity is set, so it tilts the model without changing the flight.
    if (fixedRotationX > 0) {
        eng::Vec3 e = transform().eulerAngles();
        e.x = fixedRotationX;
        transform().setEulerAngles(e);
    }
    if (bulletFloorShine) bulletFloorShine->transform().setPosition({pos.x, 0.05f, pos.z});
}

void PlayerBullet::Update() {
    // Counts nominal speed times time, not measured movement: speed 20 over a 0.02 s frame adds
    // 0.4.
    flyedDistance += speed * eng::Time::deltaTime();
    if (followTarget && targetPlayer && rb) {
        rb->AddForce((targetPlayer->transform().position() - transform().position()) * followTargetSpeed);
        // Rescaling keeps the homing force from speeding the bullet up; it bends the path.
        rb->setVelocity(rb->velocity().Normalized() * speed);
    }
    if (!falling && flyedDistance >= maxDistance) {
        if (rb) {
            rb->setUseGravity(true);
            rb->ReleaseConstraints();
        }
        falling = true;
    }
    if (transform().position().y <= 0) FloorContactAction();
}

void PlayerBullet::FloorContactAction() {
    MakeDestroyNoise();
    eng::Destroy(gameObject());
}

void PlayerBullet::MakeDestroyNoise() {
    if (!impactEffect) return;
    // Half a unit back along the launch direction, so the effect sits in front of the struck
    // surface.
    const eng::Vec3 at = transform().position() - normalizeDirection * 0.5f;
    eng::GameObject& fx = eng::Instantiate(impactEffect, nullptr, at);
    fx.transform().LookAt(startPosition);
}

void PlayerBullet::OnTriggerEnter(eng::Collider& other) {
    if (gameObject().destroyed()) return;
    eng::GameObject& go = other.gameObject();
    if (go.CompareTag("Enemy") && shooterTag == "Player") {
        if (used) return;
        for (const eng::GameObject* h : hittedList)
            if (h == &go) return;
        // Recorded by collider object before the damage, so touching the same object again has no
        // effect.
        hittedList.push_back(&go);
        Enemy* enemy = go.GetComponentInParent<Enemy>();
        if (enemy && enemy->isAlive()) {
            const float dealt = SplitDamage(damage, affectedEnemies);
            const bool inShootRange =
                eng::Vec3::Distance(startPosition, transform().position()) <= kShootRange;
            enemy->hit(dealt, isCrit, inShootRange, manyHits);
            MakeDestroyNoise();
            if (knockBackDistance > 0 && enemy->zm) enemy->zm->knockBack();
        }
        // A value of 80 lets about four bullets in five pass on; the next enemy then takes a
        // smaller share.
        if (breakingThroughPercent < eng::Random::Range(0.f, 100.f)) {
            used = true;
            eng::Destroy(gameObject());
        } else {
            affectedEnemies += 1;
        }
        return;
    }
    if (go.CompareTag("Player") && shooterTag == "Enemy" && !used) {
        PlayerControls* hero = go.GetComponentInParent<PlayerControls>();
        // A dead hero does not stop the bullet, which flies on.
        if (!hero || hero->health <= 0) return;
        hero->hit(damage, "bullet");
        used = true;
        MakeDestroyNoise();
        ContactCb();
        eng::Destroy(gameObject());
        return;
    }
    if (go.CompareTag("Wall") || go.CompareTag("Env")) {
        if (passObstaclesWithin > 0 &&
            eng::Vec3::Distance(startPosition, transform().position()) <= passObstaclesWithin)
            return;
        MakeDestroyNoise();
        ContactCb();
        eng::Destroy(gameObject());
    }
}
