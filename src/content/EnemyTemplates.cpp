/*
 * Turns the data of enemy kinds, projectiles and pools into templates whose builders assemble
 * complete game objects in code. ForKind, ForProjectile and ForPool look a name up in
 * EnemyKinds::Default(), wrap a copy of the entry in a closure and cache the template by name; an
 * unknown name throws ContentError. When a zombie is built, its brain and attackers ask for the
 * templates they need in turn: a shooter for its projectile, an acid projectile for its pool, a
 * spawner for other kinds. Builders set fixed values first and apply the data's tuning afterwards,
 * so the tuning wins where both set one field.
 */
#include "content/EnemyTemplates.h"

#include <map>
#include <memory>

#include "battle/BattleTemplates.h"
#include "battle/Enemy.h"
#include "battle/KyHealthBar.h"
#include "content/EnemyKinds.h"
#include "content/JsonFields.h"
#include "enemies/AcidBullet.h"
#include "enemies/AcidZone.h"
#include "enemies/AttackTelegraph.h"
#include "enemies/AutomatorShot.h"
#include "enemies/BossJuk.h"
#include "enemies/DoctorShooter.h"
#include "enemies/EnemyControl.h"
#include "enemies/FarmerShot.h"
#include "enemies/FatBossZM.h"
#include "enemies/FirethrowerAttack.h"
#include "enemies/GrenadeThrower.h"
#include "enemies/Hook.h"
#include "enemies/MeleeAttacker.h"
#include "enemies/MoltovaBullet.h"
#include "enemies/RandomizeEnemySkin.h"
#include "enemies/RocketBullet.h"
#include "enemies/RocketShooter.h"
#include "enemies/SheriffShot.h"
#include "enemies/SniperShot.h"
#include "enemies/SpawnerBullet.h"
#include "enemies/TntBullet.h"
#include "enemies/ZombieHealer.h"
#include "enemies/ZombieMeele.h"
#include "enemies/ZombieSpawner.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Visual.h"

