/*
 * Runs the hero's frame: movement first, then target choice, healing, aiming, facing and the
 * decision to fire. Start() has to load the weapon profile before it adds the player's bonuses,
 * because the profile overwrites the same fields. Firing is split in two: Update() starts the
 * attack animation, and Shot(), called later by name, launches the projectiles through fire() and
 * sets the next firing time. closestEnemy links these steps, and hitAble links damage, death and
 * the revival shield. A hero without health leaves Update() early, so nothing else in the frame
 * runs until Resurrect() restores it.
 */
#include "battle/PlayerControls.h"

#include <algorithm>
#include <cmath>

#include "battle/Enemy.h"
#include "battle/KDmgSc.h"
#include "battle/KyHealthBar.h"
#include "battle/PlayerBullet.h"
#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "enemies/MeleeAttacker.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Visual.h"
#include "progression/PlayerStats.h"

namespace {
// Degrees per radian, 180 / pi.
constexpr float kRad2DegGame = 57.29578f;
constexpr float kDeadZone = 0.05f;
// The line of sight runs at chest height, above low props' bases and the floor.
constexpr float kSightHeight = 1;

// The same two tags stop projectiles in PlayerBullet, so sight and shots agree on what counts as
// cover.
bool IsObstacle(const eng::GameObject& go) {
    return go.CompareTag("Wall") || go.CompareTag("Env");
}
}  // namespace

PlayerControls::PlayerControls() {
    // Names under which these methods can be called by string. The Invoke() calls below use three
    // of them, so a renamed entry must be changed there too.
    RegisterOp("UseHealKit", [this] { UseHealKit(); });
    RegisterOp("Shot", [this] { Shot(); });
    RegisterOp("ResetBurst", [this] { ResetBurst(); });
    RegisterOp("EnableScopeLine", [this] { EnableScopeLine(); });
    RegisterOp("Resurrect", [this] { Resurrect(); });
    RegisterOp("HideShield", [this] { HideShield(); });
}

std::string PlayerControls::GetShotType() const {
    return PlayerStats::GetEquippedWeaponType();
}

void PlayerControls::SetBool(const std::string& name, bool v) {
    if (auto* a = animator.Get()) a->SetBool(name, v);
}
void PlayerControls::SetTrigger(const std::string& name) {
    if (auto* a = animator.Get()) a->SetTrigger(name);
}
void PlayerControls::ResetTrigger(const std::string& name) {
    if (auto* a = animator.Get()) a->ResetTrigger(name);
}

// Keeps the vertical speed, so a hero who stops in mid-air still falls.
void PlayerControls::StopVelocity() {
    if (auto* b = rb.Get()) {
        eng::Vec3 v = b->velocity();
        b->setVelocity({0, v.y, 0});
    }
}

void PlayerControls::HideScopeLine() {
    if (auto* l = scopeLine.Get()) l->setEnabled(false);
}

