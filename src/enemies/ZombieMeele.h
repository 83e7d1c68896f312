#pragma once
// The brain of every enemy kind. It notices the hero (by distance once the general agro has begun, by
// being shot, or through its agro group and friends), drives the navigation agent (wandering around its
// spawn point, chasing, turning back when the hero dies), faces the hero and starts an attack every
// fireRate seconds inside attackRadius, reels from knock-backs and plays the death sequence. The attack
// itself belongs to an attacker component on the same object, driven by the animation events and by
// the events below. Bosses and the healer derive from it and override Start, AfterAgroTriggered and
// Update, calling the base where they want the common behaviour.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class Animator;
class NavMeshAgent;
class Rigidbody;
}  // namespace eng
class Enemy;
class EnemyControl;
class PlayerControls;

class ZombieMeele : public eng::Component {
public:
    // ---- references, filled at start ----
    eng::Ref<eng::NavMeshAgent> nav;
    eng::Ref<PlayerControls> enemyTarget;
    eng::Ref<eng::Animator> characterAnimator;
    eng::Ref<Enemy> enemyHealth;
    eng::Ref<EnemyControl> enemyControl;
    eng::Ref<eng::Rigidbody> rb;

    // ---- timers (game time) ----
    float nextFire = 0;
    float nextDimishingTime = 0;
    float endRandomMoveTime = 0;

    // ---- state ----
    bool isAttacking = false;
    bool isKnocking = false;
    bool inAttackRadius = false;
    bool isAgroTriggered = false;
    bool friendsTriggered = false;
    bool triggerAggroGroupApplyed = false;
    /// An attacker is aiming: the zombie stands, faces the hero and keeps its attack cycle.
    bool isScoping = false;
    /// The zombie may steer; cleared while a spawner drops it in.
    bool isActive = true;
    /// Created by a spawner during the level (its kill drops no item or parts).
    bool isSpawned = false;
    bool hasFourAnimations = true;
    bool isStinky = false;
    bool randomStinky = false;
    bool stinkyZoneSpawned = false;
    bool needPlayZombieDieAudio = false;
    bool playerDeadBack = false;

    // ---- tuning (per enemy kind) ----
    /// Health points one blow takes from the hero.
    float damage = 10;
    /// Seconds between attacks.
    float fireRate = 1.5f;
    /// Seconds added once to the first attack when the zombie notices the hero.
    float fistFireDelay = 0.5f;
    /// Metres from the hero within which it attacks.
    float attackRadius = 1.3f;
    /// Metres per second.
    float moveSpeed = 2;
    /// Seconds a knock-back lasts.
    float knockingTime = 0.3f;
    /// Seconds at least between two knock-backs that stop the navigation agent.
    float stockDimishingLimit = 1;
    /// Metres at which it notices the hero.
    float agroRadius = 8;
    bool isMeele = true;
    bool moveRandomly = true;
    /// Metres: half-width of the square around the spawn point it wanders in.
    float randomMoveRadius = 3;
    std::vector<eng::Ref<ZombieMeele>> triggerAgroFriend;
    /// 0 or less: no group.
    int triggerAggroGroup = 0;
    eng::Ref<eng::GameObject> stinkyCloud;
    eng::Template stinkyGrenade;
    eng::Ref<eng::AudioSource> zombieDieAudioSource;

    // ---- other ----
    eng::Vec3 spawnPosition{};
    eng::Vec3 goToPosition{};
    /// Squared distance to the hero, refreshed every frame (the attackers read it).
    float distanceToEnemySqr = 0;
    std::vector<std::string> animationTriggersNames;
    /// The melee blow lands.
    eng::Event<> AttackDamageStartEvent;
    /// An attack animation ended.
    eng::Event<> AfterAttackEvent;
    eng::Event<> DeathEvent;

    /// Notice the hero; onlySelf keeps the friends out of it.
    void TriggetAgro(bool onlySelf, bool enableNav);
    void knockBack();
    PlayerControls* getTarget() const;
    void AfterAttack();
    void EnableNavMeshAgentWait();
    /// Sets every driven parameter false except `exclude` (empty excludes none).
    void ResetAllAnimations(const std::string& exclude);
    void SetRandomPosition();
    /// A mesh point near a random point of the ball of `radius` around the zombie; zero when none.
    eng::Vec3 RandomNavmeshLocation(float radius) const;
    /// Called once, when the zombie first notices the hero.
    virtual void AfterAgroTriggered() {}
    void die();
    void HideDeadEnemy();

    /// Its health component is alive.
    bool IsAlive() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    /// Drops the subscriptions to the Enemy's and EnemyControl's events while both still exist: the
    /// components of one object are freed in turn, and Enemy comes before this one.
    void OnDestroy() override;

    void SetBool(const std::string& name, bool value);
    /// Turns towards a point by spherical interpolation, frame time x 5.5 per frame.
    void FaceTowards(eng::Vec3 target);
    bool HeroAlive() const;
    void SetNavEnabled(bool on);
    bool NavEnabled() const;
    void GoTo(eng::Vec3 destination);

private:
    eng::Subscription dieSub_;
    eng::Subscription knockSub_;
};
