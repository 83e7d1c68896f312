#include "content/EnemyTemplates.h"

#include <map>
#include <memory>

#include "battle/BattleTemplates.h"
#include "battle/Enemy.h"
#include "battle/KyHealthBar.h"
#include "content/EnemyKinds.h"
#include "content/JsonFields.h"
#include "enemies/EnemyControl.h"
#include "enemies/MeleeAttacker.h"
#include "enemies/RandomizeEnemySkin.h"
#include "enemies/ZombieMeele.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Visual.h"

namespace {

// Sounds sit on the zombie's own object: a battle holds hundreds of zombies, and every child object is
// walked in every frame stage.
eng::AudioSource* Sound(eng::GameObject& root, const std::string& clip) {
    if (clip.empty()) return nullptr;
    auto& src = root.AddComponent<eng::AudioSource>();
    src.clip = clip;
    src.outputGroup = "gameSounds";
    return &src;
}

void BuildZombie(eng::GameObject& root, const EnemyKind& k) {
    eng::Scene& scene = root.scene();
    root.name = k.name;
    root.tag = "Enemy";

    auto& body = root.AddComponent<eng::Rigidbody>();
    body.setMass(k.mass);
    body.setDrag(k.drag);
    body.setConstraints(eng::RigidbodyConstraints::FreezeRotation);
    auto& capsule = root.AddComponent<eng::CircleCollider>(k.radius, k.height);
    capsule.setCenter({0, k.height / 2, 0});
    auto& agent = root.AddComponent<eng::NavMeshAgent>();
    agent.setRadius(k.radius);
    agent.setHeight(k.height);
    root.AddComponent<eng::Animator>(k.animator);
    // The look of its kind (content/render/looks.json), in the kind's own colour and size.
    auto& look = root.AddComponent<eng::Visual>(k.name);
    look.tint = k.color;
    look.scale = k.scale;
    look.fallSeconds = BattleTemplates::FallSeconds(*k.animator);

    // The looks: a default head and body, and the alternatives a spawned zombie picks from.
    eng::GameObject& model = scene.CreateObject("Model", &root.transform());
    model.transform().localScale = {k.scale, k.scale, k.scale};
    auto part = [&](const std::string& name, bool on) -> eng::GameObject& {
        eng::GameObject& go = scene.CreateObject(name, &model.transform());
        go.SetActive(on);
        return go;
    };
    eng::GameObject& defaultHead = part("HeadDefault", true);
    eng::GameObject& defaultBody = part("BodyDefault", true);

    auto& enemy = root.AddComponent<Enemy>();
    enemy.maxHealth = k.health;
    enemy.kyHealthBar = &KyHealthBar::Create(root, {0, k.height * k.scale + 0.35f, 0});
    eng::GameObject& marker = scene.CreateObject("Selected", &root.transform());
    marker.transform().localScale = {k.radius * 2.6f, 1, k.radius * 2.6f};
    marker.AddComponent<eng::Visual>("target");
    marker.SetActive(false);
    enemy.selectedSprite = &marker;
    eng::GameObject& numbers = scene.CreateObject("DmgTextPosition", &root.transform());
    numbers.transform().localPosition = {0, k.height * k.scale + 0.6f, 0};
    enemy.dmgTextPosition = &numbers;
    enemy.KDamageTextOb = BattleTemplates::DamageNumberTemplate();
    enemy.zombieHitAudioSource = Sound(root, k.hitSound);

    auto& zm = root.AddComponent<ZombieMeele>();
    k.zombie.ApplyTo(zm);
    zm.zombieDieAudioSource = Sound(root, k.dieSound);
    root.AddComponent<EnemyControl>();

    auto& melee = root.AddComponent<MeleeAttacker>();
    melee.meeleRadiusAttackCoeff = k.meeleRadiusAttackCoeff;
    melee.meleeAttackAudioSource = Sound(root, k.attackSound);
    eng::GameObject& hitFx = scene.CreateObject("MeleeHit", &root.transform());
    hitFx.transform().localPosition = {0, k.height * 0.6f, k.radius + 0.3f};
    auto& hitParticle = hitFx.AddComponent<eng::ParticleSystem>();
    hitParticle.duration = 0.25f;
    hitParticle.look = "splash";
    melee.melleHitParticle = &hitParticle;

    auto& skin = root.AddComponent<RandomizeEnemySkin>();
    skin.defaultHead = &defaultHead;
    skin.defaultBody = &defaultBody;
    for (const std::string& h : k.heads) skin.heads.emplace_back(&part(h, false));
    for (const std::string& b : k.bodies) skin.bodies.emplace_back(&part(b, false));
}

}  // namespace

namespace EnemyTemplates {

eng::Template Make(const EnemyKind& kind) {
    auto k = std::make_shared<const EnemyKind>(kind);
    return eng::Template("Zombie " + kind.name, [k](eng::GameObject& root) { BuildZombie(root, *k); });
}

const eng::Template& ForKind(const std::string& kind) {
    static std::map<std::string, eng::Template> cache;
    if (auto it = cache.find(kind); it != cache.end()) return it->second;
    const EnemyKind* k = EnemyKinds::Default().Find(kind);
    if (!k) throw ContentError("enemies.json: kinds: no kind '" + kind + "'");
    return cache.emplace(kind, Make(*k)).first->second;
}

eng::Template PortalTemplate() {
    return eng::Template("Portal", [](eng::GameObject& root) {
        root.name = "Portal";
        root.transform().localScale = {1.6f, 1, 1.6f};
        auto& fx = root.AddComponent<eng::ParticleSystem>();
        fx.loop = true;
        fx.playOnAwake = true;
        fx.look = "portal";
    });
}

eng::Template StompDustTemplate() {
    return eng::Template("StompDust", [](eng::GameObject& root) {
        root.name = "StompDust";
        auto& fx = root.AddComponent<eng::ParticleSystem>();
        fx.duration = 0.6f;
        fx.playOnAwake = true;
        fx.look = "dust";
        eng::Destroy(root, 1.f);
    });
}

}  // namespace EnemyTemplates
