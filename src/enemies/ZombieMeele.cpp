/*
 * Turns distances, timers and state flags into animator booleans and orders to the navigation
 * agent. Start caches the components and subscribes die and knockBack to the health and control
 * events; Update then decides each frame whether to notice, attack, chase or wander. isKnocking,
 * isAttacking and isScoping hold movement back: knockBack sets the first and a delayed
 * EnableNavMeshAgentWait clears it, while the other two are not raised in this class but are
 * cleared by AfterAttack. Death stops the agent and ends in a delayed removal of the object.
 */
#include "enemies/ZombieMeele.h"

#include <algorithm>
#include <cmath>

#include "battle/Enemy.h"
#include "battle/PlayerBullet.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "enemies/EnemyControl.h"
#include "engine/anim/Animator.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"

// Registers methods under string names. knockBack and die pass two of these names to Invoke, so a
// renamed entry must be changed there too, and a derived Awake has to call this one.
void ZombieMeele::Awake() {
    RegisterOp("AfterAttack", [this] { AfterAttack(); });
    RegisterOp("EnableNavMeshAgentWait", [this] { EnableNavMeshAgentWait(); });
    RegisterOp("HideDeadEnemy", [this] { HideDeadEnemy(); });
    RegisterOp("SetRandomPosition", [this] { SetRandomPosition(); });
    RegisterOp("knockBack", [this] { knockBack(); });
    RegisterOp("ResetAllAnimations", [this] {
        // From an animation event the excluded parameter is the event's text.
        auto* anim = characterAnimator.Get();
        ResetAllAnimations(anim ? anim->eventParameter() : std::string());
    });
}

void ZombieMeele::OnDestroy() {
    dieSub_.Reset();
    knockSub_.Reset();
}

void ZombieMeele::Start() {
    SceneDirector* dir = SceneDirector::Instance.Get();
    float dmgCoeff = dir ? dir->currentLevel.dmgCoeff : 1.f;
    // Scaled in place and rounded up: 10 with coefficients 1.25 and 1 gives 12.5, so 13.
    damage = std::ceil(damage * dmgCoeff * Config::configDmgCoeff);

    characterAnimator = GetComponent<eng::Animator>();
    rb = GetComponent<eng::Rigidbody>();
    nav = GetComponent<eng::NavMeshAgent>();
    if (nav) nav->setSpeed(moveSpeed);
    if (dir) enemyTarget = dir->playerControls;

    enemyHealth = GetComponent<Enemy>();
    if (enemyHealth) dieSub_ = eng::Subscription(enemyHealth->DieEvent, [this] { die(); });
    enemyControl = GetComponent<EnemyControl>();
    if (enemyControl) knockSub_ = eng::Subscription(enemyControl->KnockBackEvent, [this] { knockBack(); });

    eng::Vec3 p = transform().position();
    spawnPosition = {p.x, 0, p.z};

    // With randomStinky the draw replaces whatever isStinky was set to; about 36 in 100 become
    // stinky.
    if (randomStinky) isStinky = eng::Random::Value() <= 0.36f;
    if (isStinky && stinkyCloud) stinkyCloud->SetActive(true);

    animationTriggersNames = {"moving", "attacking", "damage", "death", "waiting_next_attack"};
    needPlayZombieDieAudio = zombieDieAudioSource && !zombieDieAudioSource->clip.empty();
}

bool ZombieMeele::IsAlive() const {
    return enemyHealth && enemyHealth->isAlive();
}
bool ZombieMeele::HeroAlive() const {
    return enemyTarget && enemyTarget->isAlive();
}
PlayerControls* ZombieMeele::getTarget() const {
    return enemyTarget.Get();
}

void ZombieMeele::SetBool(const std::string& name, bool value) {
    if (characterAnimator) characterAnimator->SetBool(name, value);
}

