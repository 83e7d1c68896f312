/*
 * Runs one battle scene from load to exit, in campaign or adventures mode. The entry points at the
 * top reset the run state that outlives a scene (mode, carried health, lives, tallies, adventure
 * list), fill it in and load a scene. There Awake calls SetUp, which reads that state and works
 * out the level's coefficients and reward budget, and Start schedules the fight unless an offer
 * opens. EnemyDead recounts the living; when none are left LevelWon sets levelFinished and opens
 * the gate, and PlayerEnteredGate, which refuses to act before that flag is set, loads the next
 * scene.
 */
#include "battle/SceneDirector.h"

#include <algorithm>

#include <cmath>

#include "battle/BattleHud.h"
#include "battle/DropBoxDrop.h"
#include "battle/Enemy.h"
#include "battle/GateController.h"
#include "battle/MedkitDrop.h"
#include "battle/PlayerControls.h"
#include "battle/Spawner.h"
#include "data/Config.h"
#include "data/Fibo.h"
#include "data/Helpers.h"
#include "data/ItemDatabase.h"
#include "data/LevelStats.h"
#include "enemies/SmokeZone.h"
#include "enemies/ZombieMeele.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "persistence/DailyRewards.h"
#include "persistence/PlayerPrefsSafe.h"
#include "persistence/PlayerProgress.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsEvents.h"
#include "services/GameAdsManager.h"

namespace {
const char* const kKeyHp = "not_finished_campaign_hp";

// Empty pieces are kept, so the result has at least one element and element 0 can be read without
// a check: "c1_6" gives "c1" and "6", and an empty string gives one empty piece.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

// stoi throws both on text that does not start with a number and on a number too large for int;
// either becomes 0. Text after the digits is ignored, so "6b" gives 6.
int ParseInt(const std::string& s) {
    try {
        return std::stoi(s);
    } catch (const std::exception&) {
        return 0;
    }
}

void LoadScene(const std::string& name) {
    if (eng::Engine* e = eng::Engine::TryGet()) e->LoadScene(name);
}

std::string ActiveSceneName() {
    eng::Engine* e = eng::Engine::TryGet();
    return e ? e->activeSceneName() : std::string();
}
}  // namespace

// ---------------------------------------------------------------------------------------------------
// Static entry points

void SceneDirector::ResetStatic() {
    // Callers that set up a run must do this before they fill in their own values, because it
    // wipes the carried health, lives, continue level and adventure list and puts the mode back to
    // campaign.
    livesLeft = Config::livesToRevive;
    crossSceneHealth = 0;
    goldReceived = 0;
    itemsReceived = 0;
    partsReceived = 0;
    levelFromCampaignContinue.clear();
    playMode = "campaign";
    currentAdventuresLvlsList.clear();
    currentAdventuresLvlProgress = 0;
    currentAdventuresTimePlayed = 0;
    currentAdventuresLvlDifficult = 1;
}

// The chapter id counts from 0, scene names from 1. A chapter below the maximum chapter number
// starts at its level 1; otherwise play resumes at the first level of the stage that holds the
// next level. If GetMaxChapter gives 106 and a stage has 5 levels, next is "107", k is 7, stage is
// (7 + 4) / 5 = 2 and the level is 5 * 1 + 1 = 6, so id 0 yields "c1_6".
std::string SceneDirector::CampaignSceneFor(int chapterId) {
    const std::string chapter = "c" + std::to_string(chapterId + 1) + "_";
    if (chapterId + 1 < PlayerStats::GetMaxChapterNumber()) return chapter + "1";
    std::string next = std::to_string(PlayerStats::GetMaxChapter() + 1);
    std::string digits = next.size() >= 2 ? next.substr(next.size() - 2) : next;
    // These endings start the chapter over: a progress of 130 makes next "131", and without this
    // test 5-level stages would lead to a scene for level 31.
    if (digits == "31" || digits == "00") return chapter + "1";
    const int k = ParseInt(digits);
    const int s = Config::campaignChapterStageNum;
    const int stage = (k + s - 1) / s;
    return chapter + std::to_string(s * (stage - 1) + 1);
}

// Reads the level back out of the scene name, so the answer agrees with what PlayCampaign would
// load. "c1_6" gives level 6 and, with 5 levels to a stage, (6 - 1) / 5 + 1 = stage 2. The two max
// calls keep the level and the divisor at 1 or more.
SceneDirector::StageStart SceneDirector::CampaignStageStart(int chapterId) {
    const std::string scene = CampaignSceneFor(chapterId);
    StageStart start;
    start.level = std::max(ParseInt(scene.substr(scene.find('_') + 1)), 1);
    start.stage = (start.level - 1) / std::max(Config::campaignChapterStageNum, 1) + 1;
    return start;
}

