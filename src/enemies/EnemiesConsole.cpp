/*
 * Exposes the enemy, spawning and level-furniture components to the text console, so their state
 * can be read and their methods called by name. Each Register function names kinds of reference
 * and then attaches fields and ops to a static class name. A resolver turns kind and index into a
 * pointer: OnZombie goes through the enemy index shared by many kinds, NthInScene counts objects
 * of one type, and SceneSingleton takes the one found in the scene. Results leave as JSON through
 * V3 and NameOf. Registration only hands over functions, so the scene is searched when a command
 * runs and no component pointer is kept here.
 */
#include "enemies/EnemiesConsole.h"

#include "battle/CameraFollowPlayer.h"
#include "battle/Enemy.h"
#include "battle/FaceCamera_Late.h"
#include "battle/GateControllerSoviet.h"
#include "battle/HealthBarHandler.h"
#include "battle/KyHealthBar.h"
#include "battle/LevelEnvBase.h"
#include "battle/MobsSpawnDirectorAssistant.h"
#include "battle/PlayerBullet.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "battle/Spawner.h"
#include "enemies/AcidBullet.h"
#include "enemies/AcidZone.h"
#include "enemies/AutomatorShot.h"
#include "enemies/BossJuk.h"
#include "enemies/DoctorShooter.h"
#include "enemies/EnemyControl.h"
#include "enemies/FarmerShot.h"
#include "enemies/FatBossZM.h"
#include "enemies/FirethrowerAttack.h"
#include "enemies/GrenadeThrower.h"
#include "enemies/MeleeAttacker.h"
#include "enemies/MoltovaBullet.h"
#include "enemies/RandomizeEnemySkin.h"
#include "enemies/RocketBullet.h"
#include "enemies/RocketShooter.h"
#include "enemies/SheriffShot.h"
#include "enemies/SmokeZone.h"
#include "enemies/SniperShot.h"
#include "enemies/SoldierBossDirectorAssistant.h"
#include "enemies/SpawnerBullet.h"
#include "enemies/TntBullet.h"
#include "enemies/ZombieHealer.h"
#include "enemies/ZombieMeele.h"
#include "enemies/ZombieSpawner.h"
#include "engine/anim/Animator.h"
#include "engine/console/Console.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

