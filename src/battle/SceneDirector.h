#pragma once
// The director of a battle level: one per level scene. It sets the level up when it is created, starts
// the fight, pays for kills, finishes the level, routes the hero through the exit gate and keeps the
// state that must survive from one level scene to the next (static fields). The static entry points
// PlayCampaign, PlayAdventures and ContinueCampaign are the only ways a level is started.
//
// Contract with the level's scene builder: the director's object is created last, after the floor, the
// walls, the gate, the enemies, the hero and the "MenuCanvas" HUD, because its set-up (in Awake) finds
// them. A Spawner, when the level has one, goes on the director's own object before the director.
//
// The follow-up screens ("ShowGameResultsPopup", "StartFortuneWheel", "ShowDeadPopup") are invoked by
// name after their delays. Each opens its popup (when the scene supplies the template) and records a
// BattleReport (LevelEndReported), which the headless runner prints.
//
// Death, revival, lives and the unfinished-campaign record are in SceneDirectorDeath.cpp; the level end,
// the fortune wheel, the in-battle offers, pause and the rewarded-ad dispatch in SceneDirectorEnd.cpp.
// The director talks to the popups through the views of BattlePopups.h.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattlePopups.h"
#include "battle/LuckyWheelItem.h"
#include "data/Level.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

class Enemy;
class PlayerControls;
class GateController;
class Spawner;
class BattleHud;
class CanvasHelper;

/// Every enemy registered in a level; dead ones stay (their handles turn null once their body is gone).
using EnemyList = std::vector<eng::Ref<Enemy>>;

/// How a level ended, for the headless runner and the console.
struct BattleReport {
    std::string level;
    /// The screen the director asked for: "ShowGameResultsPopup", "StartFortuneWheel" or "ShowDeadPopup".
    std::string screen;
    bool won = false;
    std::string playMode;
    int kills = 0;
    int goldReceived = 0;
    int itemsReceived = 0;
    int partsReceived = 0;
    float heroHealth = 0;
    /// Game seconds since the level scene was loaded.
    float gameSeconds = 0;
    long long frames = 0;
};
void to_json(eng::Json& j, const BattleReport& r);

class SceneDirector : public eng::Component {
public:
    // ---- cross-scene state (survives scene loads) ----
    /// The director of the current battle scene; null outside battle.
    static inline eng::Ref<SceneDirector> Instance;
    static inline std::string playMode = "campaign";
    static inline int livesLeft = 0;
    /// Hero health for the next level scene; 0 or less means full health.
    static inline float crossSceneHealth = 0;
    static inline int goldReceived = 0;
    static inline int itemsReceived = 0;
    static inline int partsReceived = 0;
    /// The level entered by continuing an interrupted campaign, until the next reset.
    static inline std::string levelFromCampaignContinue;
    static inline std::vector<Level> currentAdventuresLvlsList;
    static inline int currentAdventuresLvlProgress = 0;
    /// Seconds left on the adventures bonus timer; may go negative.
    static inline int currentAdventuresTimePlayed = 0;
    static inline int currentAdventuresLvlDifficult = 0;
    static inline std::string sceneWeapon = "automat";
    static inline bool canShowPromo = true;

    /// Raised when a follow-up screen closes the level (see the header comment).
    static inline eng::Event<const BattleReport&> LevelEndReported;
    /// The last such report since the process started.
    static inline std::optional<BattleReport> lastReport;

    // ---- scene references ----
    eng::Ref<GateController> gateController;
    eng::Ref<PlayerControls> playerControls;
    eng::Ref<Spawner> spawner;
    /// The HUD component of "MenuCanvas".
    eng::Ref<BattleHud> dieMenuCanvas;
    eng::Ref<CanvasHelper> canvasHelper;
    /// Templates supplied with the scene: the dark background, the heal-kit pickup and the drops.
    eng::Template blackBg, healKitDrop, coinsDrop, itemDrop;
    /// Popup templates of the battle screens; a scene without them opens none.
    eng::Template pausePopup, healKitPromoPopup, specialPromoPopup;
    eng::Template diePopup, resultsPopup, fortunePopup, getPremiumPopup;

