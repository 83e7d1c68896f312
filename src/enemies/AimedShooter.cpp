/*
 * Delays a shot: StartScope sets its time, and Update triggers the animation and fires once that
 * time has passed.
 */
#include "enemies/AimedShooter.h"

#include "enemies/ZombieMeele.h"
#include "engine/core/Time.h"

void AimedShooter::Start() {
    Shooter::Start();
    characterAnimator = GetComponent<eng::Animator>();
}

void AimedShooter::StartScope() {
    if (!zm || zm->isScoping) return;
    nextFire = eng::Time::time() + scopeTime - shotAnimationDelay;
    zm->isScoping = true;
}

void AimedShooter::Update() {
    if (!zm || !(eng::Time::time() > nextFire && zm->isScoping)) return;
    if (characterAnimator) characterAnimator->SetTrigger("attack_after_scope");
    // Cleared with the shot, so each aim fires once.
    zm->isScoping = false;
    Shooter::fire();
}
