#include "enemies/EnemiesConsole.h"

#include "battle/CameraFollowPlayer.h"
#include "battle/Enemy.h"
#include "battle/FaceCamera_Late.h"
#include "battle/GateControllerSoviet.h"
#include "battle/HealthBarHandler.h"
#include "battle/KyHealthBar.h"
#include "battle/LevelEnvBase.h"
#include "battle/MobsSpawnDirectorAssistant.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "battle/Spawner.h"
#include "enemies/EnemyControl.h"
#include "enemies/MeleeAttacker.h"
#include "enemies/RandomizeEnemySkin.h"
#include "enemies/ZombieMeele.h"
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
    if (!obj) throw eng::ConsoleError("give the object as the first argument, like @zombies/0");
    return obj;
}

Json V3(eng::Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

template <class C>
Json NameOf(const eng::Ref<C>& r) {
    if constexpr (std::is_same_v<C, eng::GameObject>)
        return r ? Json(r->name) : Json(nullptr);
    else
        return r ? Json(r->gameObject().name) : Json(nullptr);
}

eng::Scene* CurrentScene() {
    eng::Engine* e = eng::Engine::TryGet();
    return e ? &e->scene() : nullptr;
}

// The N-th registered enemy's object, or the N-th zombie of the scene when there is no director.
eng::GameObject* ZombieObject(int i) {
    if (i < 0) return nullptr;
    if (SceneDirector* dir = SceneDirector::Instance.Get()) {
        const EnemyList& list = *dir->enemiesList;
        if (static_cast<size_t>(i) >= list.size() || !list[static_cast<size_t>(i)]) return nullptr;
        return &list[static_cast<size_t>(i)]->gameObject();
    }
    eng::Scene* s = CurrentScene();
    if (!s) return nullptr;
    auto all = s->FindObjectsOfType<ZombieMeele>();
    return static_cast<size_t>(i) < all.size() ? &all[static_cast<size_t>(i)]->gameObject() : nullptr;
}

template <class T>
T* OnZombie(int i) {
    eng::GameObject* go = ZombieObject(i);
    return go ? go->GetComponent<T>() : nullptr;
}

template <class T>
T* NthInScene(int i) {
    eng::Scene* s = CurrentScene();
    if (!s || i < 0) return nullptr;
    auto all = s->FindObjectsOfType<T>(true);
    return static_cast<size_t>(i) < all.size() ? all[static_cast<size_t>(i)] : nullptr;
}

template <class T>
T* SceneSingleton() {
    eng::Scene* s = CurrentScene();
    return s ? s->FindObjectOfType<T>(true) : nullptr;
}

void RegisterZombie(eng::Console& c) {
    c.ReferenceRaw<ZombieMeele>("zombies", OnZombie<ZombieMeele>);
    auto& k = c.Static("ZombieMeele");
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

    c.ReferenceRaw<EnemyControl>("enemyControls", OnZombie<EnemyControl>);
    c.Static("EnemyControl")
        .Op("knockVelocity", [](EnemyControl* e) { return V3(Need(e)->knockVelocity); })
        .Op("KnockBack", [](EnemyControl* e, std::vector<float> kv) {
            if (kv.size() != 3) throw eng::ConsoleError("a velocity is [x, y, z]");
            Need(e)->KnockBack({kv[0], kv[1], kv[2]});
        });

    c.ReferenceRaw<MeleeAttacker>("meleeAttackers", OnZombie<MeleeAttacker>);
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
    auto shown = [](const std::vector<eng::Ref<eng::GameObject>>& list) {
        Json names = Json::array();
        for (auto& g : list)
            if (g && g->activeSelf()) names.push_back(g->name);
        return names;
    };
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
                             SceneDirector* dir = SceneDirector::Instance.Get();
                             return dir && dir->spawner ? dir->spawner.Get() : SceneSingleton<Spawner>();
                         })
        .ReadOnly("portalObject",
                  [] {
                      auto* s = SceneSingleton<Spawner>();
                      return s && s->portalObject ? Json(s->portalObject.name()) : Json(nullptr);
                  })
        .ReadOnly("stompDust",
                  [] {
                      auto* s = SceneSingleton<Spawner>();
                      return s && s->stompDust ? Json(s->stompDust.name()) : Json(nullptr);
                  })
        .ReadOnly("spawnsInFlight",
                  [] {
                      auto* s = SceneSingleton<Spawner>();
                      return s ? s->spawnsInFlight() : 0;
                  })
        .Op("Spawn", [](const std::string& kindTemplate, std::vector<float> pos) {
            auto* s = SceneSingleton<Spawner>();
            auto* waves = SceneSingleton<MobsSpawnDirectorAssistant>();
            if (!s) throw eng::ConsoleError("no Spawner in this scene");
            if (pos.size() != 3) throw eng::ConsoleError("a position is [x, y, z]");
            // The wave director's templates are the ones a level can spawn; name one of them.
            if (waves)
                for (const eng::Template& t : waves->enemiesToSpawn)
                    if (t.name() == kindTemplate) return s->Spawn(t, {pos[0], pos[1], pos[2]});
            throw eng::ConsoleError("no spawnable template '" + kindTemplate + "' in this level");
        });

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
                      Json names = Json::array();
                      if (auto* w = SceneSingleton<MobsSpawnDirectorAssistant>())
                          for (auto& t : w->enemiesToSpawn) names.push_back(t.name());
                      return names;
                  })
        .ReadOnly("levelEnvBase",
                  [] {
                      auto* w = SceneSingleton<MobsSpawnDirectorAssistant>();
                      return w ? NameOf(w->levelEnvBase) : Json(nullptr);
                  })
        .ReadOnly("_spawner",
                  [] {
                      auto* w = SceneSingleton<MobsSpawnDirectorAssistant>();
                      return w ? NameOf(w->_spawner) : Json(nullptr);
                  })
        .Op("SpawnNext", &MobsSpawnDirectorAssistant::SpawnNext);

    c.Singleton<LevelEnvBase>("LevelEnvBase", SceneSingleton<LevelEnvBase>)
        .ReadOnly("lvlDoorSpawnPoints", [] {
            Json points = Json::array();
            if (auto* l = SceneSingleton<LevelEnvBase>())
                for (eng::Vec3 p : l->lvlDoorSpawnPoints) points.push_back(V3(p));
            return points;
        });
}

