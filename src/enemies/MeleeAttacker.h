#pragma once
// The bite of melee zombies: at the attack clip's hit frame (the "attackDamage" event) the hero takes the
// zombie's damage if still in front of it and within reach.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/visual/ParticleSystem.h"

class ZombieMeele;

class MeleeAttacker : public eng::Component {
public:
    /// Reach factor applied to the zombie's attackRadius.
    float meeleRadiusAttackCoeff = 1;
    eng::Ref<eng::ParticleSystem> melleHitParticle;
    eng::Ref<ZombieMeele> zm;
    /// (attackRadius x meeleRadiusAttackCoeff) squared, from start on.
    float sqrMeeleAttackRadiusWithCoeff = 0;
    eng::Ref<eng::AudioSource> meleeAttackAudioSource;
    bool playMeleeAttackSound = false;

    void attackDamage();

protected:
    void Awake() override;
    void Start() override;
};
