/*
 * Turns a level's checked data into a populated scene. RegisterLevelScenes gives the engine one
 * builder per level name; when a builder runs it loads the level's data and passes it to
 * BuildLevelScene, which calls the Add helpers above it. The static boxes and the gate come first
 * because the navigation mesh is computed from them; enemies, hero, camera and canvas follow, and
 * the director is created last. The list of created enemies runs parallel to the one in the data,
 * so the same index means the same enemy when flies and the boss bar are attached.
 * ValidateAllLevels takes the loading half of this path without a scene.
 */
#include "content/LevelScenes.h"

#include <cmath>

#include "battle/BattleTemplates.h"
#include "battle/CameraFollowPlayer.h"
#include "battle/Enemy.h"
#include "battle/GateControllerSoviet.h"
#include "battle/LevelEnvBase.h"
#include "battle/MobsSpawnDirectorAssistant.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "battle/Spawner.h"
#include "content/Bot.h"
#include "content/EnemyKinds.h"
#include "content/EnemyTemplates.h"
#include "content/JsonFields.h"
#include "content/LevelData.h"
#include "data/LevelStats.h"
#include "enemies/SmokeZone.h"
#include "enemies/SoldierBossDirectorAssistant.h"
#include "enemies/ZombieMeele.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Visual.h"
#include "ui/battle/BattleCanvas.h"
#include "ui/battle/BossHealthBar.h"