// Assigns rather than adds, so it has to run before Start() applies the player's bonuses, and
// after firePoint is chosen.
void PlayerControls::ApplyWeaponProfile(const std::string& type) {
    // With dps 100, one automat bullet does about 31.25 and one shotgun pellet about 21.9; the
    // shotgun fires nine pellets a shot.
    const float d = PlayerStats::dps;
    struct Profile {
        const char* type;
        float fireRate, shootMaxDistance, bulletSpeed, bulletRandomAngleMax;
        int randomizePercent;
        float breakingThrough, damage, pitch, volume;
    };
    // Damage factors multiply left to right as floats.
    const Profile profiles[] = {
        {"automat", 0.5f, 9, 32, 3.7f, 20, 25, d * 0.6875f * 0.454545f, 0.4f, 0.2f},
        {"shotgun", 1.1f, 8.2f, 24, 8.5f, 10, 5, d * 0.78125f * 0.26666f * 0.7f * 1.5f, 0.67f, 0.012f},
        {"snipe", 0.85f, 9, 38, 3.3f, 25, 80, d * 0.6875f * 1.8181f * 1.115f, 0.9f, 0.3f},
        {"pistol", 0.75f, 8, 27, 4.2f, 15, 10, d * 0.6875f * 1.1515f * 1.3f, 0.75f, 0.6f},
    };
    const Profile* p = nullptr;
    for (const Profile& q : profiles)
        if (type == q.type) p = &q;
    // An unknown type leaves the defaults from the header in place.
    if (!p) return;
    fireRate = p->fireRate;
    shootMaxDistance = p->shootMaxDistance;
    bulletSpeed = p->bulletSpeed;
    bulletRandomAngleMax = p->bulletRandomAngleMax;
    weaponRandomizeDamagePercent = p->randomizePercent;
    breakingThroughPercent = p->breakingThrough;
    bulletDamage = p->damage;
    bulletCritChanse = 10;
    bulletCritDamage = 100;
    if (type == "automat") {
        // At 0.05 s a shot, 999 bullets last about 50 s, so a burst normally ends because the
        // target is lost.
        burstCountBullets = 999;
        burstNextBulletDelay = 0.05f;
    } else if (type == "shotgun") {
        burstCountBullets = 9;
    } else if (type == "snipe") {
        scopeSnipeShotTime = 0.28f;
    }
    const std::string& clip = type == "automat"   ? automatSound
                              : type == "shotgun" ? shotgunSound
                              : type == "snipe"   ? snipeSound
                                                  : pistolSound;
    if (auto* s = shootAudioSource.Get()) {
        s->clip = clip;
        s->pitch = p->pitch;
        s->volume = p->volume;
    }
    // The gender is read back from the muzzle Start() picked; if firePoint were still unset here,
    // the wrong set of points could be used.
    const bool male = firePoint == maleFirePoint;
    eng::Ref<eng::GameObject> weaponPoint;
    if (type == "automat") weaponPoint = male ? maleFirePointAutomat : femaleFirePointAutomat;
    if (type == "shotgun") weaponPoint = male ? maleFirePointShotgun : femaleFirePointShotgun;
    if (type == "snipe") weaponPoint = male ? maleFirePointSnipe : femaleFirePointSnipe;
    if (type == "pistol") weaponPoint = male ? maleFirePointPistol : femaleFirePointPistol;
    // Moves the shared muzzle to the weapon's own point, so later code needs firePoint alone.
    if (firePoint && weaponPoint) firePoint->transform().setPosition(weaponPoint->transform().position());
}

void PlayerControls::Start() {
    maxHealth = static_cast<float>(PlayerStats::health);
    eng::Scene& scene = gameObject().scene();
    if (eng::GameObject* j = scene.Find("Floating Joystick"))
        joystick = j->GetComponent<eng::FloatingJoystick>();
    if (!animator) animator = GetComponent<eng::Animator>();
    if (!scopeLine) scopeLine = gameObject().GetComponentInChildren<eng::LineRenderer>(true);
    HideScopeLine();
    if (!rb) rb = GetComponent<eng::Rigidbody>();

    // Health carried over from before wins when positive; otherwise the hero starts full.
    health = startLevelHealth > 0 ? startLevelHealth : maxHealth;
    ResetEnemiesList();
    if (auto* bar = kyHealthBar.Get()) {
        bar->setMaxHealth(static_cast<int>(maxHealth));
        bar->setHealth(static_cast<int>(health));
    }

    // Stays male when there is no active character or it has no database link.
    std::string gender = "male";
    if (auto hero = PlayerStats::GetActiveCharacter(); hero && hero->heroDbLink)
        gender = hero->heroDbLink->Gender();
    const bool male = gender == "male";
    firePoint = male ? maleFirePoint : femaleFirePoint;
    gunFire = male ? maleGunFire : femaleGunFire;
    scopeLineEnd = male ? maleSnipeScopeLineEnd : femaleSnipeScopeLineEnd;

    // Read once, so the firing rhythm keeps to the weapon whose profile was loaded.
    shotType_ = GetShotType();
    ApplyWeaponProfile(shotType_);
    if (auto* v = GetComponent<eng::Visual>()) v->held = shotType_;

    // Bonuses go on top of the profile values: a snipe's 80 percent penetration with a bonus of 10
    // becomes 90.
    armor += PlayerStats::armor;
    bulletRandomAngleMax -= PlayerStats::accuracy / 100;
    bulletCritChanse += PlayerStats::crit;
    bulletCritDamage += PlayerStats::critDmg;
    breakingThroughPercent += PlayerStats::penetration;
    float starterDodge = 0;
    if (SceneDirector* d = SceneDirector::Instance.Get()) starterDodge = d->currentLevel.starterDodge;
    dodge += PlayerStats::dodge + starterDodge;
    aoeResist += PlayerStats::aoeResist;

    if (auto* g = gunFire.Get()) g->Stop();
    // Measured after the muzzle was moved, and kept squared to compare with squared distances in
    // Update().
    if (firePoint && scopeLineEnd)
        scopeLineLengthSqr =
            (firePoint->transform().position() - scopeLineEnd->transform().position()).SqrLength();
    // A damage of 31.25 with 20 percent gives 6.25, rounded to a spread of 6 points.
    bulletRandomDamage = static_cast<int>(
        std::nearbyint(bulletDamage * static_cast<float>(weaponRandomizeDamagePercent) / 100));
    // With 200 maximum health, a kit is considered below 80.
    startHealWhenHpIsBelow = maxHealth * 0.4f;
    const std::string& level = scene.name();
    preventStarterDeathInThisLvl =
        level == "c1_1" || level == "c1_2" || level == "c1_3" || level == "c1_4" || level == "c1_5";
}