namespace {

using EnemyTemplates::kEnemyLayer;
using EnemyTemplates::kProjectileLayer;

// Sounds sit on the zombie's own object: a battle holds hundreds of zombies, and every child object is
// walked in every frame stage. For the same reason the attackers add at most one child (their muzzle).
eng::AudioSource* Sound(eng::GameObject& root, const std::string& clip) {
    // An empty clip name means no sound: no component is added and the caller gets null. Callers
    // that use the result at once therefore test the name first or pass a fixed one.
    if (clip.empty()) return nullptr;
    auto& src = root.AddComponent<eng::AudioSource>();
    src.clip = clip;
    src.outputGroup = "gameSounds";
    return &src;
}

// The offset is in the parent's frame, so the child moves and turns with it. Only the position is
// set here; rotation and scale keep their defaults.
eng::GameObject& Child(eng::GameObject& parent, const std::string& name, eng::Vec3 local) {
    eng::GameObject& go = parent.scene().CreateObject(name, &parent.transform());
    go.transform().localPosition = local;
    return go;
}

// A particle effect; `playing` effects run from the start (a component awakes as it is added, so
// playOnAwake set afterwards would come too late).
eng::ParticleSystem& Effect(eng::GameObject& go, const char* look, float duration, bool loop = false,
                            bool playing = false) {
    auto& fx = go.AddComponent<eng::ParticleSystem>();
    fx.look = look;
    fx.duration = duration;
    fx.loop = loop;
    if (playing) fx.Play();
    return fx;
}

// Adds the brain named by the kind together with the child objects that brain points at. A name
// matching none of the three special brains gets the plain ZombieMeele. The result is returned as
// the common base, so BuildZombie can finish the shared fields without knowing which brain it has.
ZombieMeele& AddBrain(eng::GameObject& root, const EnemyKind& k) {
    ZombieMeele* zm = nullptr;
    if (k.brain == "ZombieHealer") {
        auto& h = root.AddComponent<ZombieHealer>();
        // The height follows the body: a kind 1.8 tall sends its beam from 1.35, slightly in front
        // of its centre.
        eng::GameObject& point = Child(root, "HealBeam", {0, k.height * 0.75f, 0.35f});
        h.firePoint = &point;
        h.healBeam = &point.AddComponent<eng::LineRenderer>();
        h.healBeam->color = {0.45f, 1, 0.55f, 0.8f};
        h.healBeam->width = 0.08f;
        h.healBeam->setEnabled(false);
        // The beam's far end is placed at the patient each frame; the sparkles show there.
        eng::GameObject& end = Child(root, "HealBeamEnd", {});
        h.healChannelEndPoint = &end;
        h.healChannelParticle = &Effect(end, "heal", 1, true);
        zm = &h;
    } else if (k.brain == "FatBossZM") {
        auto& b = root.AddComponent<FatBossZM>();
        b.hookStartPos = &Child(root, "HookStart", {0.35f, k.height * 0.7f, 0.6f});
        b.chainLine = &b.hookStartPos->AddComponent<eng::LineRenderer>();
        // Bright steel, thick enough to read against any floor.
        b.chainLine->color = eng::Color{0.86f, 0.82f, 0.72f, 1};
        b.chainLine->width = 0.12f;
        b.chainLine->setEnabled(false);
        // The hook flies on its own: a body of its own, so its trigger meets walls and the hero apart from
        // the boss's capsule.
        eng::GameObject& hook = root.scene().CreateObject("Hook");
        // Sharing the projectile layer also keeps the hook out of the sniper's laser mask, which
        // leaves that layer out.
        hook.layer = kProjectileLayer;
        auto& rb = hook.AddComponent<eng::Rigidbody>();
        // A kinematic body is not moved by forces or gravity, so the hook's position has to be
        // driven by code.
        rb.setKinematic(true);
        rb.setUseGravity(false);
        hook.AddComponent<eng::CircleCollider>(0.35f, 0.6f).setTrigger(true);
        hook.AddComponent<Hook>().zm = &b;
        hook.AddComponent<eng::Visual>("hook");
        b.hook = &hook;
        b.startHookAudioSource = Sound(root, "hook_throw");
        zm = &b;
    } else if (k.brain == "BossJuk") {
        zm = &root.AddComponent<BossJuk>();
    } else {
        zm = &root.AddComponent<ZombieMeele>();
    }
    // Order matters: the zombie values go in first and the brain's own second, so a field set by
    // both ends with the brain's value. Both come after the brain is wired up and replace its
    // defaults.
    k.zombie.ApplyTo(*zm);
    k.brainTuning.ApplyTo(*zm);
    return *zm;
}

// Adds one attacker component, wires its muzzle, effects, sound and projectile, then applies its
// tuning. Every branch sets c, which the last line relies on. It runs once per entry of the kind's
// attacker list, so a kind with two attackers gets two separate sets of children.
void AddAttacker(eng::GameObject& root, const EnemyKind& k, const EnemyAttacker& a) {
    // Each call creates a new child, so a branch calls this once and keeps the reference if it
    // needs the point twice.
    auto muzzle = [&]() -> eng::GameObject& { return Child(root, "FirePoint", a.firePoint); };
    const std::string& t = a.type;
    eng::Component* c = nullptr;
    if (t == "MeleeAttacker") {
        auto& melee = root.AddComponent<MeleeAttacker>();
        melee.meleeAttackAudioSource = Sound(root, k.attackSound);
        // The splash shows just outside the capsule: for radius 0.45 and height 1.8 it sits 0.75
        // forward and 1.08 up.
        eng::GameObject& hitFx = Child(root, "MeleeHit", {0, k.height * 0.6f, k.radius + 0.3f});
        melee.melleHitParticle = &Effect(hitFx, "splash", 0.25f);
        c = &melee;
    } else if (t == "FirethrowerAttack") {
        auto& fl = root.AddComponent<FirethrowerAttack>();
        // Two flames share the fire point: the small one runs from the start, while the jet is
        // created without being played.
        eng::GameObject& nozzle = muzzle();
        nozzle.name = "PilotFlame";
        Effect(nozzle, "pilot_flame", 1, true, true);
        fl.fireSmall = &nozzle;
        eng::GameObject& jet = Child(root, "FlameJet", a.firePoint);
        fl.fireBig = &jet;
        fl.fire = &Effect(jet, "flame_jet", 1, true);
        c = &fl;
    } else if (t == "SheriffShot" || t == "AutomatorShot") {
        // The cast gives both branches one base type, so the reference binds to the component just
        // added and the wiring below serves both.
        FixedShooter& s = t == "SheriffShot" ? static_cast<FixedShooter&>(root.AddComponent<SheriffShot>())
                                             : root.AddComponent<AutomatorShot>();
        s.firePoint = &muzzle();
        s.playerBullet = EnemyTemplates::ForProjectile(a.projectile);
        c = &s;
    } else if (t == "GrenadeThrower") {
        auto& g = root.AddComponent<GrenadeThrower>();
        g.throwPosition = &muzzle();
        g.grenadeTemplate = EnemyTemplates::ForProjectile(a.projectile);
        c = &g;
    } else if (t == "ZombieSpawner") {
        auto& s = root.AddComponent<ZombieSpawner>();
        s.throwPosition = &muzzle();
        s.bulletSpawnGrenade = EnemyTemplates::ForProjectile(a.projectile);
        // Order and duplicates are kept, because the spawner picks its entries by index. An
        // unknown kind throws here, while the spawner zombie is being built.
        for (const std::string& kind : a.enemiesToSpawn)
            s.enemiesToSpawn.push_back(EnemyTemplates::ForKind(kind));
        c = &s;
    } else {
        Shooter* s = nullptr;
        if (t == "SniperShot") {
            auto& sn = root.AddComponent<SniperShot>();
            // The laser's line sits on the zombie itself, so it costs no extra child.
            sn.laserLineRenderer = &root.AddComponent<eng::LineRenderer>();
            sn.laserLineRenderer->color = eng::Color{1, 0.15f, 0.1f, 0.85f};
            sn.laserLineRenderer->width = 0.035f;
            sn.laserLineRenderer->setEnabled(false);
            // Walls, props and the hero stop the laser; zombies and projectiles do not.
            sn.layerMask = ~((1u << kEnemyLayer) | (1u << kProjectileLayer));
            s = &sn;
        } else if (t == "DoctorShooter") {
            s = &root.AddComponent<DoctorShooter>();
        } else if (t == "RocketShooter") {
            s = &root.AddComponent<RocketShooter>();
        } else if (t == "FarmerShot") {
            s = &root.AddComponent<FarmerShot>();
        } else {
            s = &root.AddComponent<Shooter>();
        }
        // One point serves as both the place shots leave from and the place the flash shows, so
        // the two cannot drift apart.
        eng::GameObject& point = muzzle();
        s->firePoint = &point;
        s->gunFire = &Effect(point, "flash", 0.12f);
        s->playerBullet = EnemyTemplates::ForProjectile(a.projectile);
        s->shootAudioSource = Sound(root, k.attackSound);
        c = s;
    }
    // Applied last so that the kind's data can override anything set above.
    a.tuning.ApplyTo(*c);
}

// Whether a kind's clips raise Telegraph or aim (StartScope): it then shows its tell.
bool Telegraphs(const eng::AnimatorController& c) {
    // A single matching event in any state is enough, so the search stops at the first.
    for (const auto& st : c.states)
        for (const auto& e : st.clip.events)
            if (e.function == "Telegraph" || e.function == "StartScope") return true;
    return false;
}

// Builds a whole zombie on an empty root: body and agent, look, health and markers, brain,
// attackers, then skins. The capsule and agent use the kind's plain radius and height, while the
// look's scale changes only what is drawn and how high the bar and numbers float.
void BuildZombie(eng::GameObject& root, const EnemyKind& k) {
    eng::Scene& scene = root.scene();
    root.name = k.name;
    root.tag = "Enemy";
    root.layer = kEnemyLayer;

    auto& body = root.AddComponent<eng::Rigidbody>();
    body.setMass(k.mass);
    body.setDrag(k.drag);
    body.setConstraints(eng::RigidbodyConstraints::FreezeRotation);
    auto& capsule = root.AddComponent<eng::CircleCollider>(k.radius, k.height);
    // The centre is half the height up, so the capsule stands on the object's origin: height 1.8
    // gives a centre at 0.9 and the feet at 0.
    capsule.setCenter({0, k.height / 2, 0});
    auto& agent = root.AddComponent<eng::NavMeshAgent>();
    agent.setRadius(k.radius);
    agent.setHeight(k.height);
    root.AddComponent<eng::Animator>(k.animator);
    // The look of its kind (content/render/looks.json), in the kind's own colour and size.
    auto& look = root.AddComponent<eng::Visual>(k.look.key);
    look.tint = k.look.color;
    look.scale = k.look.scale;
    look.held = k.look.held;
    // The fall time is taken from this kind's own animator, so the figure's fall follows the clips
    // the kind really uses.
    look.fallSeconds = BattleTemplates::FallSeconds(*k.animator);

    // The looks: a default head and body, and the alternatives a spawned zombie picks from.
    eng::GameObject& model = scene.CreateObject("Model", &root.transform());
    model.transform().localScale = {k.look.scale, k.look.scale, k.look.scale};
    // Makes a named part under the model, so that it takes the model's scale. The defaults start
    // active and the alternatives inactive.
    auto part = [&](const std::string& name, bool on) -> eng::GameObject& {
        eng::GameObject& go = scene.CreateObject(name, &model.transform());
        go.SetActive(on);
        return go;
    };
    eng::GameObject& defaultHead = part("HeadDefault", true);
    eng::GameObject& defaultBody = part("BodyDefault", true);

    auto& enemy = root.AddComponent<Enemy>();
    enemy.maxHealth = k.health;
    // The drawn height decides the offset: 1.8 tall at scale 1.5 is 2.7, so the bar floats at 3.05
    // and the damage numbers at 3.3, above it.
    enemy.kyHealthBar = &KyHealthBar::Create(root, {0, k.height * k.look.scale + 0.35f, 0});
    eng::GameObject& marker = scene.CreateObject("Selected", &root.transform());
    // The ring follows the body's width, not the look's scale: radius 0.45 gives 1.17 across both
    // ground axes.
    marker.transform().localScale = {k.radius * 2.6f, 1, k.radius * 2.6f};
    marker.AddComponent<eng::Visual>("target");
    marker.SetActive(false);
    enemy.selectedSprite = &marker;
    eng::GameObject& numbers = scene.CreateObject("DmgTextPosition", &root.transform());
    numbers.transform().localPosition = {0, k.height * k.look.scale + 0.6f, 0};
    enemy.dmgTextPosition = &numbers;
    enemy.KDamageTextOb = BattleTemplates::DamageNumberTemplate();
    enemy.zombieHitAudioSource = Sound(root, k.hitSound);

    ZombieMeele& zm = AddBrain(root, k);
    zm.zombieDieAudioSource = Sound(root, k.dieSound);
    if (!k.stinkyAcid.empty()) {
        // Only kinds with an acid get a cloud. It is built with its effect already running but its
        // object switched off, so a zombie starts out without a visible cloud until the object is
        // activated.
        eng::GameObject& cloud = Child(root, "StinkyCloud", {0, k.height * 0.5f, 0});
        Effect(cloud, "stinky_cloud", 1, true, true);
        cloud.SetActive(false);
        zm.stinkyCloud = &cloud;
        zm.stinkyGrenade = EnemyTemplates::ForProjectile(k.stinkyAcid);
    }
    root.AddComponent<EnemyControl>();
    for (const EnemyAttacker& a : k.attackers) AddAttacker(root, k, a);
    if (Telegraphs(*k.animator)) {
        // The glow at the hands while it aims or winds up (its own object: one effect is drawn per object).
        auto& tell = root.AddComponent<AttackTelegraph>();
        // The glow takes its place from the first attacker, so a kind whose clips raise these
        // events must list at least one; front() needs a list that is not empty.
        tell.tell = &Effect(Child(root, "Tell", k.attackers.front().firePoint), "tell", 0.5f);
    }

    auto& skin = root.AddComponent<RandomizeEnemySkin>();
    skin.defaultHead = &defaultHead;
    skin.defaultBody = &defaultBody;
    // Each listed name becomes one inactive part. With empty lists the zombie has only its default
    // head and body.
    for (const std::string& h : k.heads) skin.heads.emplace_back(&part(h, false));
    for (const std::string& b : k.bodies) skin.bodies.emplace_back(&part(b, false));
}

// ---- projectiles, pools, effects ----

eng::Template MarkerTemplate() {
    return eng::Template("GrenadeMarker", [](eng::GameObject& root) {
        root.name = "GrenadeMarker";
        root.AddComponent<eng::Visual>("landing_marker");
    });
}

// Builds a projectile that flies level. An unrecognised type falls through to the plain
// PlayerBullet.
void BuildShot(eng::GameObject& root, const EnemyProjectile& p) {
    root.layer = kProjectileLayer;
    auto& rb = root.AddComponent<eng::Rigidbody>();
    rb.setUseGravity(false);
    rb.setContinuous(true);
    // With gravity off and the height frozen, a shot stays at the height it was fired from, so the
    // fire point's height decides what it can meet.
    rb.setConstraints(eng::RigidbodyConstraints::FreezeRotation | eng::RigidbodyConstraints::FreezePositionY);
    // A trigger reports what it touches without pushing it or bouncing off.
    root.AddComponent<eng::CircleCollider>(p.radius, 0.3f).setTrigger(true);
    PlayerBullet* b = nullptr;
    if (p.type == "AcidBullet") {
        auto& acid = root.AddComponent<AcidBullet>();
        acid.acidZoneTemplate = EnemyTemplates::ForPool(p.pool);
        b = &acid;
    } else if (p.type == "RocketBullet") {
        b = &root.AddComponent<RocketBullet>();
    } else {
        b = &root.AddComponent<PlayerBullet>();
    }
    auto& look = root.AddComponent<eng::Visual>(p.look.key);
    look.tint = p.look.color;
    look.glow = 1;
    b->rb = &rb;
    b->speed = p.speed;
    // This is the tag BuildZombie gives every zombie, so the bullet carries the side it was fired
    // from.
    b->shooterTag = "Enemy";
    b->knockBackDistance = 0;
    p.tuning.ApplyTo(*b);
    // This has to follow the tuning: a rocket's explosion radius may be set there, and the
    // explosion effect is sized from the value read here.
    if (auto* rocket = dynamic_cast<RocketBullet*>(b))
        b->impactEffect = EnemyTemplates::ExplosionTemplate(rocket->explosionRadius);
    else
        b->impactEffect = BattleTemplates::ImpactTemplate();
    if (!p.sound.empty()) Sound(root, p.sound)->playOnAwake = true;
    // The lifetime also bounds the range: at the default 12 metres a second for 6 seconds, a stray
    // shot covers 72 metres.
    eng::Destroy(root, p.lifetime);
}

// Builds a projectile that flies in an arc, with gravity on and the height left free. An
// unrecognised type falls through to the plain GrenadeBullet.
void BuildThrown(eng::GameObject& root, const EnemyProjectile& p, const EnemyKinds& kinds) {
    root.layer = kProjectileLayer;
    auto& rb = root.AddComponent<eng::Rigidbody>();
    rb.setUseGravity(true);
    root.AddComponent<eng::CircleCollider>(p.radius, p.radius * 2).setTrigger(true);
    GrenadeBullet* g = nullptr;
    if (p.type == "MoltovaBullet") {
        auto& m = root.AddComponent<MoltovaBullet>();
        m.acidZoneTemplate = EnemyTemplates::ForPool(p.pool);
        const EnemyPool* pool = kinds.FindPool(p.pool);
        // For this type the blast radius acts as a multiplier on the pool's radius at scale 1: 2
        // with a pool of 1.2 marks 2.4 metres. The tuning below can still replace it.
        m.markerRadius = p.blastRadius * (pool ? pool->defaultTemplateRadius : 1.2f);
        g = &m;
    } else if (p.type == "TntBullet") {
        auto& t = root.AddComponent<TntBullet>();
        t.dropDustTemplate = EnemyTemplates::StompDustTemplate();
        t.rb = &rb;
        g = &t;
    } else if (p.type == "SpawnerBullet") {
        auto& s = root.AddComponent<SpawnerBullet>();
        s.markerRadius = 1;
        g = &s;
    } else {
        g = &root.AddComponent<GrenadeBullet>();
    }
    p.tuning.ApplyTo(*g);
    auto& look = root.AddComponent<eng::Visual>(p.look.key);
    look.tint = p.look.color;
    look.scale = p.look.scale;
    // A spawner pod always gets an explosion effect of size 1, equal to its marker radius above;
    // the others use their blast radius from the data.
    g->explosionTemplate = EnemyTemplates::ExplosionTemplate(p.type == "SpawnerBullet" ? 1.f : p.blastRadius);
    g->landingMarker = MarkerTemplate();
    if (!p.sound.empty()) Sound(root, p.sound)->playOnAwake = true;
    // Whatever happens, a thrown thing does not lie about for ever.
    eng::Destroy(root, 30.f);
}

// Builds the zone left on the ground. Growth and damage radius are handed to AcidZone, and no
// removal time is set here.
void BuildPool(eng::GameObject& root, const EnemyPool& p) {
    auto& look = root.AddComponent<eng::Visual>(p.look.key);
    look.tint = p.look.color;
    auto& zone = root.AddComponent<AcidZone>();
    zone.increasingSize = p.increasingSize;
    zone.increasingTime = p.increasingTime;
    zone.defaultTemplateRadius = p.defaultTemplateRadius;
    // The choice goes by the pool's name, not its look: only "fire_pool" gets embers and the flame
    // sound, and any other name gets bubbles and acid.
    const bool fire = p.name == "fire_pool";
    zone.fireParticles = &Effect(Child(root, "Bubbles", {}), fire ? "embers" : "bubbles", 1, true, true);
    Sound(root, fire ? "flame" : "acid")->playOnAwake = true;
}

}  // namespace

