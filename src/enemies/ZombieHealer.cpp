/*
 * Runs a heal as two stages on top of the melee behaviour. Update picks a patient and starts the
 * wind-up by setting isHealing; the StartHeal event then sets healChanneling, and Update counts
 * ticks until StopHeal clears both flags and the patient. LateUpdate draws the beam to the
 * position Update stored.
 */
#include "enemies/ZombieHealer.h"

#include "battle/Enemy.h"
#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

void ZombieHealer::Awake() {
    ZombieMeele::Awake();
    RegisterOp("StartHeal", [this] { StartHeal(); });
}

void ZombieHealer::Start() {
    ZombieMeele::Start();
    if (healChannelParticle) healChannelParticle->Stop();
    SceneDirector* dir = SceneDirector::Instance.Get();
    const float healthCoeff = dir ? dir->currentLevel.healthCoeff : 1.f;
    const float killCoeff = dir ? dir->prepend1ndOneShotKillHealthCoeff : 1.f;
    // Scaled in place, so this must run once per healer; 20 with coefficients 1.5, 2 and 1 becomes
    // 60.
    healAmountTick = healAmountTick * healthCoeff * killCoeff * Config::configHpCoeff;
}

Enemy* ZombieHealer::FindHealTarget() {
    SceneDirector* dir = SceneDirector::Instance.Get();
    if (!dir) return nullptr;
    const eng::Vec3 me = transform().position();
    for (const eng::Ref<Enemy>& ref : *dir->enemiesList) {
        Enemy* e = ref.Get();
        if (!e || &e->gameObject() == &gameObject() || !e->isAlive() || e->health >= e->maxHealth) continue;
        if ((e->transform().position() - me).SqrLength() < healDistance * healDistance) return e;
    }
    return nullptr;
}

void ZombieHealer::StartHeal() {
    // An event that comes after StopHeal, or a second one during a channel, must not start a beam
    // or reset the timers.
    if (!isHealing || healChanneling) return;
    if (healChannelParticle) healChannelParticle->Play();
    healChanneling = true;
    const float now = eng::Time::time();
    nextHealCanAt = now + timeBetweenHeals;
    nextHealTick = now + healTimeTick;
}

void ZombieHealer::HealTick() {
    nextHealTick = eng::Time::time() + healTimeTick;
    if (Enemy* e = enemyToHeal.Get()) e->Heal(healAmountTick);
}

void ZombieHealer::StopHeal() {
    isHealing = false;
    healChanneling = false;
    if (healChannelParticle) healChannelParticle->Stop();
    SetBool("heal_started", false);
    enemyToHeal = nullptr;
}

void ZombieHealer::Update() {
    if (!isActive) return;
    const float now = eng::Time::time();
    const bool alive = IsAlive();
    if (healChanneling) {
        Enemy* patient = enemyToHeal.Get();
        // At the default values ten ticks of 0.5 s take a little over 5 s and give 200 health
        // before scaling.
        if (currentHealTick >= maxHealTicks || !patient || !patient->isAlive() ||
            patient->health >= patient->maxHealth || !alive) {
            currentHealTick = 0;
            StopHeal();
        }
        // Read again because StopHeal clears the reference when the channel has just ended.
        patient = enemyToHeal.Get();
        if (healChanneling && now > nextHealTick && patient && patient->isAlive() && alive && !isAttacking) {
            currentHealTick += 1;
            HealTick();
        }
    }
    if (!isHealing && !isAttacking && !isScoping && now >= nextHealCanAt && alive)
        enemyToHeal = FindHealTarget();
    // The wind-up turns the healer and follows the patient; once StartHeal moves nextHealCanAt
    // ahead, the stored beam end stays put until that time.
    if (alive && !isAttacking && !isScoping && enemyToHeal && now >= nextHealCanAt) {
        if (isHealing) {
            const eng::Vec3 p = enemyToHeal->transform().position();
            FaceTowards(p);
            endHealPositionToSetInLate = p + eng::Vec3{0, 1, 0};
        } else {
            isHealing = true;
            if (healChannelEndPoint && firePoint)
                healChannelEndPoint->transform().setPosition(firePoint->transform().position());
            endHealPositionToSetInLate =
                firePoint ? firePoint->transform().position() : transform().position();
            SetBool("moving", false);
            SetBool("damage", false);
            SetBool("waiting_next_attack", false);
            SetBool("attacking", false);
            SetBool("heal_started", true);
            // The base Update can switch the agent back on after the heal, once the hero is out of
            // attack range.
            SetNavEnabled(false);
        }
    }
    // Skipped from the wind-up to the end of the channel, so the healer neither chases nor starts
    // an attack meanwhile.
    if (!isHealing && !healChanneling) ZombieMeele::Update();
}

void ZombieHealer::LateUpdate() {
    if (healChannelEndPoint) healChannelEndPoint->transform().setPosition(endHealPositionToSetInLate);
    if (eng::LineRenderer* beam = healBeam.Get()) {
        if (beam->enabled() != healChanneling) beam->setEnabled(healChanneling);
        if (healChanneling && firePoint) {
            beam->SetPosition(0, firePoint->transform().position());
            beam->SetPosition(1, endHealPositionToSetInLate);
        }
    }
}
