#pragma once
// The sniper zombie: at its attack clip's StartScope it aims for scopeTime, showing a laser sight that
// ends on the first wall, prop or the hero, then takes one shot. One aim gives one bullet, whether the
// shot comes from the aim running out or from the clip's fire event.
#include <cstdint>

#include "enemies/Shooter.h"
#include "engine/anim/Animator.h"
#include "engine/visual/LineRenderer.h"

class SniperShot : public Shooter {
public:
    /// Physics layers that stop the laser sight.
    std::uint32_t layerMask = 0xffffffffu;
    /// Seconds of aiming.
    float scopeTime = 1.5f;
    eng::Ref<eng::LineRenderer> laserLineRenderer;
    eng::Ref<eng::Animator> characterAnimator;
    /// Seconds the after-scope clip takes to its muzzle moment.
    float shotAnimationDelay = 0.1f;
    /// Game time of the aimed shot.
    float nextFire = 0;

    /// Takes the aim's shot now, if an aim is running.
    void fire() override;
    /// Starts aiming unless it already aims or either side is dead.
    void StartScope() override;

protected:
    void Start() override;
    void Update() override;

private:
    void TakeAimedShot();
    void DrawLaser();
};