void SceneDirector::PlayCampaign(int chapterId, const std::string& difficult,
                                 const std::string& specificLevel) {
    (void)difficult;
    PlayerStats::CalculateStats();
    ResetStatic();
    playMode = "campaign";
    PlayerProgress::SaveProgress(true);
    // A named level is loaded as given and returns before the CampaignStarted event; only an empty
    // name lets CampaignSceneFor choose the scene.
    if (!specificLevel.empty()) {
        LoadScene(specificLevel);
        return;
    }
    LoadScene(CampaignSceneFor(chapterId));
    AnalyticsEvents::CampaignStarted(std::to_string(chapterId), PlayerStats::GetEquippedWeaponType(),
                                     PlayerStats::GetCharPowerOnlyAttackDps(),
                                     PlayerStats::GetCharHpOnlyHpArmor(), PlayerStats::GetCrystals(),
                                     PlayerStats::GetGold());
}

void SceneDirector::PlayAdventures(int lvl) {
    // Difficulties open one at a time: with 3 completed, 1 to 4 are accepted, while 0 or 5 return
    // before any state is touched.
    if (lvl <= 0 || lvl > PlayerStats::maxAdventuresCompleted + 1) return;
    PlayerStats::CalculateStats();
    ResetStatic();
    currentAdventuresLvlsList = LevelStats::GetRandomAdventuresLevelPack(
        Config::adventuresTotalLevelsWithBoss - 1, PlayerStats::GetMaxChapterNumber(), true);
    playMode = "adventures";
    currentAdventuresLvlDifficult = lvl;
    // Despite its name this holds the time left: it starts at the full allowance and
    // InactivateAdventuresTimer takes the time spent in a level off it.
    currentAdventuresTimePlayed = Config::adventuresTime;
    PlayerProgress::SaveProgress(true);
    if (!currentAdventuresLvlsList.empty()) LoadScene(currentAdventuresLvlsList.front().name);
    AnalyticsEvents::AdventureStarted(std::to_string(lvl), PlayerStats::GetCharPowerOnlyAttackDps(),
                                      PlayerStats::GetCharHpOnlyHpArmor(), PlayerStats::GetCrystals(),
                                      PlayerStats::GetGold());
}

void SceneDirector::ContinueCampaign(const std::string& level, int hp, int ll) {
    PlayerStats::CalculateStats();
    ResetStatic();
    playMode = "campaign";
    // These values must follow ResetStatic, which would wipe them. SetUp hands the health to the
    // hero, and LevelWon may compare the level with the active scene when it picks the screen
    // after a win.
    crossSceneHealth = static_cast<float>(hp);
    livesLeft = ll;
    levelFromCampaignContinue = level;
    LoadScene(level);
}

// ---------------------------------------------------------------------------------------------------
// Set-up and lifecycle

void SceneDirector::Awake() {
    // The strings must match those passed to Invoke exactly: GoGoAgro, PlayerEnteredGate,
    // StartFortuneWheel and ShowGameResultsPopup are all scheduled by name further down.
    RegisterOp("GoGoAgro", [this] { GoGoAgro(); });
    RegisterOp("ShowGameResultsPopup", [this] { ShowGameResultsPopup(); });
    RegisterOp("StartFortuneWheel", [this] { StartFortuneWheel(); });
    RegisterOp("ShowDeadPopup", [this] { ShowDeadPopup(); });
    RegisterOp("PlayerEnteredGate", [this] { PlayerEnteredGate(); });
    RegisterOp("ResurrectAction", [this] { ResurrectAction(); });
    RegisterOp("RestartLevel", [this] { RestartLevel(); });
    SetUp();
}

