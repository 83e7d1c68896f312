/*
 * StartScope sets the brain's isScoping flag and a deadline. The shot then comes from Update when
 * the deadline passes, or earlier from the clip's "fire" event. TakeAimedShot clears the flag, so
 * whichever comes second does nothing.
 */
#include "enemies/SniperShot.h"

#include "battle/PlayerControls.h"
#include "enemies/ZombieMeele.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

void SniperShot::Start() {
    Shooter::Start();
    characterAnimator = GetComponent<eng::Animator>();
    if (laserLineRenderer) laserLineRenderer->setEnabled(false);
}

void SniperShot::StartScope() {
    // A repeated event during aiming is ignored, otherwise it would push the deadline back.
    if (!zm || zm->isScoping || !zm->IsAlive() || !zm->getTarget() || !zm->getTarget()->isAlive()) return;
    // Fires early by the animation's delay: a scopeTime of 2 with a delay of 0.5 sets the deadline
    // 1.5 s ahead.
    nextFire = eng::Time::time() + scopeTime - shotAnimationDelay;
    zm->isScoping = true;
}

void SniperShot::fire() {
    if (zm && zm->isScoping) TakeAimedShot();
}

void SniperShot::TakeAimedShot() {
    if (characterAnimator) characterAnimator->SetTrigger("attack_after_scope");
    zm->isScoping = false;
    ShotBullet();
}

void SniperShot::Update() {
    if (!zm) return;
    if (eng::Time::time() > nextFire && zm->isScoping) TakeAimedShot();
    DrawLaser();
}

void SniperShot::DrawLaser() {
    eng::LineRenderer* line = laserLineRenderer.Get();
    if (!line) return;
    PlayerControls* hero = zm->getTarget();
    const bool aiming = zm->isScoping && hero;
    if (line->enabled() != aiming) line->setEnabled(aiming);
    if (!aiming) return;
    const eng::Vec3 from = firePoint ? firePoint->transform().position() : transform().position();
    eng::Vec3 aim = hero->transform().position();
    // Keeps the beam level at the muzzle's height.
    aim.y = from.y;
    eng::Vec3 to = aim;
    eng::RaycastHit hit;
    const eng::Vec3 dir = (aim - from).Normalized();
    // The beam ends at the first solid hit within the attack radius; without one it ends at the
    // hero's position.
    if (dir.SqrLength() > 0 && eng::PhysicsWorld::Current().Raycast(from, dir, zm->attackRadius, &hit,
                                                                    layerMask, eng::QueryTriggers::Ignore))
        to = hit.point;
    line->SetPosition(0, from);
    line->SetPosition(1, to);
}
