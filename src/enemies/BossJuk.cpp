/*
 * Adds a ranged attack to the melee zombie: Update picks the moment and triggers the animation,
 * and the registered DistanceShot operation does the throw.
 */
#include "enemies/BossJuk.h"

#include <cmath>

#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "enemies/GrenadeThrower.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void BossJuk::Awake() {
    ZombieMeele::Awake();
    RegisterOp("DistanceShot", [this] { DistanceShot(); });
}

void BossJuk::Start() {
    ZombieMeele::Start();
    SceneDirector* dir = SceneDirector::Instance.Get();
    const float dmgCoeff = dir ? dir->currentLevel.dmgCoeff : 1.f;
    // Scaled before SetPower, so the thrower gets the final damage; rounding up turns 27.5 into
    // 28.
    molotvaDamage = std::ceil(molotvaDamage * dmgCoeff * Config::configDmgCoeff);
    grenadeThrower = GetComponent<GrenadeThrower>();
    if (grenadeThrower) grenadeThrower->SetPower(molotvaDamage);
    nextDistanceShot = eng::Time::time() + 2;
}

void BossJuk::Update() {
    PlayerControls* hero = enemyTarget.Get();
    const float now = eng::Time::time();
    if (hero && isActive) {
        const float d2 = (hero->transform().position() - transform().position()).SqrLength();
        // Throws only at a hero at or beyond attackRadius; comparing squares saves the root.
        if (d2 >= attackRadius * attackRadius && now > nextFire && now > nextDistanceShot && IsAlive() &&
            hero->isAlive() && isAgroTriggered) {
            nextDistanceShot = now + distanceShotAttackRate;
            // Moving nextFire too means the next throw waits for both times to pass. This happens
            // before the base Update runs.
            nextFire = now + fireRate;
            if (characterAnimator) characterAnimator->SetTrigger("distance_shot");
        }
    }
    ZombieMeele::Update();
}

void BossJuk::DistanceShot() {
    knockBack();
    if (grenadeThrower) grenadeThrower->fire();
}