void SceneDirector::SetUp() {
    // 1. One director per scene.
    if (Instance && Instance.Get() != this) {
        // A second director leaves without setting isPrimary_. Start and Update test that flag, so
        // the duplicate neither subscribes to the ad events nor saves the hero's health.
        eng::Destroy(gameObject());
        return;
    }
    Instance = this;
    isPrimary_ = true;
    levelStartTime_ = eng::Time::time();
    levelStartFrame_ = eng::Time::frameCount();

    // 2. The first save of the hero's health for an interrupted level.
    nextSaveHpTime = eng::Time::time() + updateSavedHpPerTime;

    // 3. The scene's pieces.
    eng::Scene& scene = gameObject().scene();
    gateController = scene.FindObjectOfType<GateController>();
    enemiesList->clear();
    for (Enemy* e : scene.FindObjectsOfType<Enemy>()) enemiesList->push_back(e);
    spawner = GetComponent<Spawner>();
    // This first figure is the length of the list, whatever the enemies' health; EnemyDead
    // replaces it with a count of those still alive.
    aliveEnemiesCount = aliveEnemiesCountCache = static_cast<int>(enemiesList->size());
    if (GateController* g = gateController.Get()) {
        eng::Ref<SceneDirector> self(this);
        // The handler keeps a Ref instead of a bare this and looks the director up at each call,
        // doing nothing when the Ref comes back null. The ad handlers in Start follow the same
        // pattern.
        gateSub_ = g->PlayerEnteredGateEvent.Subscribe([self] {
            if (SceneDirector* d = self.Get()) d->OnGateEntered();
        });
    }
    playerControls = scene.FindObjectOfType<PlayerControls>();

    // 4. Chapter and level number from the scene's name ("c1_6").
    const std::string sceneName = scene.name();
    sceneStatsArray = Split(sceneName, '_');
    lvlNum = sceneStatsArray.size() > 1 ? ParseInt(sceneStatsArray[1]) : 0;

    // 5. The level's row.
    if (playMode == "adventures" && currentAdventuresLvlProgress >= 0 &&
        currentAdventuresLvlProgress < static_cast<int>(currentAdventuresLvlsList.size())) {
        const Level& packed = currentAdventuresLvlsList[static_cast<size_t>(currentAdventuresLvlProgress)];
        // Only the chapter, name and boss flag are taken from the pack. Health and damage come
        // from the chosen difficulty, not from the level's place in the run.
        currentLevel = Level{};
        currentLevel.chapterId = packed.chapterId;
        currentLevel.name = packed.name;
        currentLevel.boss = packed.boss;
        const int difficulty = std::max(1, currentAdventuresLvlDifficult);
        currentLevel.healthCoeff = Fibo::GetFibo("adventuresHp", difficulty);
        currentLevel.dmgCoeff = Fibo::GetFibo("adventuresDmg", difficulty);
        // The progress index counts from 0, so the last enemy drops a heal kit on the fourth and
        // sixth levels of the run.
        currentLevel.healthKitLastMob =
            currentAdventuresLvlProgress == 3 || currentAdventuresLvlProgress == 5 ? 1 : 0;
        currentLevel.useInAdventures = true;
        currentLevel.starterDodge = 0;
    } else {
        const Level* row = nullptr;
        try {
            // A lookup that throws out_of_range and one that returns null end alike: the error is
            // logged and currentLevel keeps the values it already had.
            row = LevelStats::GetLevelByName(sceneStatsArray[0], sceneName);
        } catch (const std::out_of_range&) {
            row = nullptr;
        }
        if (row)
            currentLevel = *row;
        else
            eng::Log::Error("SceneDirector: scene '{}' is not a level of the table", sceneName);
    }

    // 6. The HUD.
    if (eng::GameObject* hud = scene.Find("MenuCanvas")) {
        dieMenuCanvas = hud->GetComponent<BattleHud>();
        if (BattleHud* h = dieMenuCanvas.Get()) canvasHelper = h->GetCanvasHelper();
    }

    // 7. The hero starts with the health carried over from the last level, if any.
    if (crossSceneHealth > 0)
        if (PlayerControls* p = playerControls.Get()) p->startLevelHealth = crossSceneHealth;

    // 8. Coefficients.
    prepend1ndOneShotKillHealthCoeff = 1;
    // Measures the hero against the level: a power of 300 with a healthCoeff of 1 and a
    // baseLevel1Dps of 100 gives 3. Above 1.5 the surplus becomes the one-shot coefficient, here 3
    // / 1.5 = 2, which later divides the level's gold and the heal kit's points. At 1.5 or below
    // that divisor is 1 and changes nothing.
    currentMobKillSpeedCoeff = PlayerStats::GetCharPowerOnlyAttackDps() / currentLevel.healthCoeff /
                               static_cast<float>(Config::baseLevel1Dps);
    currentHealthSpeedCoeff = PlayerStats::GetCharHpOnlyHpArmor() / currentLevel.dmgCoeff /
                              static_cast<float>(Config::baseLevel1Hp);
    prepend1ndOneShotKillHealthCoeff =
        currentMobKillSpeedCoeff > 1.5f ? currentMobKillSpeedCoeff / 1.5f : 1.f;

    // 9. Gold, item and part budgets of the level.
    ComputeRewardBudget();

    // 10. The HUD's level counter (and the adventures timer).
    if (BattleHud* h = dieMenuCanvas.Get()) {
        if (playMode == "campaign") {
            std::string maxLevel;
            try {
                maxLevel = std::to_string(LevelStats::GetChapterMaxLevel(sceneStatsArray[0]));
            } catch (const std::out_of_range&) {
                maxLevel = std::to_string(Config::campaignChapterLevelsNum);
            }
            h->SetSceneProgress(sceneStatsArray.size() > 1 ? sceneStatsArray[1] : "0", maxLevel);
            h->SetSceneCampaignProgress(lvlNum, currentLevel);
        } else {
            h->SetSceneProgress(std::to_string(currentAdventuresLvlProgress + 1),
                                std::to_string(Config::adventuresTotalLevelsWithBoss));
            h->StartAdventuresTimer(currentAdventuresTimePlayed);
        }
    }

    // 11. The agro-group cache starts empty: each group is gathered at its first request.
    led.clear();
}