void ZombieMeele::SetNavEnabled(bool on) {
    // Acts on a change of state, so Update can ask for the same state every frame without
    // switching the agent again.
    if (nav && nav->enabled() != on) nav->setEnabled(on);
}
bool ZombieMeele::NavEnabled() const {
    return nav && nav->enabled();
}

void ZombieMeele::GoTo(eng::Vec3 destination) {
    if (nav) nav->SetDestination(destination);
}

void ZombieMeele::FaceTowards(eng::Vec3 target) {
    eng::Vec3 dir = (target - transform().position()).Normalized();
    // A target at the zombie's own position gives no direction to look along.
    if (dir.SqrLength() < 1e-12f) return;
    eng::Quat to = eng::Quat::LookRotation(dir);
    // At 60 frames per second the step is 5.5 / 60, about 9 % of the remaining angle, so the turn
    // slows as it nears the target.
    transform().setRotation(eng::Quat::Slerp(transform().rotation(), to, eng::Time::deltaTime() * 5.5f));
}

void ZombieMeele::Update() {
    SceneDirector* dir = SceneDirector::Instance.Get();
    PlayerControls* hero = enemyTarget.Get();
    if (!hero) return;
    const float now = eng::Time::time();

    if (!triggerAggroGroupApplyed && triggerAggroGroup > 0 && dir) {
        // The group is looked up once, in the first Update that has a director, and replaces any
        // friends listed before; the zombie itself is left out.
        triggerAggroGroupApplyed = true;
        triggerAgroFriend.clear();
        for (const eng::Ref<Enemy>& e : dir->GetZmFriendsByGroupId(triggerAggroGroup)) {
            if (!e || &e->gameObject() == &gameObject()) continue;
            if (auto* friendZm = e->GetComponent<ZombieMeele>()) triggerAgroFriend.emplace_back(friendZm);
        }
    }

    const eng::Vec3 heroPos = hero->transform().position();
    // Computed before the isActive check, so attackers read a fresh value even while the zombie is
    // being dropped in.
    distanceToEnemySqr = (heroPos - transform().position()).SqrLength();
    // Still dropping in from a spawner: it notices and attacks only once it has landed.
    if (!isActive) return;
    const bool alive = IsAlive();
    const bool heroAlive = hero->isAlive();

    if (!isAgroTriggered && dir && dir->isMonsterAgred && distanceToEnemySqr < agroRadius * agroRadius &&
        alive && heroAlive)
        TriggetAgro(false, false);

    if (distanceToEnemySqr < attackRadius * attackRadius && heroAlive) {
        inAttackRadius = true;
        SetNavEnabled(false);
    } else {
        // A dead body, or one still being dropped in by a spawner, stays out of the crowd.
        if (!isKnocking && !isAttacking && !isScoping && alive && isActive) SetNavEnabled(true);
        inAttackRadius = false;
    }

    // Scoping keeps this branch running when the hero steps out of attackRadius, so the zombie
    // goes on facing him and does not switch to walking.
    if ((inAttackRadius && alive && heroAlive && isAgroTriggered) || isScoping) {
        if (alive) FaceTowards(heroPos);
        if (now > nextFire) {
            SetBool("moving", false);
            SetBool("damage", false);
            SetBool("waiting_next_attack", false);
            SetBool("attacking", true);
            // Counted from the start of the attack, not its end: with fireRate 1.5, an attack
            // begun at 10 s allows the next after 11.5 s.
            nextFire = now + fireRate;
        }
    } else if (!inAttackRadius && alive && heroAlive && !isKnocking && isAgroTriggered && !isScoping) {
        SetBool("attacking", false);
        SetBool("moving", true);
    }

    if (alive && heroAlive && NavEnabled() && !isScoping && !isAttacking && !isKnocking && isActive) {
        // An alerted melee zombie gets the hero's position as its goal every frame. One that has
        // not noticed him wanders if moveRandomly is set, and an alerted ranged one keeps changing
        // place around its spawn point until the hero is within attackRadius.
        if (isMeele || !isAgroTriggered) {
            if (isAgroTriggered) {
                GoTo(heroPos);
            } else if (moveRandomly && now > endRandomMoveTime) {
                SetRandomPosition();
                GoTo(goToPosition);
            }
        } else if (!inAttackRadius && now > endRandomMoveTime) {
            SetRandomPosition();
            GoTo(goToPosition);
        }
    }

    if (isMeele && !heroAlive && !playerDeadBack && alive) {
        SetNavEnabled(true);
        // Latches the retreat, so the path is reset and a goal chosen once instead of in every
        // frame after the hero's death.
        playerDeadBack = true;
        isKnocking = false;
        isAgroTriggered = false;
        if (isActive) {
            if (nav) nav->ResetPath();
            SetRandomPosition();
            GoTo(goToPosition);
        }
    }
}

