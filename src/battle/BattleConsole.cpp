/*
 * Ties the running battle to the developer console: it registers fields, readers and callable
 * operations for the director, the hero, enemies, bullets and the small objects that a fight
 * leaves in the scene. The director and the hero are looked up as singletons, while the other
 * types are picked by a numeric index. Lookups go through Director(), Hero() or Live(), which
 * fetch raw pointers anew on every call and keep none. Objects that cannot be handed out as plain
 * values are turned into JSON by the helpers at the top, which give JSON null for an absent
 * object.
 */
#include "battle/BattleConsole.h"

#include "battle/BattleHud.h"
#include "battle/BulletSmoothness.h"
#include "battle/DropBoxDrop.h"
#include "battle/DropTextCanvas.h"
#include "battle/Enemy.h"
#include "battle/GateController.h"
#include "battle/KDmgSc.h"
#include "battle/MedkitDrop.h"
#include "battle/PlayerBullet.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "battle/Spawner.h"
#include "data/LevelStats.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// Null while no director is registered in SceneDirector::Instance, so the readers below test the
// result before using it. Fetch it again for each use and do not store it, because the instance
// can change between two commands.
SceneDirector* Director() {
    return SceneDirector::Instance.Get();
}
// Finds the hero through the director and not by a scene scan, so null has two causes: there is no
// director, or its playerControls reference is empty. A PlayerControls in the scene that the
// director does not refer to stays invisible to the console.
PlayerControls* Hero() {
    SceneDirector* d = Director();
    return d ? d->playerControls.Get() : nullptr;
}

// Gives a three-number array in the order x, y, z, or JSON null for a null component. Because of
// that null case, callers can pass Hero() or a looked-up bullet straight in without a test of
// their own.
eng::Json Position(const eng::Component* c) {
    if (!c) return nullptr;
    const eng::Vec3 p = c->transform().position();
    return eng::Json::array({p.x, p.y, p.z});
}

// Like Position, but for a Vec3 field chosen by pointer to member. C is deduced from both
// arguments and the two must agree, so the field has to be declared in C itself: for an inherited
// field, &Derived::field has the base class type and the call would not compile without a cast.
template <class C>
eng::Json Point(const C* c, eng::Vec3 C::*member) {
    if (!c) return nullptr;
    const eng::Vec3 p = c->*member;
    return eng::Json::array({p.x, p.y, p.z});
}

// Shows a reference as the name of its game object, since a pointer would mean nothing to someone
// reading console output. An empty reference becomes JSON null, which stays distinct from an
// object whose name is an empty string.
template <class T>
eng::Json Name(const eng::Ref<T>& r) {
    if (!r) return nullptr;
    // A GameObject carries the name itself, while a component must go through its gameObject().
    // The choice is made at compile time, so the branch not taken is never instantiated for T. The
    // match is exact: a type derived from GameObject would take the second branch.
    if constexpr (std::is_same_v<T, eng::GameObject>)
        return r->name;
    else
        return r->gameObject().name;
}

// Empty entries are written as null and not skipped, so that a position in this array equals the
// index that the "enemies" reference accepts. For a list holding A, an empty reference and B, the
// output is A, null, B, and index 2 selects B; skipping the gap would show B at 1. For the same
// reason the array length can exceed the number of enemies still present. Without a director the
// result is an empty array, not null.
eng::Json EnemiesJson() {
    eng::Json a = eng::Json::array();
    if (SceneDirector* d = Director())
        for (const eng::Ref<Enemy>& e : *d->enemiesList)
            a.push_back(e ? eng::Json{{"name", e->gameObject().name},
                                      {"health", e->health},
                                      {"position", Position(e.Get())}}
                          : eng::Json(nullptr));
    return a;
}

// Scans the current scene for T on each call, and yields an empty vector when no engine exists.
// The vector holds non-owning pointers, so use them at once. An index into it is good only until
// an object of that type is created or destroyed, after which the same number may select another
// object.
template <class T>
std::vector<T*> Live() {
    eng::Engine* e = eng::Engine::TryGet();
    return e ? e->scene().FindObjectsOfType<T>() : std::vector<T*>{};
}