void PlayerControls::ResetEnemiesList() {
    // Shares the director's list instead of copying it, so enemies added to that list later are
    // seen here.
    if (SceneDirector* d = SceneDirector::Instance.Get()) allEnemies = d->enemiesList;
}

bool PlayerControls::WithinBite(const Enemy& e, float d2) {
    // A zombie that can bite the hero can be shot back, even when a crate corner cuts the line between
    // their centres.
    const MeleeAttacker* melee = e.GetComponent<MeleeAttacker>();
    // Both sides are squared. An enemy without a MeleeAttacker never qualifies and needs a clear
    // line instead.
    return melee && d2 < melee->sqrMeeleAttackRadiusWithCoeff;
}

bool PlayerControls::Visible(const Enemy& e, eng::Vec3 from) const {
    eng::PhysicsWorld* world = gameObject().scene().FindService<eng::PhysicsWorld>();
    // Without a physics world there is nothing to test against, so the enemy counts as visible.
    if (!world) return true;
    eng::Vec3 to = e.transform().position();
    to.y = kSightHeight;
    const eng::Vec3 delta = to - from;
    const float dist = delta.Length();
    // Guards the division by dist below.
    if (dist <= 0) return true;
    for (const eng::RaycastHit& h : world->RaycastAll(from, delta / dist, dist)) {
        // The ray starts inside the hero, so his own collider must not decide.
        if (!h.gameObject || &h.gameObject->transform() == &transform()) continue;
        // The nearest thing on the line decides: a wall hides the enemy, anything else does not.
        return !IsObstacle(*h.gameObject);
    }
    // A ray that meets nothing counts as no sight: the enemy needs a collider on the line to be
    // seen.
    return false;
}

