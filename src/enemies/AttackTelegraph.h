#pragma once
// The tell a player reads before a ranged or area attack lands: a glow at the zombie's hands while it
// aims, and through an attack's wind-up. The attack clip calls Telegraph where the wind-up begins; the glow
// lasts until the clip's next blow, shot, throw or hook.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/visual/ParticleSystem.h"

class ZombieMeele;

class AttackTelegraph : public eng::Component {
public:
    eng::Ref<eng::ParticleSystem> tell;
    eng::Ref<ZombieMeele> zm;

    /// Animation event: the wind-up begins.
    void Telegraph();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool aiming_ = false;
};