// Alerts friends first, with onlySelf true, so the alarm travels one step and two zombies that
// list each other do not call back and forth. If A lists B and B lists C, alerting A reaches B but
// not C.
void ZombieMeele::TriggetAgro(bool onlySelf, bool enableNav) {
    if (!friendsTriggered && !onlySelf && !triggerAgroFriend.empty()) {
        // Copied: a friend's reaction may not change this list, but keep the walk safe if it does.
        std::vector<eng::Ref<ZombieMeele>> friends = triggerAgroFriend;
        for (const eng::Ref<ZombieMeele>& f : friends)
            if (f && &f->gameObject() != &gameObject()) f->TriggetAgro(true, false);
        friendsTriggered = true;
    }
    if (!isAgroTriggered) {
        // The first blow comes fistFireDelay after noticing, however long the zombie stood before.
        nextFire = std::max(nextFire, eng::Time::time() + fistFireDelay);
        // Runs while isAgroTriggered is still false, so an override that calls TriggetAgro from
        // here would enter this branch again.
        AfterAgroTriggered();
    }
    isAgroTriggered = true;
    if (enableNav) {
        SetNavEnabled(true);
        if (nav) nav->ResetPath();
    }
}

// Chooses goToPosition and sets the walking animation but does not move the agent; the caller
// passes the point to GoTo. The next choice is due after fireRate plus up to 3 s, so 1.5 to 4.5 s
// at the default.
void ZombieMeele::SetRandomPosition() {
    endRandomMoveTime = eng::Time::time() + fireRate + eng::Random::Range(0.f, 3.f);
    const eng::NavMesh* mesh = gameObject().scene().FindService<eng::NavMesh>();
    const float y = transform().position().y;
    // The first candidate with walkable mesh nearby wins; if all three fail, or no mesh is built,
    // the last raw candidate stays as the goal.
    for (int attempt = 0; attempt < 3; ++attempt) {
        eng::Vec3 candidate{spawnPosition.x + eng::Random::Range(-randomMoveRadius, randomMoveRadius), y,
                            spawnPosition.z + eng::Random::Range(-randomMoveRadius, randomMoveRadius)};
        goToPosition = candidate;
        eng::Vec3 hit;
        if (mesh && mesh->built() &&
            mesh->SamplePosition(candidate, randomMoveRadius, &hit, eng::kNavWalkable)) {
            goToPosition = hit;
            break;
        }
    }
    SetBool("moving", true);
    SetBool("attacking", false);
    SetBool("damage", false);
}

eng::Vec3 ZombieMeele::RandomNavmeshLocation(float radius) const {
    // A uniform point of the ball: a random direction at a cube-root-distributed distance.
    eng::Vec3 d;
    // Points of the cube outside the unit ball are drawn again; the ball fills about 52 % of the
    // cube, so two draws are enough on average.
    do {
        d = {eng::Random::Range(-1.f, 1.f), eng::Random::Range(-1.f, 1.f), eng::Random::Range(-1.f, 1.f)};
    } while (d.SqrLength() > 1.f);
    eng::Vec3 point = transform().position() + d * radius;
    const eng::NavMesh* mesh = gameObject().scene().FindService<eng::NavMesh>();
    eng::Vec3 hit;
    if (mesh && mesh->built() && mesh->SamplePosition(point, radius, &hit, eng::kNavWalkable)) return hit;
    return {};
}