namespace {

constexpr float kCameraHeight = 15.f;
constexpr float kCameraPitch = 55.f;

// Level data is flat: the y of a 2D point is the world's z, and the height is 0. So (3, 7) becomes
// (3, 0, 7).
eng::Vec3 Ground(eng::Vec2 p) {
    return {p.x, 0, p.y};
}

// The object's origin stays on the floor, so the collider is raised by half its height. A box 3
// high gets its centre at 1.5 and spans 0 to 3; without the offset its lower half would lie under
// the floor.
void AddBox(eng::Scene& scene, const LevelBox& b, const char* tag) {
    eng::GameObject& go = scene.CreateObject(b.name);
    go.tag = tag;
    go.transform().localPosition = Ground(b.center);
    go.transform().setLocalEulerAngles({0, b.yaw, 0});
    auto& box = go.AddComponent<eng::BoxCollider>(b.size);
    box.setCenter({0, b.size.y / 2, 0});
    // The tag is wrapped in a std::string so that the text is compared; two const char pointers
    // would compare addresses. A tag other than "Env" gets the wall look.
    go.AddComponent<eng::Visual>(std::string(tag) == "Env" ? "env" : "wall");
}

std::shared_ptr<const eng::AnimatorController> DoorAnimator(const char* file) {
    return eng::AnimatorController::Load(eng::Paths::Content(std::string("animators/") + file));
}

// The gate is one "Wall" object whose collider fills the whole opening, with the two doors and
// their lights as children. Child positions are therefore relative to the gate, and its place and
// yaw carry over to them. Like the boxes, it has to exist before the navigation mesh is built.
void AddGate(eng::Scene& scene, const LevelGate& g) {
    eng::GameObject& gate = scene.CreateObject("Gate");
    gate.tag = "Wall";
    gate.transform().localPosition = Ground(g.position);
    gate.transform().setLocalEulerAngles({0, g.yaw, 0});
    auto& box = gate.AddComponent<eng::BoxCollider>(eng::Vec3{g.width, g.height, g.depth});
    box.setCenter({0, g.height / 2, 0});
    gate.AddComponent<eng::Visual>("gate");
    // Each door turns about its hinge at the outer edge of the opening; its leaf, a child, is what shows.
    // The closed turn is set so that the open one is the angle the gate ends its opening on.
    auto door = [&](const char* name, float side, const char* animator) -> eng::GameObject& {
        // Side is -1 for the left door and 1 for the right, so the two start on opposite sides of
        // their open angles: the left one has to turn by +kDoorSwing to reach its open yaw, the
        // right one by -kDoorSwing.
        const float closed =
            GateControllerSoviet::OpenYaw(side < 0) + side * GateControllerSoviet::kDoorSwing;
        eng::GameObject& d = scene.CreateObject(name, &gate.transform());
        // This object is only the hinge. In a gate 4 wide the hinges stand at x = -2 and x = 2.
        d.transform().localPosition = {side * g.width / 2, 0, 0};
        d.transform().setLocalEulerAngles({0, closed, 0});
        d.AddComponent<eng::Animator>(DoorAnimator(animator));
        eng::GameObject& leaf = scene.CreateObject("Leaf", &d.transform());
        // The leaf's offset is given in the door's own, already turned frame. A direction of 90 -
        // closed there adds up with the door's turn to 90 degrees, the gate's x axis, whatever the
        // closed angle is. With a width of 4 the right leaf is moved by -1 from its hinge at 2, so
        // its centre is at 1 and it covers 0 to 2; the left one mirrors it and they meet in the
        // middle.
        const float toward = (90 - closed) * eng::kDeg2Rad;
        leaf.transform().localPosition =
            eng::Vec3{std::sin(toward), 0, std::cos(toward)} * (-side * g.width / 4) +
            eng::Vec3{0, g.height / 2, 0};
        // Cancels the door's closed turn, so the leaf lies flush with the gate while closed and
        // swings with the hinge afterwards.
        leaf.transform().setLocalEulerAngles({0, -closed, 0});
        leaf.transform().localScale = {g.width / 2, g.height, g.depth / 2};
        leaf.AddComponent<eng::Visual>("door");
        return d;
    };
    auto& ctl = gate.AddComponent<GateControllerSoviet>();
    ctl.leftDoor = &door("LeftDoor", -1, "gate_door_left.json");
    ctl.rightDoor = &door("RightDoor", 1, "gate_door_right.json");
    for (float side : {-1.f, 1.f}) {
        eng::GameObject& light = scene.CreateObject("DoorLight", &gate.transform());
        // The lights stand 0.3 outside the opening at the gate's full height, so at x = -2.3 and
        // 2.3 for a width of 4.
        light.transform().localPosition = {side * (g.width / 2 + 0.3f), g.height, 0};
        auto& fx = light.AddComponent<eng::ParticleSystem>();
        fx.loop = true;
        fx.look = "lights";
        ctl.doorLights.emplace_back(&fx);
    }
}

// The result has one entry per enemy in the data, in the same order. Callers index both lists
// together, so an enemy must not be skipped or reordered here.
std::vector<eng::GameObject*> AddEnemies(eng::Scene& scene, const LevelData& l) {
    std::vector<eng::GameObject*> made;
    for (const LevelEnemy& e : l.enemies) {
        eng::GameObject& go = scene.Instantiate(EnemyTemplates::ForKind(e.kind), nullptr, Ground(e.position),
                                                eng::Quat::Euler({0, e.yaw, 0}));
        // Only objects with a ZombieMeele component take an agro group; for other kinds the number
        // has no effect here.
        if (auto* zm = go.GetComponent<ZombieMeele>()) zm->triggerAggroGroup = e.group;
        made.push_back(&go);
    }
    // Friends are linked in a second pass because an index may point forward: enemy 0 can name
    // enemy 2, which does not exist until the first loop ends. A link goes one way, so both
    // enemies must list each other for a mutual one, and a friend without ZombieMeele is passed
    // over.
    for (size_t i = 0; i < l.enemies.size(); ++i) {
        auto* zm = made[i]->GetComponent<ZombieMeele>();
        for (int f : l.enemies[i].friends)
            if (auto* other = made[static_cast<size_t>(f)]->GetComponent<ZombieMeele>())
                zm->triggerAgroFriend.emplace_back(other);
    }
    return made;
}

// The smoke over the hero's start, and flies over the first few zombies until the fight begins.
void AddSmokeZone(eng::Scene& scene, const LevelZone& z, const std::vector<eng::GameObject*>& enemies) {
    eng::GameObject& smoke = scene.CreateObject("SmokeZone");
    smoke.transform().localPosition = Ground(z.center);
    // The zone's size is flat, so its y becomes the depth in z. The volume is 3 high and raised by
    // 1.5 to start at the floor.
    auto& volume = smoke.AddComponent<eng::BoxCollider>(eng::Vec3{z.size.x, 3, z.size.y});
    volume.setCenter({0, 1.5f, 0});
    volume.setTrigger(true);
    smoke.AddComponent<eng::Visual>("smoke");
    auto& zone = smoke.AddComponent<SmokeZone>();
    // At most the first four enemies in list order get flies. Each swarm is a scene object of its
    // own at the enemy's starting point, not a child, so it stays there when the enemy walks off.
    for (size_t i = 0; i < enemies.size() && i < 4; ++i) {
        eng::GameObject& flies = scene.CreateObject("Flies");
        eng::Vec3 p = enemies[i]->transform().position();
        flies.transform().localPosition = {p.x, 2.2f, p.z};
        auto& swarm = flies.AddComponent<eng::ParticleSystem>();
        swarm.loop = true;
        swarm.look = "flies";
        swarm.Play();
        zone.flayerParticles.emplace_back(&swarm);
    }
}

void AddCamera(eng::Scene& scene, PlayerControls& hero) {
    eng::GameObject& go = scene.CreateObject("Main Camera");
    go.tag = "MainCamera";
    eng::Vec3 h = hero.transform().position();
    // Looking down at 55 degrees from a height of 15 reaches the ground about 15 / tan 55 = 10.5
    // units ahead. Standing 10.2 back in z therefore puts the hero close to the middle of the
    // view. A change to the height or the pitch needs a new offset.
    go.transform().localPosition = {h.x, kCameraHeight, h.z - 10.2f};
    go.transform().setLocalEulerAngles({kCameraPitch, 0, 0});
    go.AddComponent<eng::Camera>();
    auto& follow = go.AddComponent<CameraFollowPlayer>();
    follow.objectToFollow = &hero.gameObject();
}

}  // namespace