// Spreads the level-wide rates evenly over the enemies present at set-up. With 10 enemies an item
// rate of 20 becomes 2 per kill, and a kill-speed coefficient of 2 halves that to 1. Gold of 57
// gives 57 / 10 = 5 a kill and the remainder is dropped; a share of 0 is raised to 1. Enemies
// spawned later change neither the shares nor the number of paid kills.
void SceneDirector::ComputeRewardBudget() {
    const int n = static_cast<int>(enemiesList->size());
    currentGoldReceiveMax = n;
    // A level always holds enemies; a scene without any gets no budget instead of a division by 0.
    singleMobDropItemChance = n > 0 ? Config::itemLevelDropRate / static_cast<float>(n) : 0;
    singleMobDropPartsChance = n > 0 ? Config::partsLevelDropRate / static_cast<float>(n) : 0;
    if (currentMobKillSpeedCoeff > 1.5f) {
        singleMobDropItemChance /= currentMobKillSpeedCoeff;
        singleMobDropPartsChance /= currentMobKillSpeedCoeff;
    }
    levelGoldToReceive = GetLevelGoldToReceive(currentLevel.dmgCoeff);
    currentLevelGoldSingleMobValue = n > 0 ? levelGoldToReceive / n : 0;
    if (currentLevelGoldSingleMobValue <= 0) currentLevelGoldSingleMobValue = 1;
}

// Divides by the one-shot coefficient, so SetUp has to fix that first. The cast cuts the fraction
// off: 57.9 becomes 57.
int SceneDirector::GetLevelGoldToReceive(float dmgCoeff) const {
    const float gold = PlayerStats::GetProgressGoldCoeff() * static_cast<float>(Config::baseGoldReceiving) *
                       dmgCoeff / prepend1ndOneShotKillHealthCoeff;
    return static_cast<int>(gold);
}

void SceneDirector::Start() {
    if (!isPrimary_) return;
    if (!spawner) spawner = GetComponent<Spawner>();
    eng::Ref<SceneDirector> self(this);
    adEarnedSub_ = GameAdsManager::RewardedEarnedAction.Subscribe([self](bool finished) {
        if (SceneDirector* d = self.Get()) d->onNonSkippableVideoClosed(finished);
    });
    adErrorSub_ = GameAdsManager::RewardedErrorAction.Subscribe([self] {
        if (SceneDirector* d = self.Get()) d->onNonSkippableVideoShowFailed();
    });

    AnalyticsEvents::LevelStart(playMode, PlayerStats::CalculateChapterInt(currentLevel.name),
                                currentMobKillSpeedCoeff, currentHealthSpeedCoeff);
    UnPauseControls();

    const bool lateEnough = PlayerStats::GetMaxChapter() >= Config::tutorialLasLvl + 100;
    if (!PlayerStats::HavePremium() && Config::showInterstitialAds == 1 && lateEnough &&
        GameAdsManager::Instance && eng::Time::time() > GameAdsManager::Instance->nextInterstitial) {
        GameAdsManager::Instance->ShowInterstitial();
        AnalyticsEvents::AdsShow(AnalyticsEvents::StartLevelPlace(
            playMode, sceneStatsArray.size() > 1 ? sceneStatsArray[1] : std::string()));
    }

    // The start-of-level offer (SceneDirectorEnd.cpp); when none opens the fight starts 2 s later, else
    // the offer's answers start it.
    const float r = eng::Random::Value();
    // One roll serves twice: it decides here whether a campaign offer is due and is then passed to
    // OpenStartOffer, which in campaign mode therefore sees values up to 0.5 only. Adventures can
    // open an offer on the first level of a run, whatever the roll.
    const bool offerDue = canShowPromo && ((playMode == "adventures" && currentAdventuresLvlProgress == 0) ||
                                           (playMode == "campaign" && r <= 0.5f && lateEnough));
    bool offerOpened = false;
    if (offerDue) offerOpened = OpenStartOffer(r);
    if (!offerOpened) Invoke("GoGoAgro", 2);

    // Set again once it has been read, so a false value holds back the offer for this start only.
    canShowPromo = true;
    // The last level of a stage wipes the run state as it begins. SetUp has already passed the
    // carried health to the hero, so this level still uses it, while lives and tallies start
    // afresh.
    if (playMode == "campaign" && Config::campaignChapterStageNum > 0 &&
        lvlNum % Config::campaignChapterStageNum == 0)
        ResetStatic();
}

void SceneDirector::OnDestroy() {
    // An id of 0 means there is no subscription to drop. The gate is fetched through its Ref
    // because it may be gone before the director is.
    if (GateController* g = gateController.Get(); g && gateSub_)
        g->PlayerEnteredGateEvent.Unsubscribe(gateSub_);
    if (adEarnedSub_) GameAdsManager::RewardedEarnedAction.Unsubscribe(adEarnedSub_);
    if (adErrorSub_) GameAdsManager::RewardedErrorAction.Unsubscribe(adErrorSub_);
    gateSub_ = adEarnedSub_ = adErrorSub_ = 0;
}

void SceneDirector::Update() {
    if (!isPrimary_) return;
    const float now = eng::Time::time();
    if (now > nextSaveHpTime) {
        // The next save is counted from now, not from the missed deadline, so one long frame leads
        // to one save instead of several in a row.
        nextSaveHpTime = now + updateSavedHpPerTime;
        if (PlayerControls* p = playerControls.Get())
            PlayerPrefsSafe::SetInt(kKeyHp, static_cast<int>(p->health));
    }
}

// ---------------------------------------------------------------------------------------------------
// Agro, controls, timer

