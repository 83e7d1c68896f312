#pragma once
// The looks of the flame-thrower zombie (its damage is a MeleeAttacker blow with a longer reach): a pilot
// flame while it walks, a flame jet while the blow lands.
#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/visual/ParticleSystem.h"

class ZombieMeele;

class FirethrowerAttack : public eng::Component {
public:
    /// The pilot flame.
    eng::Ref<eng::GameObject> fireSmall;
    /// The holder of the flame jet.
    eng::Ref<eng::GameObject> fireBig;
    /// The flame jet.
    eng::Ref<eng::ParticleSystem> fire;
    eng::Ref<ZombieMeele> zombieMeele;

    void AttackDamageStarted();
    void AfterAttack();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::Subscription startSub_, afterSub_, deathSub_;
};
