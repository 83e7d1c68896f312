/*
 * Switches flames on the brain's events: the hit frame swaps the pilot flame for the jet, and the
 * end of the attack or the zombie's death swaps them back.
 */
#include "enemies/FirethrowerAttack.h"

#include "enemies/ZombieMeele.h"

void FirethrowerAttack::Start() {
    zombieMeele = GetComponent<ZombieMeele>();
    if (ZombieMeele* zm = zombieMeele.Get()) {
        startSub_ = eng::Subscription(zm->AttackDamageStartEvent, [this] { AttackDamageStarted(); });
        afterSub_ = eng::Subscription(zm->AfterAttackEvent, [this] { AfterAttack(); });
        deathSub_ = eng::Subscription(zm->DeathEvent, [this] { AfterAttack(); });
    }
    // The holder is switched on once and stays on; from here only the particle system starts and
    // stops.
    if (fireBig) fireBig->SetActive(true);
    if (fire) fire->Stop();
}

void FirethrowerAttack::OnDestroy() {
    // While the brain still exists: the components of one object are freed in turn.
    startSub_.Reset();
    afterSub_.Reset();
    deathSub_.Reset();
}

void FirethrowerAttack::AttackDamageStarted() {
    if (fireSmall) fireSmall->SetActive(false);
    if (fire) fire->Play();
}

void FirethrowerAttack::AfterAttack() {
    if (fire) fire->Stop();
    if (fireSmall) fireSmall->SetActive(true);
}