void SceneDirector::GoGoAgro() {
    // Tested here as well as in BeginAgro so that a repeated call does not play the HUD animation
    // again. If BeginAgro has already run on its own, this does nothing at all.
    if (isMonsterAgred) return;
    BeginAgro();
    if (BattleHud* h = dieMenuCanvas.Get()) h->AnimateGo();
    if (auto* smoke = gameObject().scene().FindObjectOfType<SmokeZone>()) smoke->StopFlyers();
}

void SceneDirector::BeginAgro() {
    if (isMonsterAgred) return;
    if (PlayerControls* p = playerControls.Get()) p->CanShot();
    isMonsterAgred = true;
    for (const eng::Ref<Enemy>& ref : *enemiesList) {
        Enemy* e = ref.Get();
        if (!e) continue;
        ZombieMeele* zm = e->zm ? e->zm.Get() : e->GetComponent<ZombieMeele>();
        if (!zm) continue;
        // An enemy with a target of its own is measured against that one, otherwise against the
        // hero.
        PlayerControls* target = zm->enemyTarget ? zm->enemyTarget.Get() : playerControls.Get();
        if (!target) continue;
        // Squared distances are compared to avoid a square root. An enemy 3 and 4 units away on
        // two axes gives 25, which a radius of 5 does not reach because the test is strict; such
        // enemies are left as they are.
        const float d2 = (target->transform().position() - e->transform().position()).SqrLength();
        if (d2 < zm->agroRadius * zm->agroRadius) zm->TriggetAgro(true, false);
    }
}

void SceneDirector::UnPauseControls() {
    eng::Time::setTimeScale(1);
    if (PlayerControls* p = playerControls.Get()) p->joystickActive = true;
}

void SceneDirector::ActivateAdventuresTimer() {
    if (playMode != "adventures") return;
    adventureTimerActive = true;
    if (BattleHud* h = dieMenuCanvas.Get()) h->ContinueAdventuresTimer();
}

void SceneDirector::InactivateAdventuresTimer() {
    // The active flag makes a repeated call harmless to the clock: time is taken off once for one
    // activation.
    if (playMode != "adventures" || !adventureTimerActive) return;
    adventureTimerActive = false;
    if (BattleHud* h = dieMenuCanvas.Get()) h->PauseAdventuresTimer();
    // Time is measured from the start of the level and cut to whole units: 300 left after 42.7 in
    // the level becomes 258. The result can fall below 0, which LevelWon reads as out of time.
    currentAdventuresTimePlayed -= static_cast<int>(eng::Time::time() - levelStartTime_);
}

std::vector<std::string> SceneDirector::GetSceneNameArr() const {
    return Split(ActiveSceneName(), '_');
}

PlayerControls* SceneDirector::GetPlayerControls() const {
    return playerControls.Get();
}

// ---------------------------------------------------------------------------------------------------
// Gate, next level, restarts

void SceneDirector::PlayNextLevel(float delay) {
    if (delay <= 0)
        PlayerEnteredGate();
    else
        Invoke("PlayerEnteredGate", delay);
}

// This check applies to the gate's own event. PlayNextLevel, SkipLevel and the delayed call go
// straight to PlayerEnteredGate and pass a held hero through.
void SceneDirector::OnGateEntered() {
    // A hero held for the level-end screens has not walked in: pressed against the gate when it opened, the
    // touch would leave before the results. The way on is then the results' next-level button.
    if (PlayerControls* hero = playerControls.Get(); hero && !hero->canMove) return;
    PlayerEnteredGate();
}

void SceneDirector::PlayerEnteredGate() {
    if (!levelFinished) return;
    PlayerControls* hero = playerControls.Get();
    // Read before anything is reset, because the campaign branch clears crossSceneHealth. Without
    // a hero it is 0, meaning nothing is carried over.
    const float heroHealth = hero ? hero->health : 0;
    crossSceneHealth = heroHealth;
    const std::vector<std::string> parts = GetSceneNameArr();
    const std::string chapterKey = parts.empty() ? std::string() : parts[0];
    const std::string levelText = parts.size() > 1 ? parts[1] : std::string();
    const int levelNumber = ParseInt(levelText);
    if (playMode == "campaign") {
        ResetStatic();
        LoadScene(chapterKey + "_" + std::to_string(levelNumber + 1));
        const int s = Config::campaignChapterStageNum;
        // Puts back the health that ResetStatic has just cleared, except after level 1 and after
        // the last level of a stage. With 5-level stages, leaving level 3 carries it on, while
        // leaving level 1 or 5 does not.
        if (levelNumber != 1 && (s <= 0 || levelNumber % s != 0)) crossSceneHealth = heroHealth;
    } else {
        livesLeft = Config::livesToRevive;
        currentAdventuresLvlProgress += 1;
        // After the last level of the list there is nothing to load, so the method ends here,
        // before the LevelEnd event. The health stored at the top needs no restoring in this mode,
        // as nothing resets it.
        if (currentAdventuresLvlProgress >= static_cast<int>(currentAdventuresLvlsList.size())) return;
        LoadScene(currentAdventuresLvlsList[static_cast<size_t>(currentAdventuresLvlProgress)].name);
    }
    // Drops the chapter's leading letter and the underscore: "c1_6" is reported as "16".
    const std::string levelName = (chapterKey.size() > 1 ? chapterKey.substr(1) : std::string()) + levelText;
    AnalyticsEvents::LevelEnd(levelName, playMode, PlayerStats::CalculateChapterInt(currentLevel.name),
                              currentMobKillSpeedCoeff, currentHealthSpeedCoeff);
}