// Needs a non-null allEnemies, which Update() checks first. With a range of 9, an enemy at 3
// behind a wall loses to a visible one at 5.
void PlayerControls::ChooseTarget() {
    closestEnemy = nullptr;
    const eng::Vec3 pos = transform().position();
    const float range = shootMaxDistance * shootMaxDistance;
    // Candidates nearest first (list order breaks ties), so the first visible one is the target and no
    // farther enemy needs a ray.
    struct Candidate {
        float d2;
        size_t index;
        Enemy* enemy;
    };
    std::vector<Candidate> candidates;
    const auto& list = *allEnemies;
    for (size_t i = 0; i < list.size(); ++i) {
        Enemy* e = list[i].Get();
        if (!e || !e->isAlive() || !e->IsHitable()) continue;
        // Clears the mark from each living, hittable enemy, in range or not, so the old target
        // loses it before the new one is marked.
        e->hideSelected();
        const float d2 = (e->transform().position() - pos).SqrLength();
        if (d2 < range) candidates.push_back({d2, i, e});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        // std::sort does not keep the order of equal items, so the index settles ties and the
        // target does not flicker between two equally distant enemies.
        return a.d2 != b.d2 ? a.d2 < b.d2 : a.index < b.index;
    });
    const eng::Vec3 eye{pos.x, kSightHeight, pos.z};
    for (const Candidate& c : candidates)
        if (WithinBite(*c.enemy, c.d2) || Visible(*c.enemy, eye)) {
            closestEnemy = c.enemy;
            break;
        }
    if (Enemy* t = closestEnemy.Get()) t->showSelected();
}

void PlayerControls::Update() {
    const float now = eng::Time::time();
    const float dt = eng::Time::deltaTime();
    // Runs each frame while the hero is dead. Dropping the aim and shot flags keeps a half-started
    // shot from blocking fire after a revival.
    if (health <= 0) {
        SetBool("moving", false);
        SetBool("idle", false);
        SetBool("death", true);
        isScoping = false;
        bulletStarts = false;
        StopVelocity();
        HideScopeLine();
        if (currentBurstBullet > 0) nextFire = lastFireTime + fireRate;
        return;
    }

    // 1. Movement: full speed at any deflection past the dead zone.
    float h = 0, v = 0;
    if (auto* j = joystick.Get()) {
        h = j->Horizontal();
        v = j->Vertical();
    }
    // Tested per axis: a stick at 0.04 on both axes does not move the hero.
    moving = joystickActive && (std::fabs(h) > kDeadZone || std::fabs(v) > kDeadZone);
    if (moving && canMove) {
        if (auto* b = rb.Get()) {
            // Normalizing drops the deflection: (0.3, 0.4) becomes (0.6, 0.8), then (3, 4) at
            // speed 5.
            const eng::Vec3 dir = eng::Vec3{h, 0, v}.Normalized() * moveSpeed;
            b->setVelocity({dir.x, b->velocity().y, dir.z});
        }
        SetBool("moving", true);
        SetTrigger("moving_trigger");
        SetBool("idle", false);
    } else {
        SetBool("moving", false);
        ResetTrigger("moving_trigger");
        StopVelocity();
    }

    // Movement above works before CanShot() is called; targeting, healing and firing wait for it.
    if (!canShotStart) return;

    const bool haveEnemies = allEnemies && !allEnemies->empty();
    // 3. Target.
    if (haveEnemies) ChooseTarget();
    Enemy* target = closestEnemy.Get();

    // 4. Automatic heal kit.
    SceneDirector* director = SceneDirector::Instance.Get();
    const bool finished = director && director->levelFinished;
    if (health < startHealWhenHpIsBelow && now > nextHealCanAt && PlayerStats::healKitsCount >= 1 &&
        !finished) {
        // Set when the kit is scheduled, not when it is used, so the half-second delay cannot
        // queue a second one.
        nextHealCanAt = now + static_cast<float>(Config::healthKitCooldown);
        Invoke("UseHealKit", 0.5f);
    }

    // 5. Heal ticks.
    if (currentHealTick >= 0 && now > nextHealTick && currentHealTick < Config::healKitTicks) {
        currentHealTick += 1;
        heal(static_cast<float>(healTickHealAmount));
        if (auto* p = healTickParticle.Get()) p->Play();
        nextHealTick = now + 2;
    }

    // 6. Aiming line.
    if (isScoping && target && scopeLine) {
        const eng::Vec3 muzzle = firePoint ? firePoint->transform().position() : transform().position();
        const eng::Vec3 tp = target->transform().position();
        scopeLine->SetPosition(0, muzzle);
        // A target within the line's length, or a missing end point, makes the line stop at the
        // target, kept at muzzle height. Farther away it runs to its fixed end.
        if ((tp - transform().position()).SqrLength() <= scopeLineLengthSqr || !scopeLineEnd)
            scopeLine->SetPosition(1, {tp.x, muzzle.y, tp.z});
        else
            scopeLine->SetPosition(1, scopeLineEnd->transform().position());
    } else {
        HideScopeLine();
    }

    // 7. Facing; the hero walks at 80 % speed while aiming at a target.
    if (target) {
        const eng::Vec3 d = target->transform().position() - transform().position();
        const float angle = std::atan2(d.z, d.x);
        Quaternion_Rotate_From = transform().rotation();
        // atan2 measures from the x axis while yaw 0 faces +z, hence 90 minus the angle: a target
        // along +z gives yaw 0, one along +x gives 90.
        Quaternion_Rotate_To = eng::Quat::Euler({0, 90 - angle * kRad2DegGame, 0});
        // At 0.01 s a frame the hero covers half the remaining turn; from 0.02 s upwards he faces
        // the target at once.
        transform().setRotation(
            eng::Quat::Slerp(Quaternion_Rotate_From, Quaternion_Rotate_To, std::min(1.f, dt * 50)));
        if (auto* b = rb.Get()) {
            eng::Vec3 vel = b->velocity();
            // Relies on the movement step having set a fresh velocity this frame; otherwise the
            // factor would compound. Speed 5 becomes 4.
            b->setVelocity({vel.x * 0.8f, vel.y, vel.z * 0.8f});
        }
    } else if (moving && canMove) {
        // The same yaw rule for the stick: up gives 0, right gives 90.
        Quaternion_Rotate_To = eng::Quat::Euler({0, std::atan2(-v, h) * kRad2DegGame + 90, 0});
        transform().setRotation(Quaternion_Rotate_To);
    }

    // 8. An interrupted burst waits a full pause.
    if (shotType_ == "automat" && now > nextFire && haveEnemies && !target && currentBurstBullet > 0)
        nextFire = lastFireTime + fireRate;

    // 9. Firing decision.
    if (now > nextFire && haveEnemies && target && target->isAlive()) {
        // The snipe passes here twice per shot: first it starts aiming and waits
        // scopeSnipeShotTime, then, with isScoping set, it reaches the branch below.
        if (shotType_ == "snipe" && !isScoping) {
            Invoke("EnableScopeLine", 0.08f);
            isScoping = true;
            nextFire = now + scopeSnipeShotTime;
        } else if (!bulletStarts) {
            SetTrigger("attacktrigger");
            // Blocks further triggers until Shot() clears it, so one attack animation is started
            // per shot.
            bulletStarts = true;
        }
    }

    // 10. Burst end.
    if (shotType_ == "automat" && currentBurstBullet > 0 && now > lastFireTimeWithFireRate)
        currentBurstBullet = 0;

    // 11. Idle.
    if (!moving && !target && health > 0) SetBool("idle", true);
}

