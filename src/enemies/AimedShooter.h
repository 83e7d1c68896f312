#pragma once
// The aiming rule of the doctor and rocket zombies: StartScope begins a pause of scopeTime (0.1 s less,
// so the after-scope clip's muzzle moment meets the shot), after which the zombie shoots once.
#include "enemies/Shooter.h"
#include "engine/anim/Animator.h"

class AimedShooter : public Shooter {
public:
    /// Seconds of aiming.
    float scopeTime = 1;
    eng::Ref<eng::Animator> characterAnimator;
    /// Seconds the after-scope clip takes to its muzzle moment.
    float shotAnimationDelay = 0.1f;
    /// Game time of the aimed shot.
    float nextFire = 0;

    /// Starts aiming unless it already aims (a dead hero does not stop it).
    void StartScope() override;

protected:
    void Start() override;
    void Update() override;
};