void SceneDirector::SkipLevel() {
    if (!PlayerStats::HavePremium()) {
        SkipLvlAdsTry();
        return;
    }
    // Needed because PlayerEnteredGate ignores calls for an unfinished level. The progress is
    // moved on here too, since a skipped level does not pass through LevelWon.
    levelFinished = true;
    PlayerStats::SetMaxChapter(ActiveSceneName());
    PlayerEnteredGate();
}

void SceneDirector::RestartLevel() {
    if (playMode == "campaign") {
        ResetStatic();
        // The level row counts chapters from 1 and PlayCampaign from 0, hence the subtraction.
        // With no level named, CampaignSceneFor picks the scene, so this can lead to the first
        // level of a stage instead of the current one. Adventures reload the same scene and keep
        // their run state.
        PlayCampaign(currentLevel.chapterId - 1, "", "");
    } else {
        LoadScene(ActiveSceneName());
    }
}

void SceneDirector::RestartChapter(const std::string& weapon) {
    sceneWeapon = weapon;
    crossSceneHealth = 0;
    const std::string key = sceneStatsArray.empty() ? std::string() : sceneStatsArray[0];
    // Moves from chapter 1 to 2 and from 2 to 3; any other key leads to the first chapter. The
    // scene's own key is used, not the saved progress.
    LoadScene(key == "c1" ? "c2_1" : key == "c2" ? "c3_1" : "c1_1");
}

void SceneDirector::LoadLevel1() {
    // Reloads whichever scene is active, whatever its number. Only the carried health is cleared;
    // mode, lives and tallies stay.
    crossSceneHealth = 0;
    LoadScene(ActiveSceneName());
}

void SceneDirector::DeadPopupRestartChapter() {
    crossSceneHealth = 0;
    LoadScene(ActiveSceneName());
}

void SceneDirector::GoMainMenu() {
    LoadScene("MainMenu");
}

// ---------------------------------------------------------------------------------------------------
// Registry and kills

void SceneDirector::AddSpawnedEnemy(Enemy* enemy) {
    if (!enemy) return;
    enemiesList->push_back(enemy);
    // Called for its side effect: it refreshes aliveEnemiesCountCache, while aliveEnemiesCount
    // waits for the next kill.
    GetAliveEnemiesCount();
    if (PlayerControls* p = playerControls.Get()) p->ResetEnemiesList();
}

// Counts afresh from the list, skipping Refs that no longer resolve and enemies at 0 health or
// less. An enemy's health must therefore be down before EnemyDead is called, or the last kill
// would not be seen as the last.
int SceneDirector::GetAliveEnemiesCount() {
    int n = 0;
    for (const eng::Ref<Enemy>& e : *enemiesList)
        if (e && e->health > 0) ++n;
    aliveEnemiesCountCache = n;
    return n;
}

// A group is built once per id and handed back unchanged afterwards, even when it is empty. It
// stores Refs, so a reader must allow for members that have since gone.
const EnemyList& SceneDirector::GetZmFriendsByGroupId(int id) {
    auto it = led.find(id);
    if (it != led.end()) return it->second;
    EnemyList group;
    for (const eng::Ref<Enemy>& ref : *enemiesList) {
        Enemy* e = ref.Get();
        if (!e) continue;
        ZombieMeele* zm = e->zm ? e->zm.Get() : e->GetComponent<ZombieMeele>();
        if (zm && zm->triggerAggroGroup == id) group.push_back(e);
    }
    return led.emplace(id, std::move(group)).first->second;
}

void SceneDirector::EnemyDead(Enemy* deadEnemy) {
    if (!deadEnemy) return;
    killsCount += 1;
    aliveEnemiesCount = GetAliveEnemiesCount();
    const bool last = aliveEnemiesCount <= 0;
    // Runs before the pay but also before the FinishGame event, which needs the chapterFinished
    // flag that LevelWon may set.
    if (last) LevelWon(deadEnemy);
    PayKill(deadEnemy);
    // Every kill that leaves no enemy alive, with the tallies the results show: this kill's pay included.
    if (last)
        AnalyticsEvents::FinishGame(PlayerStats::CalculateChapterInt(currentLevel.name), playMode,
                                    chapterFinished, goldReceived, partsReceived, itemsReceived);
    const eng::Vec3 pos = deadEnemy->transform().position();
    // Boss levels drop no coins here; elsewhere a roll above 70 out of 100 does, about three kills
    // in ten.
    if (!currentLevel.boss && coinsDrop && eng::Random::Range(0.01f, 100.f) > 70)
        eng::Instantiate(coinsDrop, nullptr, pos);
    DailyRewards::MonsterKilled();
}