void PlayerControls::Shot() {
    // Cleared before the target check, so a shot that is called off still lets Update() start
    // another.
    ResetTrigger("attacktrigger");
    isScoping = false;
    bulletStarts = false;
    HideScopeLine();
    Enemy* target = closestEnemy.Get();
    // The target may have died or become unhittable since the animation began.
    if (!isAlive() || !target || !target->isAlive() || !target->IsHitable()) return;
    const float now = eng::Time::time();
    lastFireTime = now;
    lastFireTimeWithFireRate = now + fireRate;
    if (shotType_ == "automat") {
        // For a burst of 3, shots one and two set the short delay; the third resets the count and
        // sets the full pause.
        if (currentBurstBullet < burstCountBullets - 1) {
            currentBurstBullet += 1;
            nextFire = now + burstNextBulletDelay;
        } else {
            currentBurstBullet = 0;
            nextFire = now + fireRate;
        }
        fire();
    } else if (shotType_ == "shotgun") {
        nextFire = now + fireRate;
        // Each pellet is a projectile of its own, with its own deviation, spread and critical
        // draw.
        for (int i = 0; i < burstCountBullets; ++i) fire();
    } else {
        nextFire = now + fireRate;
        fire();
    }
    shotsCount += 1;
}

void PlayerControls::ResetBurst() {
    // Changes nothing between bursts, when the count is 0.
    if (currentBurstBullet > 0) nextFire = lastFireTime + fireRate;
}

