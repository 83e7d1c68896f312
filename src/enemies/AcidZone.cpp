/*
 * Runs a damaging pool from its start to its removal. Start derives the radius and the first tick
 * from the fields, so Configure has to come before it; FixedUpdate then deals the ticks and counts
 * the lifetime.
 */
#include "enemies/AcidZone.h"

#include "enemies/AreaDamage.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void AcidZone::Configure(float koeffRadius, float duration, float tick, float damage) {
    zoneKoeffRadius = koeffRadius;
    zoneDuration = duration;
    tickTime = tick;
    tickDamage = damage;
}

void AcidZone::ShowRadius() {
    // A zone radius of 1.8 over a template radius of 1.2 gives scale 1.5.
    const float s = defaultTemplateRadius > 0 ? zoneCalculatedRadius / defaultTemplateRadius : 1;
    transform().localScale = {s, transform().localScale.y, s};
}

void AcidZone::Start() {
    zoneParticle = GetComponent<eng::ParticleSystem>();
    zoneCalculatedRadius = defaultTemplateRadius * zoneKoeffRadius;
    nextTick = eng::Time::time() + tickTime;
    ShowRadius();
    // With increasingSize 2, a radius of 1.2 goes to 1.2 * 2 * 0.825 = 1.98.
    toZoneRadius = zoneCalculatedRadius * increasingSize * 0.825f;
    if (increasingSize > 1) {
        // One tween carries the radius and the picture follows it, so both always agree.
        auto t = eng::Tweens::Float(
            this, [this] { return zoneCalculatedRadius; },
            [this](const float& r) {
                zoneCalculatedRadius = r;
                ShowRadius();
            },
            toZoneRadius, increasingTime);
        t->SetEase(eng::Ease::Linear);
        circleSizeTween = t;
    }
}

int AcidZone::Tick() {
    return HitHeroesInRadius(transform().position(), zoneCalculatedRadius, tickDamage, "aoe");
}

void AcidZone::FixedUpdate() {
    if (eng::Time::time() > nextTick && !destroying) {
        Tick();
        // Added to the planned time, not the current one, so a late step does not shift later
        // ticks.
        nextTick += tickTime;
    }
    zoneLifeTime += eng::Time::fixedDeltaTime();
    if (zoneLifeTime > zoneDuration && !destroying) {
        destroying = true;
        if (zoneParticle) zoneParticle->Stop();
        if (fireParticles) fireParticles->Stop();
        // Leaves a second for the particles to fade, while destroying holds back further ticks.
        eng::Destroy(gameObject(), 1.f);
    }
}

void AcidZone::OnDestroy() {
    // The tween's callbacks use this component, so it must not run on after it.
    if (auto t = circleSizeTween.lock()) t->Kill();
}