// Can run more than once in a level, when an enemy spawned after the win is killed as well.
// healthKitSpawned and isGateOpened keep the kit, the rewards and the follow-up screens to a
// single time.
void SceneDirector::LevelWon(Enemy* deadEnemy) {
    const eng::Vec3 pos = deadEnemy->transform().position();
    // 1. The last kill's heal kit, once per level.
    if (currentLevel.healthKitLastMob > 0 && !healthKitSpawned) {
        healthKitSpawned = true;
        SpawnHealKit(pos, static_cast<int>(Config::chapterHealKitPercentToRestore *
                                           static_cast<float>(PlayerStats::health)));
    }
    // 2. The campaign progress moves on to this level.
    const int oldProgress = PlayerStats::GetMaxChapter();
    PlayerStats::SetMaxChapter(ActiveSceneName());
    // 3. Nothing can hurt the hero any more; the adventures timer stops.
    PlayerControls* hero = playerControls.Get();
    if (hero) hero->EnableGodMode();
    InactivateAdventuresTimer();
    // Must be set before the gate opens, since PlayerEnteredGate turns away anyone while it is
    // false.
    levelFinished = true;
    // 4. Once per level.
    if (!isGateOpened) {
        if (playMode == "campaign") {
            const int s = Config::campaignChapterStageNum;
            if (s > 0 && lvlNum % s == 0) PlayerProgress::SaveProgress(true);
            if (hero) {
                // The hero is held before OpenGate is called, so that touching the gate does not
                // leave the scene ahead of the screen scheduled below.
                hero->DisableMoving();
                hero->joystickActive = true;
            }
            DisableNotFinishedCampaignSave();
            isGateOpened = true;
            if (GateController* g = gateController.Get()) g->OpenGate();
            const std::string& name = currentLevel.name;
            if (Config::googleBuild &&
                (name == "c1_4" || name == "c1_7" || name == "c1_9" || name == "c1_17"))
                RequsetReviews();
            std::string next = "ShowGameResultsPopup";
            if (Config::googleBuild) {
                if (lvlNum == 4 || lvlNum == 9 || lvlNum == 14 || lvlNum == 19 || lvlNum == 24 ||
                    lvlNum == 29)
                    next = "StartFortuneWheel";
            } else {
                int chapterLevels = Config::campaignChapterLevelsNum;
                try {
                    chapterLevels = LevelStats::GetChapterMaxLevel(sceneStatsArray[0]);
                } catch (const std::out_of_range&) {
                }
                // The wheel is left for the last level of a stage, unless that level also ends the
                // chapter or is the one the campaign was continued from. With 5-level stages and
                // 30 levels, level 7 shows the results, 10 the wheel and 30 the results again.
                const bool results = (s > 0 && lvlNum % s != 0) || lvlNum == chapterLevels ||
                                     ActiveSceneName() == levelFromCampaignContinue;
                if (!results) next = "StartFortuneWheel";
            }
            Invoke(next, 1);
            AnalyticsEvents::CampaignFirstClear(name, oldProgress);
        } else {
            const int p = currentAdventuresLvlProgress;
            const int t = Config::adventuresTotalLevelsWithBoss;
            if (p == 3 || p + 1 == t) PlayerProgress::SaveProgress(true);
            bool wheel = false;
            // The third and fifth levels of a run, counted from 0 as 2 and 4. Setting wheel stops
            // the automatic move to the next level further down, which would otherwise cut the
            // wheel short.
            if (p == 2 || p == 4) {
                if (hero) {
                    hero->DisableMoving();
                    hero->joystickActive = true;
                }
                Invoke("StartFortuneWheel", 1);
                wheel = true;
            }
            if (p + 1 == t) {
                if (hero) {
                    hero->DisableMoving();
                    hero->joystickActive = true;
                }
                chapterFinished = true;
                // The max keeps the record from dropping when an easier difficulty is played
                // again.
                PlayerStats::SetMaxAdventuresCompleted(
                    std::max(PlayerStats::maxAdventuresCompleted, currentAdventuresLvlDifficult));
                DisableNotFinishedCampaignSave();
                Invoke("ShowGameResultsPopup", 1);
                // Two extra parts for finishing in time. InactivateAdventuresTimer has already
                // taken this level's time off, so the final level counts towards the limit.
                if (currentAdventuresTimePlayed >= 0) {
                    for (int i = 0; i < 2; ++i) {
                        const std::string grade = Helpers::GetDropGradeBasedOnCoeff(1);
                        SpawnItemDropVisual(pos, grade, "parts", 1, "");
                        PlayerStats::AddCraftPartsToInventory(grade, 1, false);
                        partsReceived = eng::AddClamped(partsReceived, 1);
                    }
                }
                isGateOpened = true;
                if (GateController* g = gateController.Get()) g->OpenGate();
            } else {
                isGateOpened = true;
                if (GateController* g = gateController.Get()) g->OpenGate();
                if (!wheel) Invoke("PlayerEnteredGate", 1);
            }
        }
    }
}

