/*
 * Keeps an enemy's health and passes its changes on to the health bar, floating numbers, sounds,
 * the level director and the enemy's behaviour. Start must scale the health once before it is
 * used, so hit runs it early if needed. Damage and healing both keep health between 0 and
 * maxHealth and then update the bar.
 */
#include "battle/Enemy.h"

#include <cmath>

#include "battle/KDmgSc.h"
#include "battle/KyHealthBar.h"
#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "enemies/ZombieMeele.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider.h"
#include "engine/visual/Visual.h"

// Without a director the two level factors stay 1, but the configured one still applies. The
// product is rounded up: base 1001 with factors 1.5, 1 and 1 gives 1501.5, so 1502.
float Enemy::ScaledHealth(float base) {
    float healthCoeff = 1, prepend = 1;
    if (SceneDirector* d = SceneDirector::Instance.Get()) {
        healthCoeff = d->currentLevel.healthCoeff;
        prepend = d->prepend1ndOneShotKillHealthCoeff;
    }
    return std::ceil(base * healthCoeff * prepend * Config::configHpCoeff);
}

void Enemy::Start() {
    if (started_) return;
    // maxHealth is overwritten with its scaled value, so a second run would scale it again: 1000
    // at factor 1.5 would become 1500, then 2250.
    started_ = true;
    maxHealth = ScaledHealth(maxHealth);
    health = maxHealth;
    if (kyHealthBar) {
        kyHealthBar->setMaxHealth(static_cast<int>(maxHealth));
        kyHealthBar->setHealth(static_cast<int>(health));
    }
    zm = GetComponent<ZombieMeele>();
    hideSelected();
    if (auto* s = zombieHitAudioSource.Get(); s && !s->clip.empty()) {
        needPlayZombieHit = true;
        zombieHitAudioSourceStartPitch = s->pitch;
    }
    if (auto* s = zombieHealAudioSource.Get(); s && !s->clip.empty()) needPlayZombieHeal = true;
}

void Enemy::ShowNumber(const std::string& text, bool isCrit, bool isHeal, bool scatter) {
    if (!KDamageTextOb) return;
    eng::Vec3 pos = dmgTextPosition ? dmgTextPosition->transform().position() : transform().position();
    // A random offset keeps the numbers of several simultaneous hits from covering each other.
    if (scatter) {
        pos.x += eng::Random::Range(-0.4f, 0.4f);
        pos.y += eng::Random::Range(-0.1f, 0.35f);
    }
    eng::GameObject& go = eng::Instantiate(KDamageTextOb, nullptr, pos);
    if (auto* n = go.GetComponent<KDmgSc>()) n->Setup(text, isCrit, isHeal, false);
}

void Enemy::hit(float damage, bool isCrit, bool inShootRange, bool manyHits) {
    // Health is scaled in Start; a hit that arrives before it must not read the unscaled base as dead.
    if (!started_) Start();
    // Taken before the damage is subtracted, so the death steps run only on the hit that takes
    // health from above 0 to 0. With 30 health, a hit of 50 leaves 0 and reports the death; a
    // further hit does not report it again.
    const bool wasAlive = isAlive();
    ShowNumber(KDmgSc::NumberText(damage), isCrit, false, manyHits);
    health = std::max(0.f, health - damage);
    if (kyHealthBar) kyHealthBar->setHealth(static_cast<int>(health));
    if (health <= 0 && wasAlive) {
        if (auto* v = GetComponent<eng::Visual>()) v->SetDown(true);
        DieEvent.Raise();
        if (SceneDirector* d = SceneDirector::Instance.Get()) d->EnemyDead(this);
        if (auto* c = GetComponent<eng::CircleCollider>()) c->setEnabled(false);
        hideSelected();
    }
    if (inShootRange && zm) {
        if (!zm->triggerAgroFriend.empty()) zm->TriggetAgro(false, false);
        // Through TriggetAgro, so a zombie woken by a shot also waits its first-attack delay.
        if (!zm->isAgroTriggered) zm->TriggetAgro(true, false);
    }
    if (needPlayZombieHit && zombieHitAudioSource) {
        // The pitch varies around the one stored at start, not the last one played, so it cannot
        // drift: a start pitch of 1 stays within 0.85 to 1.15.
        zombieHitAudioSource->pitch = eng::Random::Range(zombieHitAudioSourceStartPitch - 0.15f,
                                                         zombieHitAudioSourceStartPitch + 0.15f);
        zombieHitAudioSource->Play();
    }
}

void Enemy::Heal(float healAmount) {
    // The number drops decimals and ignores the cap: healing 20.7 at 90 of 100 shows "+20" and
    // ends at 100.
    ShowNumber(std::string(1, '+').append(std::to_string(static_cast<int>(healAmount))), false, true, false);
    health = std::min(health + healAmount, maxHealth);
    if (kyHealthBar) kyHealthBar->setHealth(static_cast<int>(health));
    if (needPlayZombieHeal && zombieHealAudioSource) zombieHealAudioSource->Play();
}

void Enemy::showSelected() {
    if (selectedSprite) selectedSprite->SetActive(true);
}

void Enemy::hideSelected() {
    if (selectedSprite) selectedSprite->SetActive(false);
}