// Plain values are registered by pointer to member, while references to other objects go through
// Name() and are shown as names. playerControls, spawner and gateController appear twice, once as
// a name reader and once as a Link, so a rename has to cover both. lastReport is read through the
// class and needs no live director.
void RegisterDirector(eng::Console& c) {
    // The lambda captures nothing and asks Director() whenever it runs, so a director that appears
    // or is replaced after registration is picked up. Passing a pointer fetched here would tie the
    // commands to whatever existed at registration.
    auto& k = c.Singleton<SceneDirector>("SceneDirector", [] { return Director(); });
    k.Field("playMode", &SceneDirector::playMode)
        .Field("livesLeft", &SceneDirector::livesLeft)
        .Field("crossSceneHealth", &SceneDirector::crossSceneHealth)
        .Field("goldReceived", &SceneDirector::goldReceived)
        .Field("itemsReceived", &SceneDirector::itemsReceived)
        .Field("partsReceived", &SceneDirector::partsReceived)
        .Field("levelFromCampaignContinue", &SceneDirector::levelFromCampaignContinue)
        .Field("currentAdventuresLvlsList", &SceneDirector::currentAdventuresLvlsList)
        .Field("currentAdventuresLvlProgress", &SceneDirector::currentAdventuresLvlProgress)
        .Field("currentAdventuresTimePlayed", &SceneDirector::currentAdventuresTimePlayed)
        .Field("currentAdventuresLvlDifficult", &SceneDirector::currentAdventuresLvlDifficult)
        .Field("sceneWeapon", &SceneDirector::sceneWeapon)
        .Field("canShowPromo", &SceneDirector::canShowPromo)
        .ReadOnly("lastReport", [] { return SceneDirector::lastReport; })
        .Field("currentLevel", &SceneDirector::currentLevel)
        .Field("sceneStatsArray", &SceneDirector::sceneStatsArray)
        .Field("lvlNum", &SceneDirector::lvlNum)
        .Field("isMonsterAgred", &SceneDirector::isMonsterAgred)
        .Field("levelFinished", &SceneDirector::levelFinished)
        .Field("isGateOpened", &SceneDirector::isGateOpened)
        .Field("chapterFinished", &SceneDirector::chapterFinished)
        .Field("currentMobKillSpeedCoeff", &SceneDirector::currentMobKillSpeedCoeff)
        .Field("currentHealthSpeedCoeff", &SceneDirector::currentHealthSpeedCoeff)
        .Field("prepend1ndOneShotKillHealthCoeff", &SceneDirector::prepend1ndOneShotKillHealthCoeff)
        .Field("adventureTimerActive", &SceneDirector::adventureTimerActive)
        .Field("updateSavedHpPerTime", &SceneDirector::updateSavedHpPerTime)
        .Field("nextSaveHpTime", &SceneDirector::nextSaveHpTime)
        .Field("nextScreenCanAt", &SceneDirector::nextScreenCanAt)
        .ReadOnly("currentBlack",
                  [] { return Director() ? Name(Director()->currentBlack) : eng::Json(nullptr); })
        .ReadOnly("gateController",
                  [] { return Director() ? Name(Director()->gateController) : eng::Json(nullptr); })
        .ReadOnly("playerControls",
                  [] { return Director() ? Name(Director()->playerControls) : eng::Json(nullptr); })
        .ReadOnly("spawner", [] { return Director() ? Name(Director()->spawner) : eng::Json(nullptr); })
        .ReadOnly("dieMenuCanvas",
                  [] { return Director() ? Name(Director()->dieMenuCanvas) : eng::Json(nullptr); })
        .ReadOnly("enemiesList", [] { return EnemiesJson(); })
        .Field("aliveEnemiesCount", &SceneDirector::aliveEnemiesCount)
        .Field("aliveEnemiesCountCache", &SceneDirector::aliveEnemiesCountCache)
        .Field("levelGoldToReceive", &SceneDirector::levelGoldToReceive)
        .Field("currentGoldReceiveMax", &SceneDirector::currentGoldReceiveMax)
        .Field("currentGoldReceivedMobNum", &SceneDirector::currentGoldReceivedMobNum)
        .Field("currentLevelGoldSingleMobValue", &SceneDirector::currentLevelGoldSingleMobValue)
        .Field("singleMobDropItemChance", &SceneDirector::singleMobDropItemChance)
        .Field("singleMobDropPartsChance", &SceneDirector::singleMobDropPartsChance)
        .Field("healthKitSpawned", &SceneDirector::healthKitSpawned)
        .Field("killsCount", &SceneDirector::killsCount)
        .Field("deadPopupActive", &SceneDirector::deadPopupActive)
        .Field("nowShowingAds", &SceneDirector::nowShowingAds)
        .Field("canSaveNotCompletedCampaign", &SceneDirector::canSaveNotCompletedCampaign)
        .Link("playerControls", &SceneDirector::playerControls)
        .Link("spawner", &SceneDirector::spawner)
        .Link("gateController", &SceneDirector::gateController);
    // Chapter indices of the campaign: the game passes no others.
    const double lastChapter = static_cast<double>(LevelStats::dict().size()) - 1;
    // Within follows the Op whose argument it limits, so keep each pair together when inserting
    // operations. The limit is worked out once, at registration: with 5 entries in
    // LevelStats::dict() the accepted range is 0 to 4. The size is converted to double before 1 is
    // subtracted, so an empty table gives -1, and hence an empty range, where unsigned arithmetic
    // would wrap to a huge number.
    k.Op("PlayCampaign", &SceneDirector::PlayCampaign)
        .Within(0, 0, lastChapter)
        .Op("PlayAdventures", &SceneDirector::PlayAdventures)
        .Op("ContinueCampaign", &SceneDirector::ContinueCampaign)
        .Op("ResetStatic", &SceneDirector::ResetStatic)
        .Op("GetPlayMode", &SceneDirector::GetPlayMode)
        .Op("CampaignSceneFor", &SceneDirector::CampaignSceneFor)
        .Within(0, 0, lastChapter)
        .Op("GetSceneWeapon", &SceneDirector::GetSceneWeapon)
        .Op("PlayNextLevel", &SceneDirector::PlayNextLevel)
        .Op("PlayerEnteredGate", &SceneDirector::PlayerEnteredGate)
        .Op("SkipLevel", &SceneDirector::SkipLevel)
        .Op("SkipLvlAdsTry", &SceneDirector::SkipLvlAdsTry)
        .Op("SkipLvlAdsWatched", &SceneDirector::SkipLvlAdsWatched)
        .Op("RestartLevel", &SceneDirector::RestartLevel)
        .Op("RestartChapter", &SceneDirector::RestartChapter)
        .Op("LoadLevel1", &SceneDirector::LoadLevel1)
        .Op("DeadPopupRestartChapter", &SceneDirector::DeadPopupRestartChapter)
        .Op("GoMainMenu", &SceneDirector::GoMainMenu)
        .Op("GoGoAgro", &SceneDirector::GoGoAgro)
        .Op("BeginAgro", &SceneDirector::BeginAgro)
        .Op("IsMonstersAgred", &SceneDirector::IsMonstersAgred)
        .Op("PauseGame", &SceneDirector::PauseGame)
        .Op("UnPauseControls", &SceneDirector::UnPauseControls)
        .Op("ActivateAdventuresTimer", &SceneDirector::ActivateAdventuresTimer)
        .Op("InactivateAdventuresTimer", &SceneDirector::InactivateAdventuresTimer)
        .Op("GetSceneNameArr", &SceneDirector::GetSceneNameArr)
        .Op("IsLevelFinished", &SceneDirector::IsLevelFinished)
        .Op("CurrentMobKillSpeedCoeff", &SceneDirector::CurrentMobKillSpeedCoeff)
        .Op("CurrentHealthSpeedCoeff", &SceneDirector::CurrentHealthSpeedCoeff)
        .Op("AddSpawnedEnemy", &SceneDirector::AddSpawnedEnemy)
        .Op("GetAliveEnemiesCount", &SceneDirector::GetAliveEnemiesCount)
        .Op("GetAliveEnemiesCountCache", &SceneDirector::GetAliveEnemiesCountCache)
        .Op("GetZmFriendsByGroupId",
            [](int id) {
                // Wrapped in a lambda because the director returns enemy references, which are
                // turned into names here. Empty references keep their place as null. An empty
                // array may mean that the director is absent as well as that it returned no
                // enemies.
                eng::Json a = eng::Json::array();
                if (SceneDirector* d = Director())
                    for (const eng::Ref<Enemy>& e : d->GetZmFriendsByGroupId(id))
                        a.push_back(e ? eng::Json(e->gameObject().name) : eng::Json(nullptr));
                return a;
            })
        .Op("EnemyDead", &SceneDirector::EnemyDead)
        .Op("GetLevelGoldToReceive", &SceneDirector::GetLevelGoldToReceive)
        .Op("GetCalculatedLevelGoldToReceive", &SceneDirector::GetCalculatedLevelGoldToReceive)
        .Op("SpawnHealKit",
            [](float x, float z, int hp) {
                // The caller gives only x and z; y is fixed at 0, so the third argument is hit
                // points and not a height. Arguments 3, -2, 50 ask for a kit of 50 at (3, 0, -2).
                // Both coordinates pass through Coordinate before the director is looked up, so
                // that step runs even when there is no director and nothing is spawned.
                const eng::Vec3 at{eng::Console::Coordinate(x, "x"), 0, eng::Console::Coordinate(z, "z")};
                if (SceneDirector* d = Director()) d->SpawnHealKit(at, hp);
            })
        .Op("AddHealthKit", &SceneDirector::AddHealthKit)
        .Op("PlayerDead", &SceneDirector::PlayerDead)
        .Op("EndNotFinishedGame", &SceneDirector::EndNotFinishedGame)
        .Op("TryResurrect", &SceneDirector::TryResurrect)
        .Op("UseLiveAndRevive", &SceneDirector::UseLiveAndRevive)
        .Op("ResurrectAction", &SceneDirector::ResurrectAction)
        .Op("PlayerNotResurrected", &SceneDirector::PlayerNotResurrected)
        .Op("GetLivesCount", &SceneDirector::GetLivesCount)
        .Op("SaveNotCompletedCampaign", &SceneDirector::SaveNotCompletedCampaign)
        .Op("DisableNotFinishedCampaignSave", &SceneDirector::DisableNotFinishedCampaignSave)
        .Op("onNonSkippableVideoClosed", &SceneDirector::onNonSkippableVideoClosed)
        .Op("onNonSkippableVideoShowFailed", &SceneDirector::onNonSkippableVideoShowFailed)
        .Op("RequsetReviews", &SceneDirector::RequsetReviews)
        .Op("ShowGameResultsPopup", &SceneDirector::ShowGameResultsPopup)
        .Op("StartFortuneWheel", &SceneDirector::StartFortuneWheel)
        .Op("ShowDeadPopup", &SceneDirector::ShowDeadPopup);
}