namespace {

using eng::Json;

// Console references already refuse a missing object; a JSON null argument still arrives as null.
template <class T>
T* Need(T* obj) {
    // Ops call this ahead of the first dereference, so a null argument ends as a console error
    // instead of a crash. Handing the pointer back lets the check and the use share one
    // expression, as in Need(z)->spawnPosition; after it has run once in an op, the plain pointer
    // may be used.
    if (!obj) throw eng::ConsoleError("give the object as the first argument, like @zombies/0");
    return obj;
}

// Vectors leave as [x, y, z], the same shape the KnockBack op takes in, so a printed value can be
// typed back.
Json V3(eng::Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

// Turns a reference into something printable: the object's name, or JSON null for an empty
// reference. A raw pointer has to be wrapped in a Ref first, as the getTarget and FindHealTarget
// ops do.
template <class C>
Json NameOf(const eng::Ref<C>& r) {
    // A GameObject carries its own name while a component borrows that of its object. The choice
    // must be made at compile time, because the branch not taken would not have to compile for the
    // other kind of type.
    if constexpr (std::is_same_v<C, eng::GameObject>)
        return r ? Json(r->name) : Json(nullptr);
    else
        return r ? Json(r->gameObject().name) : Json(nullptr);
}

// Null while no engine exists. The lookup helpers below test for it, so a command given too early
// finds nothing instead of dereferencing null.
eng::Scene* CurrentScene() {
    eng::Engine* e = eng::Engine::TryGet();
    return e ? &e->scene() : nullptr;
}

// The N-th registered enemy's object, or the N-th zombie of the scene when there is no director.
eng::GameObject* ZombieObject(int i) {
    // Refused first, so the casts to size_t below only ever see values from zero up.
    if (i < 0) return nullptr;
    // Once a director exists its list alone decides. An index past the end or an emptied slot
    // gives null and does not fall through to the scene search: with 3 registered enemies, index 3
    // is null even if the scene holds a fourth zombie. This keeps one meaning for N while a
    // director is present.
    if (SceneDirector* dir = SceneDirector::Instance.Get()) {
        const EnemyList& list = *dir->enemiesList;
        if (static_cast<size_t>(i) >= list.size() || !list[static_cast<size_t>(i)]) return nullptr;
        return &list[static_cast<size_t>(i)]->gameObject();
    }
    // Without a director the index runs over the ZombieMeele components found in the scene, so
    // here N follows the search order and not the order of registration.
    eng::Scene* s = CurrentScene();
    if (!s) return nullptr;
    auto all = s->FindObjectsOfType<ZombieMeele>();
    return static_cast<size_t>(i) < all.size() ? &all[static_cast<size_t>(i)]->gameObject() : nullptr;
}

// Resolver for parts of an enemy. The index picks the enemy first and the component second, so
// @healers/2 is the healer on the third enemy, not the third healer. The result is null when that
// enemy does not exist or carries no T.
template <class T>
T* OnZombie(int i) {
    eng::GameObject* go = ZombieObject(i);
    return go ? go->GetComponent<T>() : nullptr;
}

// Resolver for objects that are not looked up through an enemy, such as bars, grenades and zones.
// Here the index counts the T components themselves, so it has no relation to the N of @zombies/N.
template <class T>
T* NthInScene(int i) {
    eng::Scene* s = CurrentScene();
    if (!s || i < 0) return nullptr;
    // The search is given true here, while CountInScene leaves that argument out. Do not treat a
    // count from there as the limit for this index.
    auto all = s->FindObjectsOfType<T>(true);
    return static_cast<size_t>(i) < all.size() ? all[static_cast<size_t>(i)] : nullptr;
}

// How many live objects of the scene carry T.
template <class T>
size_t CountInScene() {
    // No scene counts as zero objects, so the count entries give a number even before the engine
    // runs.
    eng::Scene* s = CurrentScene();
    return s ? s->FindObjectsOfType<T>().size() : 0;
}

// Searches again on each call and keeps nothing, so a change of scene cannot leave an old pointer
// behind. The price is a full lookup for each use, which suits console commands and not per-frame
// code. Callers must handle null.
template <class T>
T* SceneSingleton() {
    eng::Scene* s = CurrentScene();
    return s ? s->FindObjectOfType<T>(true) : nullptr;
}

void RegisterZombie(eng::Console& c) {
    // This kind is resolved to the base type ZombieMeele, whichever derived zombie sits on the
    // enemy. The healer and boss registrations add casts to the same kind, so their ops accept a
    // @zombies reference too.
    c.ReferenceRaw<ZombieMeele>("zombies", OnZombie<ZombieMeele>);
    auto& k = c.Static("ZombieMeele");
    // Plain values are bound as member pointers. Vectors and references go through ops that return
    // JSON instead, so the console gets a copy or a name and cannot assign them through these
    // entries.
    k.Field("nextFire", &ZombieMeele::nextFire)
        .Field("nextDimishingTime", &ZombieMeele::nextDimishingTime)
        .Field("endRandomMoveTime", &ZombieMeele::endRandomMoveTime)
        .Field("isAttacking", &ZombieMeele::isAttacking)
        .Field("isKnocking", &ZombieMeele::isKnocking)
        .Field("inAttackRadius", &ZombieMeele::inAttackRadius)
        .Field("isAgroTriggered", &ZombieMeele::isAgroTriggered)
        .Field("friendsTriggered", &ZombieMeele::friendsTriggered)
        .Field("triggerAggroGroupApplyed", &ZombieMeele::triggerAggroGroupApplyed)
        .Field("isScoping", &ZombieMeele::isScoping)
        .Field("isActive", &ZombieMeele::isActive)
        .Field("isSpawned", &ZombieMeele::isSpawned)
        .Field("hasFourAnimations", &ZombieMeele::hasFourAnimations)
        .Field("isStinky", &ZombieMeele::isStinky)
        .Field("randomStinky", &ZombieMeele::randomStinky)
        .Field("stinkyZoneSpawned", &ZombieMeele::stinkyZoneSpawned)
        .Field("needPlayZombieDieAudio", &ZombieMeele::needPlayZombieDieAudio)
        .Field("playerDeadBack", &ZombieMeele::playerDeadBack)
        .Field("damage", &ZombieMeele::damage)
        .Field("fireRate", &ZombieMeele::fireRate)
        .Field("fistFireDelay", &ZombieMeele::fistFireDelay)
        .Field("attackRadius", &ZombieMeele::attackRadius)
        .Field("moveSpeed", &ZombieMeele::moveSpeed)
        .Field("knockingTime", &ZombieMeele::knockingTime)
        .Field("stockDimishingLimit", &ZombieMeele::stockDimishingLimit)
        .Field("agroRadius", &ZombieMeele::agroRadius)
        .Field("isMeele", &ZombieMeele::isMeele)
        .Field("moveRandomly", &ZombieMeele::moveRandomly)
        .Field("randomMoveRadius", &ZombieMeele::randomMoveRadius)
        .Field("triggerAggroGroup", &ZombieMeele::triggerAggroGroup)
        .Field("distanceToEnemySqr", &ZombieMeele::distanceToEnemySqr)
        .Field("animationTriggersNames", &ZombieMeele::animationTriggersNames)
        .Op("spawnPosition", [](ZombieMeele* z) { return V3(Need(z)->spawnPosition); })
        .Op("goToPosition", [](ZombieMeele* z) { return V3(Need(z)->goToPosition); })
        .Op("triggerAgroFriend",
            [](ZombieMeele* z) {
                // An emptied reference adds null instead of being skipped, so the array keeps the
                // length and the order of triggerAgroFriend.
                Json names = Json::array();
                for (auto& f : Need(z)->triggerAgroFriend) names.push_back(NameOf(f));
                return names;
            })
        .Op("nav", [](ZombieMeele* z) { return NameOf(Need(z)->nav); })
        .Op("enemyTarget", [](ZombieMeele* z) { return NameOf(Need(z)->enemyTarget); })
        .Op("characterAnimator", [](ZombieMeele* z) { return NameOf(Need(z)->characterAnimator); })
        .Op("enemyHealth", [](ZombieMeele* z) { return NameOf(Need(z)->enemyHealth); })
        .Op("enemyControl", [](ZombieMeele* z) { return NameOf(Need(z)->enemyControl); })
        .Op("rb", [](ZombieMeele* z) { return NameOf(Need(z)->rb); })
        .Op("stinkyCloud", [](ZombieMeele* z) { return NameOf(Need(z)->stinkyCloud); })
        .Op("stinkyGrenade",
            [](ZombieMeele* z) {
                // A template is not a Ref and brings its own name(), so NameOf does not fit. Null
                // means that no template is set.
                return Need(z)->stinkyGrenade ? Json(Need(z)->stinkyGrenade.name()) : Json(nullptr);
            })
        .Op("zombieDieAudioSource", [](ZombieMeele* z) { return NameOf(Need(z)->zombieDieAudioSource); })
        .Op("TriggetAgro",
            [](ZombieMeele* z, bool onlySelf, bool enableNav) { Need(z)->TriggetAgro(onlySelf, enableNav); })
        .Op("knockBack", [](ZombieMeele* z) { Need(z)->knockBack(); })
        .Op("getTarget",
            [](ZombieMeele* z) { return NameOf(eng::Ref<PlayerControls>(Need(z)->getTarget())); })
        .Op("AfterAttack", [](ZombieMeele* z) { Need(z)->AfterAttack(); })
        .Op("EnableNavMeshAgentWait", [](ZombieMeele* z) { Need(z)->EnableNavMeshAgentWait(); })
        .Op("ResetAllAnimations",
            [](ZombieMeele* z, const std::string& exclude) { Need(z)->ResetAllAnimations(exclude); })
        .Op("SetRandomPosition", [](ZombieMeele* z) { Need(z)->SetRandomPosition(); })
        .Op("RandomNavmeshLocation",
            [](ZombieMeele* z, float radius) { return V3(Need(z)->RandomNavmeshLocation(radius)); })
        .Op("AfterAgroTriggered", [](ZombieMeele* z) { Need(z)->AfterAgroTriggered(); })
        .Op("die", [](ZombieMeele* z) { Need(z)->die(); })
        .Op("HideDeadEnemy", [](ZombieMeele* z) { Need(z)->HideDeadEnemy(); });

    // Shares the enemy index: @enemyControls/4 and @zombies/4 are parts of the same object.
    c.ReferenceRaw<EnemyControl>("enemyControls", OnZombie<EnemyControl>);
    c.Static("EnemyControl")
        .Op("knockVelocity", [](EnemyControl* e) { return V3(Need(e)->knockVelocity); })
        .Op("KnockBack", [](EnemyControl* e, std::vector<float> kv) {
            // The length must be checked before the three reads, since indexing a shorter vector
            // runs past its end: [0, 5] has size 2 and is refused. This test also comes before
            // Need, so when both arguments are wrong the velocity is the one reported.
            if (kv.size() != 3) throw eng::ConsoleError("a velocity is [x, y, z]");
            Need(e)->KnockBack({kv[0], kv[1], kv[2]});
        });

    c.ReferenceRaw<MeleeAttacker>("meleeAttackers", OnZombie<MeleeAttacker>);
    // The sqr field is bound next to the coefficient as a separate stored value. Setting
    // meeleRadiusAttackCoeff writes that one member and does not by itself recompute the other.
    c.Static("MeleeAttacker")
        .Field("meeleRadiusAttackCoeff", &MeleeAttacker::meeleRadiusAttackCoeff)
        .Field("sqrMeeleAttackRadiusWithCoeff", &MeleeAttacker::sqrMeeleAttackRadiusWithCoeff)
        .Field("playMeleeAttackSound", &MeleeAttacker::playMeleeAttackSound)
        .Op("zm", [](MeleeAttacker* m) { return NameOf(Need(m)->zm); })
        .Op("melleHitParticle", [](MeleeAttacker* m) { return NameOf(Need(m)->melleHitParticle); })
        .Op("meleeAttackAudioSource",
            [](MeleeAttacker* m) { return NameOf(Need(m)->meleeAttackAudioSource); })
        .Op("attackDamage", [](MeleeAttacker* m) { Need(m)->attackDamage(); });

    c.ReferenceRaw<RandomizeEnemySkin>("skins", OnZombie<RandomizeEnemySkin>);
    // Lists the names of the parts currently switched on, which tells which skin was picked. Empty
    // and inactive entries are dropped, so a position in the result is not a position in the
    // source list: with three heads and only the second active, the answer is an array of one
    // name.
    auto shown = [](const std::vector<eng::Ref<eng::GameObject>>& list) {
        Json names = Json::array();
        for (auto& g : list)
            if (g && g->activeSelf()) names.push_back(g->name);
        return names;
    };
    // The heads and bodies ops capture the helper by value, because they are called after this
    // function has returned and its local is gone. The two default ops give a plain boolean, where
    // false stands for a hidden part as well as for one that is not set.
    c.Static("RandomizeEnemySkin")
        .Field("needRandomize", &RandomizeEnemySkin::needRandomize)
        .Op("heads", [shown](RandomizeEnemySkin* s) { return shown(Need(s)->heads); })
        .Op("bodies", [shown](RandomizeEnemySkin* s) { return shown(Need(s)->bodies); })
        .Op("defaultHead",
            [](RandomizeEnemySkin* s) { return Need(s)->defaultHead && Need(s)->defaultHead->activeSelf(); })
        .Op("defaultBody",
            [](RandomizeEnemySkin* s) { return Need(s)->defaultBody && Need(s)->defaultBody->activeSelf(); });
}

void RegisterSpawning(eng::Console& c) {
    c.Singleton<Spawner>("Spawner",
                         [] {
                             // The director's own spawner wins. The scene is searched only when
                             // there is no director or its spawner reference is empty, so the
                             // result is null only if that search fails too.
                             SceneDirector* dir = SceneDirector::Instance.Get();
                             return dir && dir->spawner ? dir->spawner.Get() : SceneSingleton<Spawner>();
                         })
        .ReadOnly("portalObject",
                  [] {
                      // Null has two causes here: no spawner in the scene, or a spawner without
                      // this template.
                      auto* s = SceneSingleton<Spawner>();
                      return s && s->portalObject ? Json(s->portalObject.name()) : Json(nullptr);
                  })
        .ReadOnly("stompDust",
                  [] {
                      auto* s = SceneSingleton<Spawner>();
                      return s && s->stompDust ? Json(s->stompDust.name()) : Json(nullptr);
                  })
        .ReadOnly("spawnsInFlight", [] {
            auto* s = SceneSingleton<Spawner>();
            // Zero is also the answer when there is no spawner, so it does not prove that one
            // exists.
            return s ? s->spawnsInFlight() : 0;
        });

    // SceneSingleton is passed as a function, not called, so registering works before any scene is
    // loaded and the assistant is looked up when needed.
    c.Singleton<MobsSpawnDirectorAssistant>("MobsSpawnDirectorAssistant",
                                            SceneSingleton<MobsSpawnDirectorAssistant>)
        .Field("minEnemiesPerWave", &MobsSpawnDirectorAssistant::minEnemiesPerWave)
        .Field("maxEnemiesPerWave", &MobsSpawnDirectorAssistant::maxEnemiesPerWave)
        .Field("timeBetweenWaves", &MobsSpawnDirectorAssistant::timeBetweenWaves)
        .Field("firstWaveDelay", &MobsSpawnDirectorAssistant::firstWaveDelay)
        .Field("timeBetweenEmenyInWave", &MobsSpawnDirectorAssistant::timeBetweenEmenyInWave)
        .Field("spawnFromStart", &MobsSpawnDirectorAssistant::spawnFromStart)
        .Field("nextSpawnTime", &MobsSpawnDirectorAssistant::nextSpawnTime)
        .Field("currentMovInWave", &MobsSpawnDirectorAssistant::currentMovInWave)
        .ReadOnly("enemiesToSpawn",
                  [] {
                      // Starts as an empty array so that a missing assistant and an empty list
                      // both answer [] and never null. A template entered twice in the list is
                      // named twice.
                      Json names = Json::array();
                      if (auto* w = SceneSingleton<MobsSpawnDirectorAssistant>())
                          for (auto& t : w->enemiesToSpawn) names.push_back(t.name());
                      return names;
                  })
        .ReadOnly("levelEnvBase",
                  [] {
                      auto* w = SceneSingleton<MobsSpawnDirectorAssistant>();
                      // The pointer test has to come first, since NameOf would read a member of a
                      // null assistant. NameOf then covers the case of an empty reference.
                      return w ? NameOf(w->levelEnvBase) : Json(nullptr);
                  })
        .ReadOnly("_spawner",
                  [] {
                      auto* w = SceneSingleton<MobsSpawnDirectorAssistant>();
                      // Names the spawner this assistant holds, which need not be the one the
                      // Spawner singleton above resolves to.
                      return w ? NameOf(w->_spawner) : Json(nullptr);
                  })
        .Op("SpawnNext", &MobsSpawnDirectorAssistant::SpawnNext);

    c.Singleton<LevelEnvBase>("LevelEnvBase", SceneSingleton<LevelEnvBase>)
        .ReadOnly("lvlDoorSpawnPoints", [] {
            // One [x, y, z] triple per door point, in list order, and an empty array when the
            // scene has no LevelEnvBase.
            Json points = Json::array();
            if (auto* l = SceneSingleton<LevelEnvBase>())
                for (eng::Vec3 p : l->lvlDoorSpawnPoints) points.push_back(V3(p));
            return points;
        });
}

void RegisterFurniture(eng::Console& c) {
    // A local function object, so the entries below must capture it by value to outlive this call.
    // Each use repeats the search, which is why its result is tested within the same expression
    // that reads from it.
    auto gate = [] { return SceneSingleton<GateControllerSoviet>(); };
    c.Singleton<GateControllerSoviet>("GateControllerSoviet", gate)
        .Field("opened", &GateControllerSoviet::opened)
        .Field("openAnimationPlaying", &GateControllerSoviet::openAnimationPlaying)
        .ReadOnly("leftDoorYaw",
                  [gate] {
                      // The y angle is taken from the door's local rotation, so turning a parent
                      // object does not change the number. A missing gate or door reads as 0, the
                      // same as a door standing at angle 0.
                      return gate() && gate()->leftDoor ? gate()->leftDoor->transform().localEulerAngles().y
                                                        : 0.f;
                  })
        .ReadOnly("rightDoorYaw",
                  [gate] {
                      return gate() && gate()->rightDoor ? gate()->rightDoor->transform().localEulerAngles().y
                                                         : 0.f;
                  })
        .ReadOnly("doorLights",
                  [gate] {
                      // One boolean per light in the order of doorLights, with an empty slot given
                      // as false. Unlike the skin lists nothing is dropped, so entry 2 here is
                      // light 2 there.
                      Json on = Json::array();
                      if (gate())
                          for (auto& l : gate()->doorLights) on.push_back(l && l->isPlaying());
                      return on;
                  })
        .Op("OpenGate", &GateControllerSoviet::OpenGate)
        .Op("EndOpenAnim", &GateControllerSoviet::EndOpenAnim);
    // A second name for the component already reachable as GateControllerSoviet, seen through the
    // type GateController. Both lookups use the same search, so opening the gate under either name
    // acts on the same object.
    c.Singleton<GateController>("GateController", [] {
         // The cast gives the lambda the return type that Singleton is asked for. A null search
         // result stays null through it.
         return static_cast<GateController*>(SceneSingleton<GateControllerSoviet>());
     }).Op("OpenGate", &GateController::OpenGate);

    auto cam = [] { return SceneSingleton<CameraFollowPlayer>(); };
    c.Singleton<CameraFollowPlayer>("CameraFollowPlayer", cam)
        .Field("yDelimer", &CameraFollowPlayer::yDelimer)
        .Field("phoneFov", &CameraFollowPlayer::phoneFov)
        .Field("tabletFov", &CameraFollowPlayer::tabletFov)
        .ReadOnly("objectToFollow", [cam] { return cam() ? NameOf(cam()->objectToFollow) : Json(nullptr); })
        .ReadOnly("fieldOfView",
                  [cam] {
                      // The lens belongs to a separate Camera component on the same object, so two
                      // lookups can fail. Either failure yields 0, which no working perspective
                      // camera would show.
                      auto* cf = cam();
                      auto* camera = cf ? cf->GetComponent<eng::Camera>() : nullptr;
                      return camera ? camera->fieldOfView : 0.f;
                  })
        .ReadOnly("position", [cam] { return cam() ? V3(cam()->transform().position()) : Json(nullptr); })
        .Op("FitFieldOfView", &CameraFollowPlayer::FitFieldOfView);

    // Bars are numbered by the scene search, so @healthBars/2 is not necessarily the bar of
    // @zombies/2.
    c.ReferenceRaw<KyHealthBar>("healthBars", NthInScene<KyHealthBar>);
    // The ops pass through to the component's own methods, so a bar can be tried out without
    // hurting an enemy. Note that setMaxHealth and setHealth take whole numbers.
    c.Static("KyHealthBar")
        .Op("slider",
            [](KyHealthBar* b) { return Need(b)->slider ? Json(Need(b)->slider->value()) : Json(nullptr); })
        .Op("filler",
            [](KyHealthBar* b) {
                // An absent filler answers null rather than a black colour, so the two can be told
                // apart.
                if (!Need(b)->filler) return Json(nullptr);
                eng::Color col = Need(b)->filler->color;
                return Json::array({col.r, col.g, col.b, col.a});
            })
        .Op("visible", [](KyHealthBar* b) { return Need(b)->gameObject().activeInHierarchy(); })
        .Op("setMaxHealth", [](KyHealthBar* b, int h) { Need(b)->setMaxHealth(h); })
        .Op("setHealth", [](KyHealthBar* b, int h) { Need(b)->setHealth(h); })
        .Op("hideHealthBar", [](KyHealthBar* b) { Need(b)->hideHealthBar(); });

    // Numbered by the scene search like the bars above, but over HealthBarHandler components, so
    // equal indexes in the two kinds need not belong together.
    c.ReferenceRaw<HealthBarHandler>("barHandlers", NthInScene<HealthBarHandler>);
    c.Static("HealthBarHandler")
        .Op("SetHealthBarValue", [](HealthBarHandler* h, float v) { Need(h)->SetHealthBarValue(v); })
        .Op("GetHealthBarValue", [](HealthBarHandler* h) { return Need(h)->GetHealthBarValue(); })
        .Op("SetHealthBarColor", [](HealthBarHandler* h, std::vector<float> c) {
            // Inside this op c is the colour list, which hides the console of the same name
            // outside. Four entries are required before they are read, alpha included: [1, 0, 0]
            // is refused and [1, 0, 0, 1] passes.
            if (c.size() != 4) throw eng::ConsoleError("a colour is [r, g, b, a] in 0..1");
            Need(h)->SetHealthBarColor({c[0], c[1], c[2], c[3]});
        });

    c.ReferenceRaw<FaceCamera_Late>("faceCameras", NthInScene<FaceCamera_Late>);
    // The axis op returns the enum as a number, in the form GetAxis accepts, so the output of one
    // can be fed to the other to obtain the direction vector.
    c.Static("FaceCamera_Late")
        .Field("reverseFace", &FaceCamera_Late::reverseFace)
        .Op("axis", [](FaceCamera_Late* f) { return static_cast<int>(Need(f)->axis); })
        .Op("referenceCamera", [](FaceCamera_Late* f) { return NameOf(Need(f)->referenceCamera); })
        .Op("GetAxis", [](int axis) {
            // GetAxis needs no object, only a number. The bounds have to hold before the cast,
            // because a cast to an enum checks nothing: 5 is the last value let through and 6
            // raises the error.
            if (axis < 0 || axis > 5) throw eng::ConsoleError("an axis is 0 (up) to 5 (back)");
            return V3(FaceCamera_Late::GetAxis(static_cast<FaceCamera_Late::Axis>(axis)));
        });
}

// An attacker reference: the component on the N-th registered enemy (the same N as @zombies/N).
template <class T>
void AttackerReference(eng::Console& c, const std::string& kind) {
    c.ReferenceRaw<T>(kind, OnZombie<T>);
}

void RegisterShooters(eng::Console& c) {
    // The broadest attacker kind: it finds any component that is a Shooter, whatever its derived
    // type.
    AttackerReference<Shooter>(c, "shooters");
    // The first type is what the kind resolves to, the second is what an op may ask for. These
    // casts let a @shooters reference go to the ops of a derived shooter; a new Shooter subclass
    // with ops of its own needs a line here as well.
    c.CastReference<Shooter, SniperShot>("shooters");
    c.CastReference<Shooter, AimedShooter>("shooters");
    c.CastReference<Shooter, DoctorShooter>("shooters");
    c.CastReference<Shooter, RocketShooter>("shooters");
    c.CastReference<Shooter, FarmerShot>("shooters");
    // In the ops below Need runs in the condition, which is evaluated first, so the branches may
    // use s directly.
    c.Static("Shooter")
        .Field("randomBulletsAngle", &Shooter::randomBulletsAngle)
        .Field("bulletSpeed", &Shooter::bulletSpeed)
        .Field("minRandomRangeCoeff", &Shooter::minRandomRangeCoeff)
        .Field("maxRandomRangeCoeff", &Shooter::maxRandomRangeCoeff)
        .Field("maxDistanceIsRangeToTarget", &Shooter::maxDistanceIsRangeToTarget)
        .Field("followTarget", &Shooter::followTarget)
        .Field("followTargetSpeed", &Shooter::followTargetSpeed)
        .Field("needPlayShootAudio", &Shooter::needPlayShootAudio)
        .Field("shotterTag", &Shooter::shotterTag)
        .Op("playerBullet",
            [](Shooter* s) { return Need(s)->playerBullet ? Json(s->playerBullet.name()) : Json(nullptr); })
        .Op("firePoint",
            [](Shooter* s) {
                // Without a fire point the answer is [0, 0, 0], which looks the same as a muzzle
                // at the world origin.
                return V3(Need(s)->firePoint ? s->firePoint->transform().position() : eng::Vec3{});
            })
        .Op("gunFire", [](Shooter* s) { return Need(s)->gunFire ? s->gunFire->playCount() : 0; })
        .Op("fire", [](Shooter* s) { Need(s)->fire(); })
        .Op("StartScope", [](Shooter* s) { Need(s)->StartScope(); })
        .Op("ShotBullet", [](Shooter* s) { return Need(s)->ShotBullet() != nullptr; });

    // Narrower than @shooters: an enemy with a different shooter resolves to null here. The cast
    // on the next line goes the other way, so the general Shooter entries also accept a @snipers
    // reference.
    AttackerReference<SniperShot>(c, "snipers");
    c.CastReference<SniperShot, Shooter>("snipers");
    // Timing members are bound from SniperShot itself, not from AimedShooter, so these entries do
    // not apply to the aimed shooters registered further down.
    c.Static("SniperShot")
        .Field("layerMask", &SniperShot::layerMask)
        .Field("scopeTime", &SniperShot::scopeTime)
        .Field("shotAnimationDelay", &SniperShot::shotAnimationDelay)
        .Field("nextFire", &SniperShot::nextFire)
        .Op("laserVisible",
            [](SniperShot* s) { return Need(s)->laserLineRenderer && s->laserLineRenderer->enabled(); })
        .Op("laserEnd",
            [](SniperShot* s) {
                // Reads the second point of the line, index 1. Zeros stand for a missing line
                // renderer, so use laserVisible to learn whether there is a line to speak of.
                return V3(Need(s)->laserLineRenderer ? s->laserLineRenderer->points[1] : eng::Vec3{});
            })
        .Op("fire", [](SniperShot* s) { Need(s)->fire(); })
        .Op("StartScope", [](SniperShot* s) { Need(s)->StartScope(); });

    // Registers one AimedShooter subclass. The tag is there only for its type: callers pass a null
    // T*, T is recovered from it, and the pointer is never followed. Capturing the console by
    // reference is enough, because the helper is called only within this function.
    auto aimed = [&c](const std::string& cls, const std::string& kind, auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        AttackerReference<T>(c, kind);
        // Needed because the fields below are members of AimedShooter, not of T. A reference that
        // resolves to T has to be convertible to that base before they can be applied.
        c.CastReference<T, AimedShooter>(kind);
        // Opens the general Shooter entries, such as bulletSpeed, to the same reference.
        c.CastReference<T, Shooter>(kind);
        c.Static(cls)
            .Field("scopeTime", &AimedShooter::scopeTime)
            .Field("shotAnimationDelay", &AimedShooter::shotAnimationDelay)
            .Field("nextFire", &AimedShooter::nextFire)
            .Op("fire", [](T* s) { Need(s)->fire(); })
            .Op("StartScope", [](T* s) { Need(s)->StartScope(); });
    };
    // Here T becomes DoctorShooter, giving the kind @doctorShooters and the class name
    // DoctorShooter. The fire op calls the method directly and does not pass through
    // DoctorShooter::Update, so that function's isActive test is not applied on this path.
    aimed("DoctorShooter", "doctorShooters", static_cast<DoctorShooter*>(nullptr));
    aimed("RocketShooter", "rocketShooters", static_cast<RocketShooter*>(nullptr));
    // No kind of its own is made for this type; the cast registered above lets a @shooters
    // reference serve as the argument.
    c.Static("FarmerShot").Op("fire", [](FarmerShot* s) { Need(s)->fire(); });

    // The same tag technique for the FixedShooter family. These shooters get no timing fields, and
    // their fire returns a pointer, which the op reduces to whether anything came out.
    auto fixed = [&c](const std::string& cls, const std::string& kind, auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        AttackerReference<T>(c, kind);
        // Lets the reference stand in for its base, next to the ops below that ask for T itself.
        c.CastReference<T, FixedShooter>(kind);
        c.Static(cls)
            .Op("playerBullet",
                [](T* s) { return Need(s)->playerBullet ? Json(s->playerBullet.name()) : Json(nullptr); })
            .Op("fire", [](T* s) { return Need(s)->fire() != nullptr; });
    };
    // T is SheriffShot here; as above, the null pointer carries only the type.
    fixed("SheriffShot", "sheriffShots", static_cast<SheriffShot*>(nullptr));
    fixed("AutomatorShot", "automatorShots", static_cast<AutomatorShot*>(nullptr));
}

void RegisterSpecials(eng::Console& c) {
    // Resolved on the enemy like the other attackers, so the thrower of a bottle boss at
    // @bossJuks/0 is @grenadeThrowers/0, provided it sits on the same object.
    AttackerReference<GrenadeThrower>(c, "grenadeThrowers");
    c.Static("GrenadeThrower")
        .Field("throwFlyTime", &GrenadeThrower::throwFlyTime)
        .Field("randomThrowRadius", &GrenadeThrower::randomThrowRadius)
        .Field("distanceTimeDelimer", &GrenadeThrower::distanceTimeDelimer)
        .Field("power", &GrenadeThrower::power)
        .Op("grenadeTemplate",
            [](GrenadeThrower* g) {
                // Names the template that is thrown. The live copies in flight are a different
                // matter and are reached through @grenades.
                return Need(g)->grenadeTemplate ? Json(g->grenadeTemplate.name()) : Json(nullptr);
            })
        .Op("fire", [](GrenadeThrower* g) { return Need(g)->fire() != nullptr; })
        .Op("SetPower", [](GrenadeThrower* g, float p) { Need(g)->SetPower(p); });

    AttackerReference<FirethrowerAttack>(c, "firethrowers");
    // The two flames are tested in different ways: the jet is an effect that is playing or not,
    // the pilot flame an object that is switched on or off. Both ops answer false when their part
    // is not set.
    c.Static("FirethrowerAttack")
        .Op("flameJet", [](FirethrowerAttack* f) { return Need(f)->fire && f->fire->isPlaying(); })
        .Op("pilotFlame",
            [](FirethrowerAttack* f) { return Need(f)->fireSmall && f->fireSmall->activeSelf(); });

    c.ReferenceRaw<ZombieHealer>("healers", OnZombie<ZombieHealer>);
    // A healer is also a ZombieMeele, so the same enemy can be passed to these ops as @zombies/N
    // or @healers/N with the same N.
    c.CastReference<ZombieMeele, ZombieHealer>("zombies");
    // FindHealTarget returns a raw pointer, so it is wrapped in a Ref for NameOf. It runs the
    // component's search at that moment, while enemyToHeal shows the reference already stored; the
    // two can differ.
    c.Static("ZombieHealer")
        .Field("isHealing", &ZombieHealer::isHealing)
        .Field("healChanneling", &ZombieHealer::healChanneling)
        .Field("nextHealTick", &ZombieHealer::nextHealTick)
        .Field("nextHealCanAt", &ZombieHealer::nextHealCanAt)
        .Field("currentHealTick", &ZombieHealer::currentHealTick)
        .Field("healDistance", &ZombieHealer::healDistance)
        .Field("healAmountTick", &ZombieHealer::healAmountTick)
        .Field("healTimeTick", &ZombieHealer::healTimeTick)
        .Field("timeBetweenHeals", &ZombieHealer::timeBetweenHeals)
        .Field("maxHealTicks", &ZombieHealer::maxHealTicks)
        .Op("enemyToHeal", [](ZombieHealer* h) { return NameOf(Need(h)->enemyToHeal); })
        .Op("FindHealTarget",
            [](ZombieHealer* h) { return NameOf(eng::Ref<Enemy>(Need(h)->FindHealTarget())); })
        .Op("StartHeal", [](ZombieHealer* h) { Need(h)->StartHeal(); })
        .Op("StopHeal", [](ZombieHealer* h) { Need(h)->StopHeal(); });
}

void RegisterBosses(eng::Console& c) {
    c.ReferenceRaw<FatBossZM>("fatBosses", OnZombie<FatBossZM>);
    // Lets the hook ops accept the boss through its general @zombies reference.
    c.CastReference<ZombieMeele, FatBossZM>("zombies");
    // The hook's progress is spread over several members, and a Field touches just the one it
    // names. To begin or end a hook use the Hook and StopHook ops, which run the boss's own code,
    // rather than flipping isHooking by hand.
    c.Static("FatBossZM")
        .Field("hookCd", &FatBossZM::hookCd)
        .Field("hookSpeed", &FatBossZM::hookSpeed)
        .Field("hookMaxDistance", &FatBossZM::hookMaxDistance)
        .Field("nextHookTime", &FatBossZM::nextHookTime)
        .Field("isHooking", &FatBossZM::isHooking)
        .Field("flyedDistance", &FatBossZM::flyedDistance)
        .Field("hookIsReversing", &FatBossZM::hookIsReversing)
        .Field("startedHookAnimation", &FatBossZM::startedHookAnimation)
        .Field("isPlayerHookked", &FatBossZM::isPlayerHookked)
        .Op("currentHookPosition", [](FatBossZM* b) { return V3(Need(b)->currentHookPosition); })
        .Op("chainVisible", [](FatBossZM* b) { return Need(b)->chainLine && b->chainLine->enabled(); })
        .Op("Hook", [](FatBossZM* b) { Need(b)->Hook(); })
        .Op("StopHook", [](FatBossZM* b) { Need(b)->StopHook(); });

    // The boss shares the index of @zombies, and the cast below makes the two references
    // interchangeable for its ops.
    c.ReferenceRaw<BossJuk>("bossJuks", OnZombie<BossJuk>);
    c.CastReference<ZombieMeele, BossJuk>("zombies");
    // The attack rate is a pause in seconds, so a larger number means fewer bottles: 5 is one
    // every five seconds, 10 one every ten. DistanceShot is normally an animation event; the op
    // calls that handler directly.
    c.Static("BossJuk")
        .Field("distanceShotAttackRate", &BossJuk::distanceShotAttackRate)
        .Field("molotvaDamage", &BossJuk::molotvaDamage)
        .Field("nextDistanceShot", &BossJuk::nextDistanceShot)
        .Op("DistanceShot", [](BossJuk* b) { Need(b)->DistanceShot(); });

    AttackerReference<ZombieSpawner>(c, "zombieSpawners");
    // The fire op answers with the size of the list that fire returns, so 0 means the call
    // produced nothing. The wave limits here belong to this enemy and are separate from the fields
    // of the same names on MobsSpawnDirectorAssistant.
    c.Static("ZombieSpawner")
        .Field("minEnemiesPerWave", &ZombieSpawner::minEnemiesPerWave)
        .Field("maxEnemiesPerWave", &ZombieSpawner::maxEnemiesPerWave)
        .Field("shielderSpawnChance", &ZombieSpawner::shielderSpawnChance)
        .Field("distanceTimeDelimer", &ZombieSpawner::distanceTimeDelimer)
        .Op("enemiesToSpawn",
            [](ZombieSpawner* z) {
                // Keeps list order and repeats, so a template entered twice shows up twice.
                Json names = Json::array();
                for (auto& t : Need(z)->enemiesToSpawn) names.push_back(t.name());
                return names;
            })
        .Op("fire", [](ZombieSpawner* z) { return Need(z)->fire().size(); });

    // Shared by the singleton entry and the spawnPoints reader, so both look up the assistant in
    // the same way. The reader copies it, as it outlives this local.
    auto assistant = [] { return SceneSingleton<SoldierBossDirectorAssistant>(); };
    c.Singleton<SoldierBossDirectorAssistant>("SoldierBossDirectorAssistant", assistant)
        .Field("spawnTime", &SoldierBossDirectorAssistant::spawnTime)
        .Field("spawnFromStart", &SoldierBossDirectorAssistant::spawnFromStart)
        .Field("nextSpawnTime", &SoldierBossDirectorAssistant::nextSpawnTime)
        .Field("nextSpawnTimeDemising", &SoldierBossDirectorAssistant::nextSpawnTimeDemising)
        .Field("isSpawning", &SoldierBossDirectorAssistant::isSpawning)
        .ReadOnly("spawnPoints", [assistant] {
            // Stays an empty array when the scene has no assistant, so the caller can loop over
            // the answer without a null test.
            Json points = Json::array();
            if (auto* a = assistant())
                for (eng::Vec3 p : a->spawnPoints) points.push_back(V3(p));
            return points;
        });
}

void RegisterHazards(eng::Console& c) {
    // These lines add casts and no resolver: a reference of the kind @bullets, seen as a
    // PlayerBullet, may be handed to the ops and fields of the two derived bullets.
    c.CastReference<PlayerBullet, AcidBullet>("bullets");
    c.CastReference<PlayerBullet, RocketBullet>("bullets");
    // The zone settings here are members of the bullet. AcidZone has its own members of the same
    // names, so changing these does not write to a zone already lying on the ground.
    c.Static("AcidBullet")
        .Field("zoneKoeffRadius", &AcidBullet::zoneKoeffRadius)
        .Field("zoneDuration", &AcidBullet::zoneDuration)
        .Field("tickTime", &AcidBullet::tickTime);
    // The Explode op calls the method directly, without waiting for the rocket to hit something.
    c.Static("RocketBullet")
        .Field("explosionRadius", &RocketBullet::explosionRadius)
        .Op("Explode", [](RocketBullet* r) { Need(r)->Explode(); });

    // Grenades are not enemies, so they are counted by the scene search. The index can shift as
    // grenades appear and vanish; look it up again before each command instead of remembering it.
    c.ReferenceRaw<GrenadeBullet>("grenades", NthInScene<GrenadeBullet>);
    c.CastReference<GrenadeBullet, MoltovaBullet>("grenades");
    c.CastReference<GrenadeBullet, TntBullet>("grenades");
    c.CastReference<GrenadeBullet, SpawnerBullet>("grenades");
    // The count belongs to the class and needs no object, while the ops below it need one. The
    // markerVisible op tells whether the grenade holds a marker, which static_cast reduces from a
    // reference to a plain boolean.
    c.Static("GrenadeBullet")
        .ReadOnly("count", CountInScene<GrenadeBullet>)
        .Field("radius", &GrenadeBullet::radius)
        .Field("power", &GrenadeBullet::power)
        .Op("position", [](GrenadeBullet* g) { return V3(Need(g)->transform().position()); })
        .Op("landingPoint", [](GrenadeBullet* g) { return V3(Need(g)->landingPoint); })
        .Op("markerVisible", [](GrenadeBullet* g) { return static_cast<bool>(Need(g)->marker); })
        .Op("Explode", [](GrenadeBullet* g) { Need(g)->Explode(); })
        .Op("FloorAction", [](GrenadeBullet* g) { Need(g)->FloorAction(); });
    // Only the members added by this type are bound. The inherited radius and power are reached
    // through the GrenadeBullet entries with the same @grenades reference.
    c.Static("MoltovaBullet")
        .Field("zoneDuration", &MoltovaBullet::zoneDuration)
        .Field("tickTime", &MoltovaBullet::tickTime);
    // The detonationTime and detonateAt values are separate members, so writing one leaves the
    // other as it was.
    c.Static("TntBullet")
        .Field("detonationTime", &TntBullet::detonationTime)
        .Field("detonateAt", &TntBullet::detonateAt)
        .Field("isFllying", &TntBullet::isFllying);
    c.Static("SpawnerBullet").Op("enemyToSpawn", [](SpawnerBullet* b) {
        // Names the template the bullet carries, or null if none has been given to it.
        return Need(b)->enemyToSpawn ? Json(b->enemyToSpawn.name()) : Json(nullptr);
    });

    c.ReferenceRaw<AcidZone>("acidZones", NthInScene<AcidZone>);
    // The radius op repeats zoneCalculatedRadius, while pictureRadius is worked out from the
    // object's scale: with a scale of 2 and a defaultTemplateRadius of 1.5 it gives 3. Reading
    // both shows whether the drawn size agrees with the stored radius. The x scale alone is used,
    // which assumes a round picture.
    c.Static("AcidZone")
        .ReadOnly("count", CountInScene<AcidZone>)
        .Field("zoneKoeffRadius", &AcidZone::zoneKoeffRadius)
        .Field("zoneDuration", &AcidZone::zoneDuration)
        .Field("tickTime", &AcidZone::tickTime)
        .Field("tickDamage", &AcidZone::tickDamage)
        .Field("increasingSize", &AcidZone::increasingSize)
        .Field("increasingTime", &AcidZone::increasingTime)
        .Field("defaultTemplateRadius", &AcidZone::defaultTemplateRadius)
        .Field("zoneLifeTime", &AcidZone::zoneLifeTime)
        .Field("zoneCalculatedRadius", &AcidZone::zoneCalculatedRadius)
        .Field("toZoneRadius", &AcidZone::toZoneRadius)
        .Field("destroying", &AcidZone::destroying)
        .Op("position", [](AcidZone* z) { return V3(Need(z)->transform().position()); })
        .Op("radius", [](AcidZone* z) { return Need(z)->zoneCalculatedRadius; })
        .Op("pictureRadius",
            [](AcidZone* z) { return Need(z)->transform().localScale.x * z->defaultTemplateRadius; })
        .Op("Tick", [](AcidZone* z) { return Need(z)->Tick(); });

    c.Singleton<SmokeZone>("SmokeZone", SceneSingleton<SmokeZone>)
        .ReadOnly("flyers",
                  [] {
                      // One boolean per entry of flayerParticles, an empty slot counting as false,
                      // so positions match the list. The array is empty when there is no smoke
                      // zone.
                      Json on = Json::array();
                      if (auto* z = SceneSingleton<SmokeZone>())
                          for (auto& p : z->flayerParticles) on.push_back(p && p->isPlaying());
                      return on;
                  })
        .Op("StopFlyers", &SmokeZone::StopFlyers);
}

}  // namespace

// Call once per console. RegisterZombie stays first because it creates the @zombies kind, to which
// RegisterSpecials and RegisterBosses then add their casts. A new group needs its own call here,
// since nothing else in this namespace is visible from outside.
void RegisterEnemiesConsole(eng::Console& c) {
    RegisterZombie(c);
    RegisterShooters(c);
    RegisterSpecials(c);
    RegisterBosses(c);
    RegisterHazards(c);
    RegisterSpawning(c);
    RegisterFurniture(c);
}