void SceneDirector::PayKill(Enemy* deadEnemy) {
    // Only as many kills are paid as there were enemies at set-up. A spawned enemy's kill takes
    // one of those places and brings gold, but the tests on spawned below deny it items and parts.
    if (currentGoldReceivedMobNum >= currentGoldReceiveMax) return;
    currentGoldReceivedMobNum += 1;
    PlayerStats::SetGold(eng::AddClamped(PlayerStats::GetGold(), currentLevelGoldSingleMobValue));
    goldReceived = eng::AddClamped(goldReceived, currentLevelGoldSingleMobValue);

    ZombieMeele* zm = deadEnemy->zm ? deadEnemy->zm.Get() : deadEnemy->GetComponent<ZombieMeele>();
    const bool spawned = zm && zm->isSpawned;
    const eng::Vec3 pos = deadEnemy->transform().position();

    // The chance is a percentage, so 2 wins about one roll in fifty. Because rolls start at 0.01,
    // a chance of 0 cannot win.
    if (eng::Random::Range(0.01f, 100.f) <= singleMobDropItemChance && !spawned) {
        const std::string grade = Helpers::GetDropGradeBasedOnCoeff(1);
        itemsReceived = eng::AddClamped(itemsReceived, 1);
        const ItemLvlRange range = PlayerStats::GetMinMaxItemLvlBasedOnProgress();
        const int lvl = eng::Random::Range(range.min, range.max);
        std::string itemName;
        try {
            ItemPtr item = PlayerStats::GenerateItemByLvlTypeGrade(ItemDatabase::GetRandomItemParentType(),
                                                                   lvl, grade, true, -1, false);
            if (item && item->itemDbRef) {
                std::string n = item->itemDbRef->Name();
                // Underscores are removed without a space in their place, so "iron_sword" becomes
                // "ironsword" before capitalising.
                std::erase(n, '_');
                itemName = Helpers::CapitalizeEachFirstChar(n);
            }
        } catch (const std::exception& ex) {
            eng::Log::Error("SceneDirector: item drop failed: {}", ex.what());
        }
        // Reached even when generating the item threw or gave nothing; the box then appears with
        // an empty name.
        SpawnItemDropVisual(pos, grade, "item", 1, itemName);
    }
    if (eng::Random::Range(0.01f, 100.f) <= singleMobDropPartsChance && !spawned) {
        const float r = eng::Random::Value();
        const std::string grade = Helpers::GetDropGradeBasedOnCoeff(1);
        // Three parts come up a quarter of the time, two for rolls above 0.4 up to 0.75, about 35
        // percent, and one for the remaining 40 percent.
        const int count = r > 0.75f ? 3 : r > 0.4f ? 2 : 1;
        SpawnItemDropVisual(pos, grade, "parts", count, "");
        PlayerStats::AddCraftPartsToInventory(grade, count, false);
        partsReceived = eng::AddClamped(partsReceived, 1);
    }
}

void SceneDirector::SpawnItemDropVisual(eng::Vec3 pos, const std::string& grade, const std::string& type,
                                        int count, const std::string& itemName) {
    if (!itemDrop) return;
    eng::GameObject& go = eng::Instantiate(itemDrop, nullptr, pos);
    if (auto* d = go.GetComponent<DropBoxDrop>()) {
        d->colorGrade = grade;
        d->type = type;
        d->itemsCount = count;
        d->itemName = itemName;
    }
}

void SceneDirector::SpawnHealKit(eng::Vec3 spawnPos, int hpToRestore) {
    // The kit is counted before the prefab is checked, so the tally grows even when there is
    // nothing to show.
    AddHealthKit();
    if (!healKitDrop) return;
    eng::GameObject& go = eng::Instantiate(healKitDrop, nullptr, spawnPos);
    if (auto* m = go.GetComponent<MedkitDrop>()) {
        // A hero too strong for the level gets less from a kit: 120 points with a coefficient of 2
        // restore 60.
        m->healpointsRestore =
            static_cast<int>(static_cast<float>(hpToRestore) / prepend1ndOneShotKillHealthCoeff);
        m->finalDestination = playerControls;
    }
}

void SceneDirector::AddHealthKit() {
    PlayerStats::SetHealKitsCount(eng::AddClamped(PlayerStats::healKitsCount, 1));
}

// ---------------------------------------------------------------------------------------------------
// The headless record of the follow-up screens (the screens themselves: SceneDirectorEnd.cpp)

void SceneDirector::Report(const std::string& screen) {
    BattleReport r;
    r.level = gameObject().scene().name();
    r.screen = screen;
    // The outcome is read from levelFinished, so a report made before the win counts as lost.
    r.won = levelFinished;
    r.playMode = playMode;
    r.kills = killsCount;
    r.goldReceived = goldReceived;
    r.itemsReceived = itemsReceived;
    r.partsReceived = partsReceived;
    if (PlayerControls* p = playerControls.Get()) r.heroHealth = p->health;
    r.gameSeconds = eng::Time::time() - levelStartTime_;
    r.frames = eng::Time::frameCount() - levelStartFrame_;
    // Stored before the event is raised, so that a listener reading lastReport finds this report
    // and not the previous one.
    lastReport = r;
    eng::Log::Info("SceneDirector: {} ends {} ({})", screen, r.level, r.won ? "won" : "lost");
    LevelEndReported.Raise(r);
}