// Follows the same pattern as RegisterDirector, with Hero() as the lookup. Enemy references are
// reduced to something readable: closestEnemy to a name and allEnemies to a count.
void RegisterHero(eng::Console& c) {
    auto& k = c.Singleton<PlayerControls>("PlayerControls", [] { return Hero(); });
    k.Field("maxHealth", &PlayerControls::maxHealth)
        .Field("health", &PlayerControls::health)
        .Field("startLevelHealth", &PlayerControls::startLevelHealth)
        .Field("moveSpeed", &PlayerControls::moveSpeed)
        .Field("knockBackDistance", &PlayerControls::knockBackDistance)
        .Field("fireRate", &PlayerControls::fireRate)
        .Field("shootMaxDistance", &PlayerControls::shootMaxDistance)
        .Field("bulletDamage", &PlayerControls::bulletDamage)
        .Field("bulletSpeed", &PlayerControls::bulletSpeed)
        .Field("bulletRandomAngleMax", &PlayerControls::bulletRandomAngleMax)
        .Field("bulletCritChanse", &PlayerControls::bulletCritChanse)
        .Field("bulletCritDamage", &PlayerControls::bulletCritDamage)
        .Field("burstNextBulletDelay", &PlayerControls::burstNextBulletDelay)
        .Field("burstCountBullets", &PlayerControls::burstCountBullets)
        .Field("weaponRandomizeDamagePercent", &PlayerControls::weaponRandomizeDamagePercent)
        .Field("bulletRandomDamage", &PlayerControls::bulletRandomDamage)
        .Field("breakingThroughPercent", &PlayerControls::breakingThroughPercent)
        .Field("scopeSnipeShotTime", &PlayerControls::scopeSnipeShotTime)
        .Field("armor", &PlayerControls::armor)
        .Field("dodge", &PlayerControls::dodge)
        .Field("aoeResist", &PlayerControls::aoeResist)
        .Field("startHealWhenHpIsBelow", &PlayerControls::startHealWhenHpIsBelow)
        .Field("nextHealCanAt", &PlayerControls::nextHealCanAt)
        .Field("currentHealTick", &PlayerControls::currentHealTick)
        .Field("nextHealTick", &PlayerControls::nextHealTick)
        .Field("healTickHealAmount", &PlayerControls::healTickHealAmount)
        .ReadOnly("closestEnemy", [] { return Hero() ? Name(Hero()->closestEnemy) : eng::Json(nullptr); })
        .ReadOnly("allEnemies",
                  [] {
                      // Null and 0 mean different things here: null says that there is no hero or
                      // that the hero has no list, and 0 says that the list exists but is empty.
                      // The hero is looked up once, so the test and the read use the same pointer.
                      PlayerControls* h = Hero();
                      return h && h->allEnemies ? eng::Json(h->allEnemies->size()) : eng::Json(nullptr);
                  })
        .Field("canShotStart", &PlayerControls::canShotStart)
        .Field("canMove", &PlayerControls::canMove)
        .Field("hitAble", &PlayerControls::hitAble)
        .Field("joystickActive", &PlayerControls::joystickActive)
        .Field("moving", &PlayerControls::moving)
        .Field("nextFire", &PlayerControls::nextFire)
        .Field("lastFireTime", &PlayerControls::lastFireTime)
        .Field("lastFireTimeWithFireRate", &PlayerControls::lastFireTimeWithFireRate)
        .Field("currentBurstBullet", &PlayerControls::currentBurstBullet)
        .Field("bulletStarts", &PlayerControls::bulletStarts)
        .Field("isScoping", &PlayerControls::isScoping)
        .Field("scopeLineLengthSqr", &PlayerControls::scopeLineLengthSqr)
        .Field("shotsCount", &PlayerControls::shotsCount)
        .Field("preventStarterDeathInThisLvl", &PlayerControls::preventStarterDeathInThisLvl)
        .Field("preventStarterDeathTimes", &PlayerControls::preventStarterDeathTimes)
        .ReadOnly("position", [] { return Position(Hero()); });
    // Continues on the same k, so these operations join the fields above under "PlayerControls".
    // Each is given as a bare method address, which compiles only while the name has a single
    // overload; adding a second hit, for example, would need a cast or a lambda here.
    k.Op("hit", &PlayerControls::hit)
        .Op("heal", &PlayerControls::heal)
        .Op("UseHealKit", &PlayerControls::UseHealKit)
        .Op("Shot", &PlayerControls::Shot)
        .Op("ResetBurst", &PlayerControls::ResetBurst)
        .Op("EnableScopeLine", &PlayerControls::EnableScopeLine)
        .Op("Resurrect", &PlayerControls::Resurrect)
        .Op("HideShield", &PlayerControls::HideShield)
        .Op("CanShot", &PlayerControls::CanShot)
        .Op("DisableMoving", &PlayerControls::DisableMoving)
        .Op("EnableMoving", &PlayerControls::EnableMoving)
        .Op("EnableGodMode", &PlayerControls::EnableGodMode)
        .Op("ResetEnemiesList", &PlayerControls::ResetEnemiesList)
        .Op("isAlive", &PlayerControls::isAlive)
        .Op("GetCurrentHealth", &PlayerControls::GetCurrentHealth)
        .Op("SetPlayerStartHealth", &PlayerControls::SetPlayerStartHealth)
        .Op("GetShotType", &PlayerControls::GetShotType)
        .Op("fire", &PlayerControls::fire);
}

