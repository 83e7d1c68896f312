#pragma once
// A pool of acid or fire on the floor: from tickTime after it appears it hurts the hero standing in it
// every tickTime seconds (area damage; zombies walk through unharmed), and after zoneDuration it fades and
// goes. A growing pool widens from its radius to 0.825 x increasingSize times it over increasingTime; its
// picture always has the radius that hurts (scale = radius / defaultTemplateRadius).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/visual/ParticleSystem.h"

class AcidZone : public eng::Component {
public:
    // ---- set by the creator ----
    /// Size factor of the pool against its template.
    float zoneKoeffRadius = 1;
    /// Seconds until it fades.
    float zoneDuration = 3;
    /// Seconds between damage ticks.
    float tickTime = 0.5f;
    float tickDamage = 10;

    // ---- template values ----
    eng::Ref<eng::ParticleSystem> fireParticles;
    /// Above 1: the pool grows.
    float increasingSize = 1;
    /// Seconds of growth.
    float increasingTime = 2;
    /// Damage radius of the template at scale 1, metres.
    float defaultTemplateRadius = 1.2f;

    // ---- state ----
    float nextTick = 0;
    float zoneLifeTime = 0;
    /// The radius that hurts now, metres.
    float zoneCalculatedRadius = 0;
    float toZoneRadius = 0;
    bool destroying = false;
    eng::Ref<eng::ParticleSystem> zoneParticle;
    /// The growth (radius and picture together).
    std::weak_ptr<eng::Tween> circleSizeTween;

    /// The creator's values, in one call.
    void Configure(float koeffRadius, float duration, float tick, float damage);
    /// One damage tick; returns how many heroes it hurt.
    int Tick();

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void ShowRadius();
};