    // ---- level state ----
    Level currentLevel;
    std::vector<std::string> sceneStatsArray;
    int lvlNum = 0;
    bool isMonsterAgred = false;
    bool levelFinished = false;
    bool isGateOpened = false;
    bool chapterFinished = false;
    float currentMobKillSpeedCoeff = 0;
    float currentHealthSpeedCoeff = 0;
    float prepend1ndOneShotKillHealthCoeff = 1;
    bool adventureTimerActive = true;
    float updateSavedHpPerTime = 10;
    float nextSaveHpTime = 0;
    float nextScreenCanAt = 0;
    eng::Ref<eng::GameObject> currentBlack;

    // ---- enemy registry and rewards ----
    std::shared_ptr<EnemyList> enemiesList = std::make_shared<EnemyList>();
    int aliveEnemiesCount = 0;
    int aliveEnemiesCountCache = 0;
    std::map<int, EnemyList> led;
    int levelGoldToReceive = 0;
    int currentGoldReceiveMax = 0;
    int currentGoldReceivedMobNum = 0;
    int currentLevelGoldSingleMobValue = 0;
    float singleMobDropItemChance = 0;
    float singleMobDropPartsChance = 0;
    bool healthKitSpawned = false;
    /// Kills reported in this level scene (the headless report).
    int killsCount = 0;

    // ---- death and lives ----
    bool deadPopupActive = false;
    /// The open death popup.
    eng::Ref<DeathPopupView> pyd;
    /// Key of the rewarded ad in progress; empty for none.
    std::string nowShowingAds;
    bool canSaveNotCompletedCampaign = true;

    // ---- level end and offers ----
    /// The level's gold has been doubled.
    bool is2xGoldApplied = false;
    /// The wheel that asked for an ad.
    eng::Ref<FortunePopupView> currentFortunePopup;
    /// The results popup that asked for an ad.
    eng::Ref<ResultsPopupView> currentPopUpGameResults;

    // ---- static entry points ----
    /// Starts chapter chapterId + 1 (0-based id) at the first level of the stage holding the next
    /// unplayed level, or specificLevel when it is not empty. difficult is not used.
    static void PlayCampaign(int chapterId, const std::string& difficult, const std::string& specificLevel);
    /// Starts an adventures run at difficulty lvl; ignored when lvl is not positive or not unlocked.
    static void PlayAdventures(int lvl);
    static void ContinueCampaign(const std::string& level, int hp, int ll);
    static void ResetStatic();
    static std::string GetPlayMode() { return playMode; }
    /// The scene name PlayCampaign would load (no side effects).
    static std::string CampaignSceneFor(int chapterId);
    /// That start as the player reads it: the stage (from 1) and its first level's number in the chapter.
    struct StageStart {
        int stage = 1;
        int level = 1;
    };
    static StageStart CampaignStageStart(int chapterId);

    // ---- level flow ----
    void PlayNextLevel(float delay);
    void PlayerEnteredGate();
    /// The gate's event: the hero walked into the open gate.
    void OnGateEntered();
    void SkipLevel();
    void SkipLvlAdsTry();
    void SkipLvlAdsWatched();
    void RestartLevel();
    void RestartChapter(const std::string& weapon);
    void LoadLevel1();
    void DeadPopupRestartChapter();
    void GoMainMenu();
    void GoGoAgro();
    void BeginAgro();
    bool IsMonstersAgred() const { return isMonsterAgred; }
    void PauseGame();
    /// Removes the dark background and the pause popup and gives the controls back.
    void UnPauseGame(PausePopupView* popup);
    void UnPauseControls();
    void ActivateAdventuresTimer();
    void InactivateAdventuresTimer();
    std::vector<std::string> GetSceneNameArr() const;
    PlayerControls* GetPlayerControls() const;
    static std::string GetSceneWeapon() { return sceneWeapon; }
    bool IsLevelFinished() const { return levelFinished; }
    float CurrentMobKillSpeedCoeff() const { return currentMobKillSpeedCoeff; }
    float CurrentHealthSpeedCoeff() const { return currentHealthSpeedCoeff; }