// Enemies are selected from the director's enemiesList and not by a scene scan, unlike the other
// indexed types. The index therefore agrees with the order that the director's "enemiesList"
// reader prints.
void RegisterEnemy(eng::Console& c) {
    c.ReferenceRaw<Enemy>("enemies", [](int i) -> Enemy* {
        SceneDirector* d = Director();
        // The negative test has to come before the cast to size_t below, where -1 would become a
        // huge index. With 3 entries, 0 to 2 are accepted, and -1 or 3 gives null.
        if (!d || i < 0 || i >= static_cast<int>(d->enemiesList->size())) return nullptr;
        return (*d->enemiesList)[static_cast<size_t>(i)].Get();
    });
    // These members belong to one particular enemy, so a command needs an instance, which the
    // "enemies" reference supplies from an index.
    c.Static("Enemy")
        .Field("maxHealth", &Enemy::maxHealth)
        .Field("health", &Enemy::health)
        .Field("zombieHitAudioSourceStartPitch", &Enemy::zombieHitAudioSourceStartPitch)
        .Field("needPlayZombieHit", &Enemy::needPlayZombieHit)
        .Field("needPlayZombieHeal", &Enemy::needPlayZombieHeal)
        .Field("knockBackAble", &Enemy::knockBackAble)
        .Op("hit", &Enemy::hit)
        .Op("Heal", &Enemy::Heal)
        .Op("isAlive", &Enemy::isAlive)
        .Op("IsHitable", &Enemy::IsHitable)
        .Op("showSelected", &Enemy::showSelected)
        .Op("hideSelected", &Enemy::hideSelected)
        .Op("ScaledHealth", &Enemy::ScaledHealth);
}

