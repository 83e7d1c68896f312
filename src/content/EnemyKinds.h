#pragma once
// The enemy kinds of content/enemies.json: base health, the brain and its tuning, the body, the attackers,
// skins, sounds, looks and the animator whose clip lengths and event times give each kind its attack
// rhythm; and the projectiles and pools the kinds fire, throw and leave. A kind's animator is written in
// place or names a shared file of content/animators/.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/base/Json.h"
#include "engine/base/Math.h"

class ZombieMeele;
namespace eng {
class Component;
}

/// The per-kind values of the zombie brain, as the fields they set.
struct ZombieTuning {
    std::vector<std::pair<float ZombieMeele::*, float>> numbers;
    std::vector<std::pair<bool ZombieMeele::*, bool>> flags;

    void ApplyTo(ZombieMeele& zm) const;
};

/// Values read for a component of a known class; each sets one field when applied.
struct Tuning {
    std::vector<std::function<void(eng::Component&)>> sets;

    void ApplyTo(eng::Component& c) const;
};

/// One attacker component of a kind.
struct EnemyAttacker {
    /// MeleeAttacker, FirethrowerAttack, Shooter, SniperShot, DoctorShooter, RocketShooter, FarmerShot,
    /// SheriffShot, AutomatorShot, GrenadeThrower or ZombieSpawner.
    std::string type;
    Tuning tuning;
    /// The projectile it fires or throws (a name of "projectiles").
    std::string projectile;
    /// ZombieSpawner: the kinds its pods carry (entries 0 and 2 are thrown).
    std::vector<std::string> enemiesToSpawn;
    /// Aimed shooters: seconds of aiming.
    float scopeTime = 0;
    /// Where projectiles leave, in the zombie's own frame.
    eng::Vec3 firePoint{0, 1.3f, 0.6f};
};

/// How a kind, projectile or pool is drawn: its entry of content/render/looks.json.
struct EnemyLook {
    /// The look's key (the kind's, projectile's or pool's own name unless the file names another).
    std::string key;
    /// The main colour; clear: the look's own.
    eng::Color color = eng::Color::Clear();
    /// Size against the look's own (a kind's figure against a man's).
    float scale = 1;
    /// What a kind's figure holds ("pistol", "rocket", "bottle", ...); empty for bare hands.
    std::string held;
};

struct EnemyKind {
    std::string name;
    /// Base health before the level's scaling.
    float health = 100;
    /// Capsule radius and height; mass of the body.
    float radius = 0.45f;
    float height = 1.8f;
    float mass = 1;
    /// Linear damping of the body: a push from the hero or a neighbour dies out instead of carrying the
    /// zombie against the way its agent walks.
    float drag = 8;
    /// ZombieMeele, ZombieHealer, FatBossZM or BossJuk.
    std::string brain = "ZombieMeele";
    ZombieTuning zombie;
    /// The brain's own values beyond the zombie's (a boss's hook, a healer's ticks).
    Tuning brainTuning;
    std::vector<EnemyAttacker> attackers;
    /// The acid a stinky one leaves on death (a projectile name); empty: the kind is never stinky.
    std::string stinkyAcid;
    /// A boss: its health shows at the top of the screen, under this name.
    bool boss = false;
    std::string title;
    std::vector<std::string> heads;
    std::vector<std::string> bodies;
    std::string dieSound, hitSound, attackSound;
    EnemyLook look;
    std::shared_ptr<const eng::AnimatorController> animator;

    const EnemyAttacker* FindAttacker(const std::string& type) const;
};

struct EnemyPool {
    std::string name;
    /// Above 1: the pool grows to 0.825 x this many times its radius over increasingTime seconds.
    float increasingSize = 1;
    float increasingTime = 2;
    /// Metres of damage radius at scale 1.
    float defaultTemplateRadius = 1.2f;
    EnemyLook look;
};

struct EnemyProjectile {
    std::string name;
    /// PlayerBullet, AcidBullet, RocketBullet (shot), GrenadeBullet, MoltovaBullet, TntBullet, SpawnerBullet
    /// (thrown).
    std::string type;
    /// Collider radius, metres.
    float radius = 0.15f;
    /// Shots: the template's speed (the sheriff and automator keep it).
    float speed = 12;
    /// Seconds after which a stray shot that met nothing goes.
    float lifetime = 6;
    Tuning tuning;
    /// The pool it leaves (AcidBullet, MoltovaBullet).
    std::string pool;
    /// Thrown ones: explosion (or pool) radius, for the ground marker too.
    float blastRadius = 0;
    EnemyLook look;
    std::string sound;

    bool Thrown() const;
};

class EnemyKinds {
public:
    /// Parses and checks a kinds document; ContentError naming `shownName` and the field on any fault.
    static EnemyKinds Parse(const eng::Json& doc, const std::string& shownName);
    /// Reads a kinds file.
    static EnemyKinds Load(const std::string& path, const std::string& shownName = "enemies.json");
    /// The kinds of the content folder, read on first use.
    static const EnemyKinds& Default();

    const EnemyKind* Find(const std::string& name) const;
    const EnemyProjectile* FindProjectile(const std::string& name) const;
    const EnemyPool* FindPool(const std::string& name) const;
    const std::map<std::string, EnemyKind>& all() const { return kinds_; }
    const std::map<std::string, EnemyProjectile>& projectiles() const { return projectiles_; }
    const std::map<std::string, EnemyPool>& pools() const { return pools_; }

private:
    std::map<std::string, EnemyKind> kinds_;
    std::map<std::string, EnemyProjectile> projectiles_;
    std::map<std::string, EnemyPool> pools_;
};