void PlayerControls::EnableScopeLine() {
    // Called with a delay, so the aim may already have ended; the line then stays off.
    if (isScoping)
        if (auto* l = scopeLine.Get()) l->setEnabled(true);
}

void PlayerControls::fire() {
    Enemy* target = closestEnemy.Get();
    if (!playerBullet || !target) return;
    const eng::Vec3 muzzle = firePoint ? firePoint->transform().position() : transform().position();
    // The bullet's Start() reads the target, speed and angle, so they are filled in right after it
    // is made.
    eng::GameObject& go = eng::Instantiate(playerBullet, nullptr, muzzle);
    PlayerBullet* b = go.GetComponent<PlayerBullet>();
    if (!b) return;
    b->knockBackDistance = knockBackDistance;
    b->targetPos = target->transform().position();
    const eng::Vec3 toTarget = b->targetPos - transform().position();
    // For a target in bite range and 1.5 from the muzzle, obstacles within 2 of the start are
    // ignored.
    if (WithinBite(*target, toTarget.SqrLength()))
        b->passObstaclesWithin = eng::Vec3::Distance(muzzle, b->targetPos) + 0.5f;
    b->shooterTag = "Player";
    b->speed = bulletSpeed;
    b->randomizeMaxAngle = bulletRandomAngleMax;
    b->breakingThroughPercent = breakingThroughPercent;
    if (shotType_ == "shotgun") b->manyHits = true;
    const int spread = eng::Random::Range(-bulletRandomDamage, bulletRandomDamage);
    // The damage is cut to whole points before the spread: 31.25 with a spread of -6 gives 25.
    const float base = static_cast<float>(static_cast<int>(bulletDamage) + spread);
    if (bulletCritChanse >= eng::Random::Range(0.f, 100.f)) {
        b->isCrit = true;
        // A bonus of 100 percent doubles the damage, so 25 becomes 50.
        b->damage = base + base * bulletCritDamage / 100;
    } else {
        b->isCrit = false;
        b->damage = base;
    }
    if (auto* g = gunFire.Get()) g->Play();
    if (auto* s = shootAudioSource.Get()) s->PlayOneShot();
}

void PlayerControls::ShowDamageNumber(const std::string& text, bool isHeal) {
    if (!KDamageTextOb) return;
    const eng::Vec3 pos = dmgTextPosition ? dmgTextPosition->transform().position() : transform().position();
    eng::GameObject& go = eng::Instantiate(KDamageTextOb, nullptr, pos);
    if (auto* n = go.GetComponent<KDmgSc>()) n->Setup(text, false, isHeal, !isHeal);
}

void PlayerControls::hit(float damage, const std::string& damageType) {
    // Raised by a fifth before any protection. A hit of 50 becomes 60; against "aoe" with armor 10
    // and resistance 20, both shares come off the 60, leaving 42.
    damage *= 1.2f;
    bool dodged = false;
    // The draw starts at 0.01, so a dodge of 0 never succeeds.
    if (eng::Random::Range(0.01f, 100.f) <= dodge) {
        damage = 0;
        dodged = true;
    } else {
        if (damageType == "aoe")
            damage = damage - damage * armor / 100 - damage * aoeResist / 100;
        else
            damage = damage - damage * armor / 100;
        damage = std::trunc(damage);
    }
    // In the starter levels a killing blow is shown as a dodge, up to the configured number of
    // times: 42 damage at 30 health costs nothing.
    if (preventStarterDeathInThisLvl && damage >= health &&
        preventStarterDeathTimes < Config::preventStarterDeathTimes) {
        preventStarterDeathTimes += 1;
        damage = 0;
        dodged = true;
    }
    if (hitAble) {
        if (auto* s = playerHitAudioSource.Get()) s->PlayOneShot();
    } else {
        // An invulnerable hero still gets a number on screen, but loses no health and plays no hit
        // sound.
        damage = 0;
    }
    ShowDamageNumber(dodged ? "Dodge" : KDmgSc::NumberText(damage), false);
    health = std::max(0.f, health - damage);
    if (auto* bar = kyHealthBar.Get()) bar->setHealth(static_cast<int>(health));
    if (health <= 0 && hitAble) {
        // Makes the death steps run once, however many hits follow; HideShield() turns it back on.
        hitAble = false;
        if (auto* v = GetComponent<eng::Visual>()) v->SetDown(true);
        if (auto* s = playerDeadAudioSource.Get()) s->PlayOneShot();
        if (SceneDirector* d = SceneDirector::Instance.Get()) d->PlayerDead(1.5f);
    }
}