void RegisterFurniture(eng::Console& c) {
    auto gate = [] { return SceneSingleton<GateControllerSoviet>(); };
    c.Singleton<GateControllerSoviet>("GateControllerSoviet", gate)
        .Field("opened", &GateControllerSoviet::opened)
        .Field("openAnimationPlaying", &GateControllerSoviet::openAnimationPlaying)
        .ReadOnly("leftDoorYaw",
                  [gate] {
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
                      Json on = Json::array();
                      if (gate())
                          for (auto& l : gate()->doorLights) on.push_back(l && l->isPlaying());
                      return on;
                  })
        .Op("OpenGate", &GateControllerSoviet::OpenGate)
        .Op("EndOpenAnim", &GateControllerSoviet::EndOpenAnim);
    c.Singleton<GateController>("GateController", [] {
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
                      auto* cf = cam();
                      auto* camera = cf ? cf->GetComponent<eng::Camera>() : nullptr;
                      return camera ? camera->fieldOfView : 0.f;
                  })
        .ReadOnly("position", [cam] { return cam() ? V3(cam()->transform().position()) : Json(nullptr); })
        .Op("FitFieldOfView", &CameraFollowPlayer::FitFieldOfView);

    c.ReferenceRaw<KyHealthBar>("healthBars", NthInScene<KyHealthBar>);
    c.Static("KyHealthBar")
        .Op("slider",
            [](KyHealthBar* b) { return Need(b)->slider ? Json(Need(b)->slider->value()) : Json(nullptr); })
        .Op("filler",
            [](KyHealthBar* b) {
                if (!Need(b)->filler) return Json(nullptr);
                eng::Color col = Need(b)->filler->color;
                return Json::array({col.r, col.g, col.b, col.a});
            })
        .Op("visible", [](KyHealthBar* b) { return Need(b)->gameObject().activeInHierarchy(); })
        .Op("setMaxHealth", [](KyHealthBar* b, int h) { Need(b)->setMaxHealth(h); })
        .Op("setHealth", [](KyHealthBar* b, int h) { Need(b)->setHealth(h); })
        .Op("hideHealthBar", [](KyHealthBar* b) { Need(b)->hideHealthBar(); });

    c.ReferenceRaw<HealthBarHandler>("barHandlers", NthInScene<HealthBarHandler>);
    c.Static("HealthBarHandler")
        .Op("SetHealthBarValue", [](HealthBarHandler* h, float v) { Need(h)->SetHealthBarValue(v); })
        .Op("GetHealthBarValue", [](HealthBarHandler* h) { return Need(h)->GetHealthBarValue(); })
        .Op("SetHealthBarColor", [](HealthBarHandler* h, std::vector<float> c) {
            if (c.size() != 4) throw eng::ConsoleError("a colour is [r, g, b, a] in 0..1");
            Need(h)->SetHealthBarColor({c[0], c[1], c[2], c[3]});
        });

    c.ReferenceRaw<FaceCamera_Late>("faceCameras", NthInScene<FaceCamera_Late>);
    c.Static("FaceCamera_Late")
        .Field("reverseFace", &FaceCamera_Late::reverseFace)
        .Op("axis", [](FaceCamera_Late* f) { return static_cast<int>(Need(f)->axis); })
        .Op("referenceCamera", [](FaceCamera_Late* f) { return NameOf(Need(f)->referenceCamera); })
        .Op("GetAxis", [](int axis) {
            if (axis < 0 || axis > 5) throw eng::ConsoleError("an axis is 0 (up) to 5 (back)");
            return V3(FaceCamera_Late::GetAxis(static_cast<FaceCamera_Late::Axis>(axis)));
        });
}

}  // namespace

void RegisterEnemiesConsole(eng::Console& c) {
    RegisterZombie(c);
    RegisterSpawning(c);
    RegisterFurniture(c);
}