    // ---- registry and kills ----
    void AddSpawnedEnemy(Enemy* enemy);
    int GetAliveEnemiesCount();
    int GetAliveEnemiesCountCache() const { return aliveEnemiesCountCache; }
    const EnemyList& GetAllEnemies() const { return *enemiesList; }
    /// The enemies of agro group id, fixed at the group's first request.
    const EnemyList& GetZmFriendsByGroupId(int id);
    /// Called once per enemy by Enemy::hit when its health reaches 0.
    void EnemyDead(Enemy* deadEnemy);
    int GetLevelGoldToReceive(float dmgCoeff) const;
    int GetCalculatedLevelGoldToReceive() const { return levelGoldToReceive; }
    void SpawnHealKit(eng::Vec3 spawnPos, int hpToRestore);
    void AddHealthKit();

    // ---- death ----
    /// The hero's health reached 0: the death popup (or the results) after popUpTime seconds.
    void PlayerDead(float popUpTime);
    void EndNotFinishedGame();
    /// A revival paid with "ads", "crystals" or "free".
    void TryResurrect(const std::string& type);
    void UseLiveAndRevive();
    void ResurrectAction();
    void PlayerNotResurrected();
    int GetLivesCount() const { return livesLeft; }
    void SaveNotCompletedCampaign();
    void DisableNotFinishedCampaignSave();

    // ---- rewarded ads ----
    void onNonSkippableVideoClosed(bool finished);
    void onNonSkippableVideoShowFailed();
    /// The store review request after some campaign levels.
    void RequsetReviews();

    // ---- level end ----
    void ShowGameResultsPopup();
    void StartFortuneWheel();
    void ShowDeadPopup();
    /// Doubles the level's gold once; returns goldReceived.
    int ApplyDoubleGoldReward();
    void StartApplyDoubleRewardAds(ResultsPopupView* pugr);
    void ApplyDoubleRewardGoldAdsWatched();
    /// Replays a lost adventures level for an ad.
    void AdventuresSkipLvlAdsStart();
    void AdventuresSkipLvlWatched();

    // ---- fortune wheel ----
    void FortuneAdsTry(FortunePopupView* popUpFurtune);
    void FortuneFortuneAdsTryWatched();
    /// A wheel closed: opens the improved wheel after the regular one, or pays and closes the wheel.
    void FortuneEnded(FortunePopupView* popup);
    void GetFortuneReward(const LuckyWheelItem& lwItem);

    // ---- start-of-level offers and premium ----
    void HealKitsPromoAdsStart();
    void HealKitsPromoGetByCrystals();
    void HealKitsPromoAdWatched();
    void MedKitPromotionNo();
    void SpecialPromotionNo();
    void RestartWithoutPromo();
    void ShowGetPremiumPopup(const std::string& popupSource);

    /// Game time when this level scene was set up.
    float levelStartTime() const { return levelStartTime_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void SetUp();
    void ComputeRewardBudget();
    void LevelWon(Enemy* deadEnemy);
    void PayKill(Enemy* deadEnemy);
    void SpawnItemDropVisual(eng::Vec3 pos, const std::string& grade, const std::string& type, int count,
                             const std::string& itemName);
    void Report(const std::string& screen);
    bool OpenStartOffer(float r);
    /// The HUD's popup openers (CanvasPopupHelper), or null.
    PopupOpener* PopupHelper() const;
    /// Instantiates a template under the HUD.
    eng::GameObject& InstantiateUnderHud(const eng::Template& t);
    /// The dark background under the HUD, or null without its template.
    eng::GameObject* InstantiateBlack();
    void StartRewardedOffer(const std::string& key, const std::string& place);
    eng::Routine ReviewRoutine();
    bool isPrimary_ = false;
    float levelStartTime_ = 0;
    long long levelStartFrame_ = 0;
    eng::SubscriptionId gateSub_ = 0, adEarnedSub_ = 0, adErrorSub_ = 0;
};
