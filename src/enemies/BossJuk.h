#pragma once
// The bottle boss: a chasing, hitting zombie that, while the hero keeps out of its reach, throws a fire
// bottle every distanceShotAttackRate seconds in place of a blow (its GrenadeThrower; the pool's damage per
// tick is molotvaDamage, scaled by the level).
#include "enemies/ZombieMeele.h"

class GrenadeThrower;

class BossJuk : public ZombieMeele {
public:
    /// Seconds between bottle throws.
    float distanceShotAttackRate = 5;
    /// Damage of the fire pool per tick; scaled at start.
    float molotvaDamage = 10;
    float nextDistanceShot = 0;
    eng::Ref<GrenadeThrower> grenadeThrower;

    /// Animation event of the throw: the boss stops short (its knock-back reel) and throws.
    void DistanceShot();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