void BuildLevelScene(eng::Scene& scene, const LevelData& l) {
    eng::Vec2 size = l.floorMax - l.floorMin;
    eng::GameObject& floor = scene.CreateObject("Floor");
    floor.tag = "Floor";
    // A floor from (-10, 0) to (10, 40) is centred on (0, 20) and scaled to 20 by 40.
    floor.transform().localPosition = Ground((l.floorMin + l.floorMax) / 2);
    floor.transform().localScale = {size.x, 1, size.y};
    floor.AddComponent<eng::Visual>("floor");

    for (const LevelBox& w : l.walls) AddBox(scene, w, "Wall");
    for (const LevelBox& p : l.props) AddBox(scene, p, "Env");
    AddGate(scene, l.gate);

    // The obstacles are gathered from the scene as it is now. Walls, props and the gate must
    // already be in it, while the smoke volume, created later, cannot become an obstacle. A failed
    // build is only logged, and the level is still completed.
    auto& nav = scene.Service<eng::NavMesh>();
    if (!nav.Build(l.floorMin, l.floorMax, eng::NavMesh::StaticBoxObstacles(scene)))
        eng::Log::Error("Level '{}': the navigation mesh could not be built", l.name);

    eng::GameObject& env = scene.CreateObject("LevelEnvBase");
    auto& doors = env.AddComponent<LevelEnvBase>();
    if (l.waves)
        for (eng::Vec2 d : l.waves->doors) doors.lvlDoorSpawnPoints.push_back(Ground(d));

    std::vector<eng::GameObject*> enemies = AddEnemies(scene, l);
    if (l.smokeZone) AddSmokeZone(scene, *l.smokeZone, enemies);

    PlayerControls& hero = BattleTemplates::CreateHero(scene, Ground(l.heroPosition));
    hero.transform().setLocalEulerAngles({0, l.heroYaw, 0});
    AddCamera(scene, hero);
    eng::GameObject& canvas = CreateBattleCanvas(scene);
    // The health bar goes to the first boss in list order, and the loop then stops; with bosses at
    // 3 and 5 it shows number 3. The canvas has to exist by now, since the bar is one of its
    // components.
    for (size_t i = 0; i < l.enemies.size(); ++i) {
        const EnemyKind* kind = EnemyKinds::Default().Find(l.enemies[i].kind);
        auto* bar = canvas.GetComponent<BossHealthBar>();
        auto* enemy = enemies[i]->GetComponent<Enemy>();
        if (kind && kind->boss && bar && enemy) {
            bar->Show(*enemy, kind->title);
            break;
        }
    }
    scene.CreateObject("Bot").AddComponent<Bot>();

    const std::optional<LevelWaves>& waves = l.waves;
    const std::optional<LevelReinforcements>& help = l.reinforcements;
    // The callback holds references into the level data, which a registered builder keeps only
    // until BuildLevelScene returns. It must not be stored and run later.
    BattleTemplates::CreateSceneDirector(scene, [&waves, &help](eng::GameObject& go) {
        // The spawner is added for every level, even one without waves, and before the
        // reinforcements, which keep a pointer to it.
        auto& spawner = go.AddComponent<Spawner>();
        spawner.portalObject = EnemyTemplates::PortalTemplate();
        spawner.stompDust = EnemyTemplates::StompDustTemplate();
        if (help) {
            auto& assistant = go.AddComponent<SoldierBossDirectorAssistant>();
            assistant._spawner = &spawner;
            assistant.spawnTime = help->spawnTime;
            assistant.spawnFromStart = help->spawnFromStart;
            assistant.enemyToSpawn = EnemyTemplates::ForKind(help->enemyToSpawn);
            for (eng::Vec2 p : help->spawnPoints) assistant.spawnPoints.push_back(Ground(p));
        }
        // Reinforcements and waves are independent, and a level may have both, one or neither.
        // This return must stay below the reinforcement block, or a boss level without waves would
        // lose its help.
        if (!waves) return;
        auto& director = go.AddComponent<MobsSpawnDirectorAssistant>();
        director.minEnemiesPerWave = waves->minEnemiesPerWave;
        director.maxEnemiesPerWave = waves->maxEnemiesPerWave;
        director.timeBetweenWaves = waves->timeBetweenWaves;
        director.firstWaveDelay = waves->firstWaveDelay;
        director.timeBetweenEmenyInWave = waves->timeBetweenEmenyInWave;
        // The order is kept because the kinds to spawn are picked by their position in this list.
        for (const std::string& kind : waves->enemiesToSpawn)
            director.enemiesToSpawn.push_back(EnemyTemplates::ForKind(kind));
    });
}

