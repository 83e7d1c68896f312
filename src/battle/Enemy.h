#pragma once
// The health component every enemy carries next to its ZombieMeele. At start it scales its health to the
// level; it takes the hero's hits (damage numbers, the death report to the director, waking the zombie
// when shot from within range) and heals from enemy healers.
#include <string>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class AudioSource;
}
class ZombieMeele;
class KyHealthBar;

class Enemy : public eng::Component {
public:
    /// Base health of the kind; replaced at start by the scaled health.
    float maxHealth = 1000;
    float health = 0;
    eng::Ref<ZombieMeele> zm;
    eng::Ref<KyHealthBar> kyHealthBar;
    /// The target marker under the enemy.
    eng::Ref<eng::GameObject> selectedSprite;
    eng::Template KDamageTextOb;
    eng::Ref<eng::GameObject> dmgTextPosition;
    /// Raised once, when health reaches 0.
    eng::Event<> DieEvent;
    eng::Ref<eng::AudioSource> zombieHitAudioSource, zombieHealAudioSource;
    float zombieHitAudioSourceStartPitch = 1;
    bool needPlayZombieHit = false;
    bool needPlayZombieHeal = false;
    bool knockBackAble = true;

    /// A hit by the hero's projectile.
    void hit(float damage, bool isCrit, bool inShootRange, bool manyHits);
    void Heal(float healAmount);
    bool isAlive() const { return health > 0; }
    bool IsHitable() const { return true; }
    void showSelected();
    void hideSelected();

    /// The scaled health of a kind with base health `base` in the current level.
    static float ScaledHealth(float base);

protected:
    void Start() override;

private:
    void ShowNumber(const std::string& text, bool isCrit, bool isHeal, bool scatter);
    bool started_ = false;
};
