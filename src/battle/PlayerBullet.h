#pragma once
// A projectile: flies straight from where it was made towards where its target stood (with a random
// deviation), optionally homes in on the hero, falls under gravity past maxDistance and resolves what
// its trigger touches. The hero's shots damage enemies, splitting the damage over the enemies they pass
// through; enemy shots damage the hero. Enemy projectiles derive from it and override
// FloorContactAction and ContactCb.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class Rigidbody;
}
class PlayerControls;
class BulletFloorShine;

class PlayerBullet : public eng::Component {
public:
    float damage = 50;
    bool isCrit = false;
    float speed = 20;
    eng::Vec3 targetPos{};
    std::string shooterTag;
    float knockBackDistance = 1;
    float randomizeMaxAngle = 3;
    float randomizeZDirection = 0;
    float maxDistance = 1000000;
    /// Walls and props within this distance of the start are flown through: a shot at a zombie close
    /// enough to bite is not stopped by the corner of a crate beside the hero.
    float passObstaclesWithin = 0;
    float breakingThroughPercent = 0;
    bool manyHits = false;
    bool followTarget = false;
    float followTargetSpeed = 0;
    eng::Ref<PlayerControls> targetPlayer;
    float fixedRotationX = 0;
    /// Made at every impact.
    eng::Template impactEffect;
    eng::Ref<BulletFloorShine> bulletFloorShine;
    eng::Vec3 startPosition{};
    eng::Vec3 normalizeDirection{};
    float flyedDistance = 0;
    bool falling = false;
    bool used = false;
    /// Identities of the enemy objects already hit.
    std::vector<const eng::GameObject*> hittedList;
    int affectedEnemies = 0;
    eng::Ref<eng::Rigidbody> rb;

    /// Touching the floor: the base destroys the projectile with an impact effect.
    virtual void FloorContactAction();
    /// Hitting the hero or an obstacle: the base does nothing more.
    virtual void ContactCb() {}
    void MakeDestroyNoise();

    /// The damage the n-th enemy passed through takes (n from 0): damage / (n + 1), halves to even.
    static float SplitDamage(float damage, int affectedEnemies);

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
};