namespace EnemyTemplates {

eng::Template Make(const EnemyKind& kind) {
    // The closure owns a copy of the kind, so the template stays valid after the caller's object
    // is gone and does not see later changes to it. Copies of the closure share that one object.
    auto k = std::make_shared<const EnemyKind>(kind);
    return eng::Template("Zombie " + kind.name, [k](eng::GameObject& root) { BuildZombie(root, *k); });
}

// The returned reference stays good as more kinds are cached, because inserting into a std::map
// does not move its existing entries. Nothing is cached when the name is unknown, so each such
// call throws again.
const eng::Template& ForKind(const std::string& kind) {
    static std::map<std::string, eng::Template> cache;
    if (auto it = cache.find(kind); it != cache.end()) return it->second;
    const EnemyKind* k = EnemyKinds::Default().Find(kind);
    if (!k) throw ContentError("enemies.json: kinds: no kind '" + kind + "'");
    return cache.emplace(kind, Make(*k)).first->second;
}

const eng::Template& ForProjectile(const std::string& name) {
    static std::map<std::string, eng::Template> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const EnemyKinds& kinds = EnemyKinds::Default();
    const EnemyProjectile* p = kinds.FindProjectile(name);
    if (!p) throw ContentError("enemies.json: projectiles: no projectile '" + name + "'");
    auto shared = std::make_shared<const EnemyProjectile>(*p);
    // The entry is copied but the kinds are held by reference, so the object from Default() must
    // outlive the template. The template and its objects are named after the look, while the cache
    // goes by projectile name, so two projectiles with one look keep separate templates.
    eng::Template t(p->look.key, [shared, &kinds](eng::GameObject& root) {
        root.name = shared->look.key;
        if (shared->Thrown())
            BuildThrown(root, *shared, kinds);
        else
            BuildShot(root, *shared);
    });
    return cache.emplace(name, std::move(t)).first->second;
}

// Works as ForProjectile does, but the builder needs only the pool's own entry, so the closure
// holds nothing else.
const eng::Template& ForPool(const std::string& name) {
    static std::map<std::string, eng::Template> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const EnemyPool* p = EnemyKinds::Default().FindPool(name);
    if (!p) throw ContentError("enemies.json: pools: no pool '" + name + "'");
    auto shared = std::make_shared<const EnemyPool>(*p);
    eng::Template t(p->look.key, [shared](eng::GameObject& root) {
        root.name = shared->look.key;
        BuildPool(root, *shared);
    });
    return cache.emplace(name, std::move(t)).first->second;
}

// The effect loops and no removal is scheduled, so whoever places a portal also has to take it
// away.
eng::Template PortalTemplate() {
    return eng::Template("Portal", [](eng::GameObject& root) {
        root.name = "Portal";
        root.transform().localScale = {1.6f, 1, 1.6f};
        Effect(root, "portal", 1, true, true);
    });
}

eng::Template StompDustTemplate() {
    return eng::Template("StompDust", [](eng::GameObject& root) {
        root.name = "StompDust";
        Effect(root, "dust", 0.6f, false, true);
        // Removal comes 0.4 seconds after the effect's 0.6 seconds are over, so the dust is not
        // cut off midway.
        eng::Destroy(root, 1.f);
    });
}

// Makes a new template on each call, with the radius stored in the closure, so every weapon can
// have its own size.
eng::Template ExplosionTemplate(float radius) {
    return eng::Template("Explosion", [radius](eng::GameObject& root) {
        root.name = "Explosion";
        // The radius is used directly as the scale: 2.5 draws the effect two and a half times its
        // size at radius 1. This sets only the look; no damage is dealt here.
        root.transform().localScale = {radius, radius, radius};
        Effect(root, "explosion", 0.6f, false, true);
        Sound(root, "explosion")->playOnAwake = true;
        eng::Destroy(root, 1.f);
    });
}

}  // namespace EnemyTemplates
