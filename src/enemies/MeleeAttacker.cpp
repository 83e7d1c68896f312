/*
 * Start caches the reach, and the clip's "attackDamage" event then judges the blow. The start
 * event, particles and sound come before the target checks, so a blow that misses still shows and
 * sounds.
 */
#include "enemies/MeleeAttacker.h"

#include <cmath>

#include "battle/PlayerControls.h"
#include "enemies/ZombieMeele.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void MeleeAttacker::Awake() {
    RegisterOp("attackDamage", [this] { attackDamage(); });
}

void MeleeAttacker::Start() {
    zm = GetComponent<ZombieMeele>();
    if (melleHitParticle) melleHitParticle->Stop();
    float reach = zm ? zm->attackRadius * meeleRadiusAttackCoeff : 0.f;
    // Squared once to spare a root at each blow: radius 2 with factor 1.5 gives reach 3, stored as
    // 9. Later changes to attackRadius do not alter it.
    sqrMeeleAttackRadiusWithCoeff = reach * reach;
    playMeleeAttackSound = meleeAttackAudioSource && !meleeAttackAudioSource->clip.empty();
}

void MeleeAttacker::attackDamage() {
    if (!zm || !zm->IsAlive()) return;
    zm->AttackDamageStartEvent.Raise();
    if (melleHitParticle) melleHitParticle->Play();
    if (playMeleeAttackSound) meleeAttackAudioSource->PlayOneShot();
    PlayerControls* hero = zm->getTarget();
    if (!hero) return;
    eng::Vec3 toHero = hero->transform().position() - transform().position();
    eng::Vec3 dir = toHero.Normalized();
    // A frontal cone of a little under 100 degrees to either side; the 0.01 keeps acos inside its domain.
    float cosine = eng::Vec3::Dot(dir, transform().forward()) - 0.01f;
    float angle = std::acos(eng::Clamp(cosine, -1.f, 1.f)) * 57.29578f;
    // With the 0.01 shift the real limit is about 99.4 degrees, so a hero just behind the shoulder
    // is still hit.
    if (angle >= 100.f) return;
    if (toHero.SqrLength() < sqrMeeleAttackRadiusWithCoeff) hero->hit(zm->damage, "bullet");
}