void ZombieMeele::knockBack() {
    const float now = eng::Time::time();
    // Limits how often hits can stop the agent: with a limit of 1, a hit at 5 s stops it, while
    // one at 5.4 s still plays the reel but leaves the agent as it is.
    if (now > nextDimishingTime) {
        SetNavEnabled(false);
        nextDimishingTime = now + stockDimishingLimit;
    }
    isKnocking = true;
    SetBool("attacking", false);
    SetBool("moving", false);
    SetBool("damage", true);
    Invoke("EnableNavMeshAgentWait", knockingTime);
}

void ZombieMeele::EnableNavMeshAgentWait() {
    if (!isKnocking) return;
    isKnocking = false;
    SetBool("damage", false);
    // A zombie killed during the reel must not get its agent back.
    if (IsAlive() && HeroAlive()) SetNavEnabled(true);
}

void ZombieMeele::AfterAttack() {
    // Raised before the flags are cleared, so listeners still see isAttacking and isScoping as
    // they were during the attack.
    AfterAttackEvent.Raise();
    isScoping = false;
    isAttacking = false;
    SetBool("attacking", false);
    if (moveRandomly && !inAttackRadius) SetRandomPosition();
    SetBool("waiting_next_attack", true);
}

void ZombieMeele::ResetAllAnimations(const std::string& exclude) {
    for (const std::string& p : animationTriggersNames)
        if (p != exclude) SetBool(p, false);
}

void ZombieMeele::die() {
    DeathEvent.Raise();
    SetBool("moving", false);
    SetBool("attacking", false);
    if (hasFourAnimations) {
        static const char* const kDeaths[] = {"death", "death_b", "death_c", "death_d"};
        // The upper bound is exclusive for integers, so the index runs from 0 to 3.
        SetBool(kDeaths[eng::Random::Range(0, 4)], true);
    } else {
        SetBool("death", true);
    }
    SetNavEnabled(false);
    isScoping = false;
    if (rb) rb->setKinematic(true);
    // As a trigger the body no longer blocks others while it lies there.
    if (auto* capsule = GetComponent<eng::CircleCollider>()) capsule->setTrigger(true);

    if (isStinky && !stinkyZoneSpawned) {
        stinkyZoneSpawned = true;
        if (stinkyCloud) {
            // The callback holds its own reference and tests it, since the cloud may be gone when
            // the one-second shrink ends.
            eng::Ref<eng::GameObject> cloud = stinkyCloud;
            eng::Tweens::Scale(stinkyCloud->transform(), 0.f, 1.f)->OnComplete([cloud] {
                if (cloud) cloud->SetActive(false);
            });
        }
        if (stinkyGrenade) {
            eng::Vec3 p = transform().position();
            eng::GameObject& acid = gameObject().scene().Instantiate(stinkyGrenade, nullptr, {p.x, 0, p.z});
            // Uses the damage already scaled in Start: 13 gives about 4.33.
            if (auto* bullet = acid.GetComponent<PlayerBullet>()) bullet->damage = damage / 3.f;
        }
    }

    if (needPlayZombieDieAudio) {
        float pitch = zombieDieAudioSource->pitch;
        zombieDieAudioSource->pitch = eng::Random::Range(pitch - 0.15f, pitch + 0.15f);
        zombieDieAudioSource->Play();
    }
    // The body lies for 3 s and then sinks for 2 s, so the object is destroyed about 5 s after
    // death.
    Invoke("HideDeadEnemy", 3);
}

void ZombieMeele::HideDeadEnemy() {
    eng::Vec3 p = transform().position();
    eng::Ref<eng::GameObject> self = &gameObject();
    eng::Tweens::Move(transform(), {p.x, -2.f, p.z}, 2.f)->OnComplete([self] {
        if (self) eng::Destroy(*self);
    });
}
