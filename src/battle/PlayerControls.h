#pragma once
// The hero of a battle level. Moves with the virtual joystick on its rigid body, picks the nearest
// visible living enemy within range, turns to it and fires the equipped weapon on the weapon's rhythm
// (the attack clip calls Shot() and ResetBurst()), takes damage through hit(), uses heal kits by itself
// and carries the revival shield. Enemies reach it through SceneDirector::Instance->playerControls.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class Animator;
class AudioSource;
class FloatingJoystick;
class LineRenderer;
class ParticleSystem;
class Rigidbody;
class Visual;
}  // namespace eng
class Enemy;
class KyHealthBar;

class PlayerControls : public eng::Component {
public:
    /// Health points; replaced at start by the player's computed health.
    float maxHealth = 200;
    float health = 0;
    /// Health to start the level with when positive (the director sets it from the carried health).
    float startLevelHealth = 0;
    /// Metres per second.
    float moveSpeed = 5;
    /// Metres a hit knocks a zombie back (passed to every projectile).
    float knockBackDistance = 1;
    /// Seconds between shots (between bursts for the automatic rifle).
    float fireRate = 0.95f;
    /// Targeting range in metres.
    float shootMaxDistance = 9;
    /// Health points one projectile takes.
    float bulletDamage = 15;
    /// Metres per second.
    float bulletSpeed = 20;
    /// Degrees a projectile may stray either way.
    float bulletRandomAngleMax = 3.25f;
    /// Percent chance of a critical hit.
    float bulletCritChanse = 10;
    /// Percent extra damage of a critical hit.
    float bulletCritDamage = 100;
    /// Seconds between the shots of a burst.
    float burstNextBulletDelay = 0.2f;
    /// Shots per burst (automatic rifle) or pellets per shot (shotgun).
    int burstCountBullets = 3;
    /// Damage spread in percent of bulletDamage.
    int weaponRandomizeDamagePercent = 0;
    /// Damage spread in health points, derived at start.
    int bulletRandomDamage = 0;
    /// Percent chance that a projectile passes through an enemy.
    float breakingThroughPercent = 0;
    /// Seconds the sniper rifle aims before it fires.
    float scopeSnipeShotTime = 0;
    /// Percent of a hit's damage taken off.
    float armor = 0;
    /// Percent chance to take no damage from a hit.
    float dodge = 0;
    /// Percent of area damage taken off.
    float aoeResist = 0;
    /// Health points below which a heal kit is used.
    float startHealWhenHpIsBelow = 0;
    /// Game time (seconds) before which no heal kit is used.
    float nextHealCanAt = 0;
    int currentHealTick = -1;
    float nextHealTick = 0;
    int healTickHealAmount = 0;
    eng::Ref<Enemy> closestEnemy;
    /// The director's enemiesList (the same list).
    std::shared_ptr<const std::vector<eng::Ref<Enemy>>> allEnemies;
    bool canShotStart = false;
    bool canMove = true;
    bool hitAble = true;
    bool joystickActive = true;
    bool moving = false;
    float nextFire = 0;
    float lastFireTime = 0;
    float lastFireTimeWithFireRate = 0;
    int currentBurstBullet = 0;
    bool bulletStarts = false;
    bool isScoping = false;
    float scopeLineLengthSqr = 0;
    int shotsCount = 0;
    bool preventStarterDeathInThisLvl = false;
    int preventStarterDeathTimes = 0;
    eng::Quat Quaternion_Rotate_From;
    eng::Quat Quaternion_Rotate_To;

    // ---- set in the template ----
    eng::Template playerBullet;
    eng::Template KDamageTextOb;
    eng::Ref<eng::GameObject> dmgTextPosition;
    eng::Ref<KyHealthBar> kyHealthBar;
    eng::Ref<eng::ParticleSystem> healStartCloud, healTickParticle, maleGunFire, femaleGunFire;
    eng::Ref<eng::GameObject> playerShield;
    eng::Ref<eng::GameObject> maleFirePoint, maleFirePointAutomat, maleFirePointPistol, maleFirePointSnipe,
        maleFirePointShotgun;
    eng::Ref<eng::GameObject> femaleFirePoint, femaleFirePointAutomat, femaleFirePointPistol,
        femaleFirePointSnipe, femaleFirePointShotgun;
    eng::Ref<eng::GameObject> maleSnipeScopeLineEnd, femaleSnipeScopeLineEnd;
    std::string automatSound, snipeSound, pistolSound, shotgunSound;
    eng::Ref<eng::AudioSource> shootAudioSource, playerHitAudioSource, playerDeadAudioSource,
        playerHealAudioSource;

    // ---- found at start ----
    eng::Ref<eng::FloatingJoystick> joystick;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::LineRenderer> scopeLine;
    eng::Ref<eng::Rigidbody> rb;
    /// The muzzle, flash and aiming-line end of the hero's gender.
    eng::Ref<eng::GameObject> firePoint, scopeLineEnd;
    eng::Ref<eng::ParticleSystem> gunFire;

    PlayerControls();

    /// Take a hit; damageType is "bullet" or "aoe".
    void hit(float damage, const std::string& damageType);
    void heal(float heal);
    void UseHealKit();
    /// The attack clip's firing moment.
    void Shot();
    void ResetBurst();
    void EnableScopeLine();
    void Resurrect();
    void HideShield();
    void CanShot() { canShotStart = true; }
    void DisableMoving() { canMove = false; }
    void EnableMoving() { canMove = true; }
    void EnableGodMode() { hitAble = false; }
    void ResetEnemiesList();
    bool isAlive() const { return health > 0; }
    float GetCurrentHealth() const { return health; }
    void SetPlayerStartHealth(float h) { startLevelHealth = h; }
    std::string GetShotType() const;
    /// Fire one projectile at the current target.
    void fire();

protected:
    void Start() override;
    void Update() override;

private:
    void ApplyWeaponProfile(const std::string& type);
    void ChooseTarget();
    bool Visible(const Enemy& e, eng::Vec3 from) const;
    /// Within the reach of the zombie's bite (squared distance d2): always a target.
    static bool WithinBite(const Enemy& e, float d2);
    void ShowDamageNumber(const std::string& text, bool isHeal);
    void SetBool(const std::string& name, bool v);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void StopVelocity();
    void HideScopeLine();
    std::string shotType_ = "automat";
};