void RegisterBullet(eng::Console& c) {
    // The index refers to a fresh scan, so a bullet that is destroyed between two commands can
    // shift the numbers. With 2 bullets alive, 0 and 1 are accepted and every other value gives
    // null; with none, every value does.
    c.ReferenceRaw<PlayerBullet>("bullets", [](int i) -> PlayerBullet* {
        auto all = Live<PlayerBullet>();
        return i >= 0 && i < static_cast<int>(all.size()) ? all[static_cast<size_t>(i)] : nullptr;
    });
    // "count" repeats the scan that "bullets" uses, so the usable indices run from 0 to count - 1
    // as long as no bullet comes or goes. targetPos, startPosition and position are operations and
    // not readers because they need to be told which bullet to read, while the reader lambdas here
    // take no argument. Point and Position turn a null bullet into JSON null.
    c.Static("PlayerBullet")
        .ReadOnly("count", [] { return Live<PlayerBullet>().size(); })
        .Field("damage", &PlayerBullet::damage)
        .Field("isCrit", &PlayerBullet::isCrit)
        .Field("speed", &PlayerBullet::speed)
        .Field("shooterTag", &PlayerBullet::shooterTag)
        .Field("knockBackDistance", &PlayerBullet::knockBackDistance)
        .Field("randomizeMaxAngle", &PlayerBullet::randomizeMaxAngle)
        .Field("randomizeZDirection", &PlayerBullet::randomizeZDirection)
        .Field("maxDistance", &PlayerBullet::maxDistance)
        .Field("breakingThroughPercent", &PlayerBullet::breakingThroughPercent)
        .Field("manyHits", &PlayerBullet::manyHits)
        .Field("followTarget", &PlayerBullet::followTarget)
        .Field("followTargetSpeed", &PlayerBullet::followTargetSpeed)
        .Field("fixedRotationX", &PlayerBullet::fixedRotationX)
        .Field("flyedDistance", &PlayerBullet::flyedDistance)
        .Field("falling", &PlayerBullet::falling)
        .Field("used", &PlayerBullet::used)
        .Field("affectedEnemies", &PlayerBullet::affectedEnemies)
        .Op("targetPos", [](PlayerBullet* b) { return Point(b, &PlayerBullet::targetPos); })
        .Op("startPosition", [](PlayerBullet* b) { return Point(b, &PlayerBullet::startPosition); })
        .Op("position", [](PlayerBullet* b) { return Position(b); })
        .Op("FloorContactAction", &PlayerBullet::FloorContactAction)
        .Op("MakeDestroyNoise", &PlayerBullet::MakeDestroyNoise)
        .Op("SplitDamage", &PlayerBullet::SplitDamage);
}