std::vector<std::string> AllLevelNames() {
    std::vector<std::string> names;
    for (const auto& [chapter, rows] : LevelStats::dict())
        for (const Level& row : rows) names.push_back(row.name);
    return names;
}

void RegisterLevelScenes(eng::Engine& engine) {
    for (const std::string& name : AllLevelNames()) {
        // The name is captured by value, as the list it comes from is gone when the scene is
        // loaded.
        engine.RegisterScene(name, [name](eng::Scene& scene) {
            try {
                // Loading finishes before the builder touches the scene, so a faulty file leaves
                // nothing half built. The file is loaded anew each time the scene is.
                BuildLevelScene(scene, LevelData::Load(name, EnemyKinds::Default()));
            } catch (const ContentError& e) {
                // The scene stays empty: no director, so nothing starts, and the log says why.
                eng::Log::Error("Level '{}' cannot be built: {}", name, e.what());
            }
        });
    }
}

std::vector<std::string> ValidateAllLevels() {
    std::vector<std::string> faults;
    for (const std::string& name : AllLevelNames()) {
        // The try block sits inside the loop so that one bad file does not hide the others.
        // Loading throws at the first fault it meets, so a level adds at most one message.
        try {
            LevelData::Load(name, EnemyKinds::Default());
        } catch (const ContentError& e) {
            faults.push_back(e.what());
        }
    }
    return faults;
}