void PlayerControls::heal(float h) {
    // Shows the amount offered, even when the cap below lets less through.
    ShowDamageNumber(std::string(1, '+').append(KDmgSc::NumberText(h)), true);
    health = std::min(health + h, maxHealth);
    if (auto* bar = kyHealthBar.Get()) bar->setHealth(static_cast<int>(health));
    if (auto* s = playerHealAudioSource.Get()) s->PlayOneShot();
}

void PlayerControls::UseHealKit() {
    SceneDirector* d = SceneDirector::Instance.Get();
    // Checked again because the call comes half a second after it was scheduled. Returning here
    // spends no kit.
    if (!isAlive() || (d && d->levelFinished)) return;
    if (auto* p = healStartCloud.Get()) p->Play();
    const float r = maxHealth * static_cast<float>(Config::healKitRestoresPercent) / 100;
    const float first = static_cast<float>(Config::healKitFirstTickPercent);
    currentHealTick = 0;
    nextHealTick = eng::Time::time() + 2;
    // If a kit restores 100 points with 40 percent first and 3 ticks, 40 come now and 20 with each
    // tick. Rounding up may add a point to a step.
    healTickHealAmount =
        static_cast<int>(std::ceil((r - r * first / 100) / static_cast<float>(Config::healKitTicks)));
    heal(std::ceil(r * first / 100));
    // The kit is taken off the count here, once it has been used.
    PlayerStats::SetHealKitsCount(eng::AddClamped(PlayerStats::healKitsCount, -1));
}

void PlayerControls::Resurrect() {
    // Keeps the hero invulnerable until HideShield() finishes.
    hitAble = false;
    if (auto* bar = kyHealthBar.Get()) bar->gameObject().SetActive(true);
    heal(maxHealth);
    auto* look = GetComponent<eng::Visual>();
    if (look) look->SetDown(false);
    if (auto* s = playerShield.Get()) {
        if (look) look->shielded = true;
        s->SetActive(true);
        // Starts at zero size so the tween can grow the shield to half scale.
        s->transform().localScale = eng::Vec3::Zero();
        eng::Tweens::Scale(s->transform(), 0.5f, 0.3f);
    }
    SetBool("moving", true);
    SetBool("idle", false);
    SetBool("death", false);
    SetBool("attacking", false);
    SetTrigger("resurrect");
    // Starts 0.3 s early because the shield takes that long to shrink: with 3 s of protection it
    // begins at 2.7.
    Invoke("HideShield", Config::resurrectPlayerImmortalTime - 0.3f);
}

void PlayerControls::HideShield() {
    eng::GameObject* s = playerShield.Get();
    if (!s) {
        // With no shield to animate, protection ends at once; otherwise the hero would stay
        // invulnerable.
        hitAble = true;
        return;
    }
    // The callback runs after this method has returned, so it holds references and checks them
    // again in case the hero or shield is gone.
    eng::Ref<PlayerControls> self(this);
    eng::Ref<eng::GameObject> shield(s);
    eng::Tweens::Scale(s->transform(), 0.f, 0.3f)->OnComplete([self, shield] {
        if (auto* g = shield.Get()) g->SetActive(false);
        if (auto* p = self.Get()) {
            p->hitAble = true;
            if (auto* v = p->GetComponent<eng::Visual>()) v->shielded = false;
        }
    });
}