// Besides the two kinds of drop, this registers KDmgSc, DropTextCanvas and BulletSmoothness. Each
// type gets two parts: an index lookup under a short plural or collective name, and a group under
// the class name. A new type needs both before its instances can be picked and used.
void RegisterPickups(eng::Console& c) {
    // The vector dies when the lambda returns, but the pointer stays usable because the vector
    // never owned the object.
    c.ReferenceRaw<DropBoxDrop>("drops", [](int i) -> DropBoxDrop* {
        auto all = Live<DropBoxDrop>();
        return i >= 0 && i < static_cast<int>(all.size()) ? all[static_cast<size_t>(i)] : nullptr;
    });
    c.ReferenceRaw<MedkitDrop>("medkits", [](int i) -> MedkitDrop* {
        auto all = Live<MedkitDrop>();
        return i >= 0 && i < static_cast<int>(all.size()) ? all[static_cast<size_t>(i)] : nullptr;
    });
    c.Static("DropBoxDrop")
        .ReadOnly("count", [] { return Live<DropBoxDrop>().size(); })
        .Field("type", &DropBoxDrop::type)
        .Field("colorGrade", &DropBoxDrop::colorGrade)
        .Field("itemName", &DropBoxDrop::itemName)
        .Field("itemsCount", &DropBoxDrop::itemsCount)
        .Field("isFalled", &DropBoxDrop::isFalled)
        .Op("LabelText", &DropBoxDrop::LabelText)
        .Op("GoUpAndDissolve", &DropBoxDrop::GoUpAndDissolve);
    // Each operation can be called by itself, so from the console OnTargetArrived can run without
    // a FollowPlayer before it.
    c.Static("MedkitDrop")
        .ReadOnly("count", [] { return Live<MedkitDrop>().size(); })
        .Field("healpointsRestore", &MedkitDrop::healpointsRestore)
        .Field("isFalled", &MedkitDrop::isFalled)
        .Field("isFollowingPlayer", &MedkitDrop::isFollowingPlayer)
        .Field("used", &MedkitDrop::used)
        .Op("FollowPlayer", &MedkitDrop::FollowPlayer)
        .Op("OnTargetArrived", &MedkitDrop::OnTargetArrived)
        .Op("DestroyObj", &MedkitDrop::DestroyObj);
    // A further chain under a name already used above. The two lists have no member in common;
    // keep it so when adding fields, so that one name does not get registered twice.
    c.Static("DropBoxDrop")
        .Field("healthKitDropRadius", &DropBoxDrop::healthKitDropRadius)
        .Field("healthKitDropTime", &DropBoxDrop::healthKitDropTime)
        .Field("labelHeight", &DropBoxDrop::labelHeight);
    // healthKitDropRadius, healthKitDropTime and labelHeight are also registered for DropBoxDrop,
    // so only the group name tells which class a command addresses.
    c.Static("MedkitDrop")
        .Field("healthKitDropRadius", &MedkitDrop::healthKitDropRadius)
        .Field("healthKitDropTime", &MedkitDrop::healthKitDropTime)
        .Field("medkitToTargetSpeed", &MedkitDrop::medkitToTargetSpeed)
        .Field("startYpos", &MedkitDrop::startYpos)
        .Field("labelHeight", &MedkitDrop::labelHeight);
    c.ReferenceRaw<KDmgSc>("numbers", [](int i) -> KDmgSc* {
        auto all = Live<KDmgSc>();
        return i >= 0 && i < static_cast<int>(all.size()) ? all[static_cast<size_t>(i)] : nullptr;
    });
    // The console names are strings that repeat the members' spelling letter for letter, as in
    // dissappearTimerDelault. Nothing links the two: renaming a member leaves the string as it
    // was, and changing the string changes what has to be typed.
    c.Static("KDmgSc")
        .ReadOnly("count", [] { return Live<KDmgSc>().size(); })
        .Field("dissappearTimerDelault", &KDmgSc::dissappearTimerDelault)
        .Field("disappearSpeed", &KDmgSc::disappearSpeed)
        .Field("critFontSizePlus", &KDmgSc::critFontSizePlus)
        .Field("moveSpeed", &KDmgSc::moveSpeed)
        .Field("moveHorisontalSpeed", &KDmgSc::moveHorisontalSpeed)
        .Field("dissappearTimer", &KDmgSc::dissappearTimer)
        .Op("Setup", &KDmgSc::Setup)
        .Op("NumberText", &KDmgSc::NumberText);
    c.ReferenceRaw<DropTextCanvas>("labels", [](int i) -> DropTextCanvas* {
        auto all = Live<DropTextCanvas>();
        return i >= 0 && i < static_cast<int>(all.size()) ? all[static_cast<size_t>(i)] : nullptr;
    });
    // Offers no fields, only the number of labels in the scene and a way to hide one.
    c.Static("DropTextCanvas")
        .ReadOnly("count", [] { return Live<DropTextCanvas>().size(); })
        .Op("HideText", &DropTextCanvas::HideText);
    c.ReferenceRaw<BulletSmoothness>("smoothness", [](int i) -> BulletSmoothness* {
        auto all = Live<BulletSmoothness>();
        return i >= 0 && i < static_cast<int>(all.size()) ? all[static_cast<size_t>(i)] : nullptr;
    });
    c.Static("BulletSmoothness")
        .Field("Speed", &BulletSmoothness::Speed)
        .Field("StopStart", &BulletSmoothness::StopStart)
        .Op("isMoving", &BulletSmoothness::isMoving)
        .Op("MoveTo", [](BulletSmoothness* b, float x, float y, float z) {
            using C = eng::Console;
            // The lambda lets the target be given as three numbers where MoveTo takes a vector.
            // Here the null test comes first, so without an instance no coordinate is processed,
            // unlike in SpawnHealKit. Inside the braces the language fixes left-to-right
            // evaluation, so x is handled before y and y before z.
            if (b) b->MoveTo({C::Coordinate(x, "x"), C::Coordinate(y, "y"), C::Coordinate(z, "z")});
        });
}

}  // namespace

// Can run before a battle scene exists, because directors, heroes and scene objects are looked up
// only when a lambda runs. The exception is LevelStats::dict(), which RegisterDirector reads
// immediately for its chapter limit. The five calls do not use each other's results.
void RegisterBattleConsole(eng::Console& c) {
    RegisterDirector(c);
    RegisterHero(c);
    RegisterEnemy(c);
    RegisterBullet(c);
    RegisterPickups(c);
}
