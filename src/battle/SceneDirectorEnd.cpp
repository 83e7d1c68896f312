// The screens around the fight: the level results with the gold doubling, skipping a lost level, the
// fortune wheel and its prizes, the start-of-level offers, the premium offer, pause, the store review
// request, and the dispatch of rewarded-ad results to the offer that asked for the ad.
#include <algorithm>

#include "battle/BattleHud.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "data/LevelStats.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsEvents.h"
#include "services/GameAdsManager.h"
#include "services/ReviewService.h"
#include "services/Services.h"

namespace {
const char* const kAdNotReady = "The ad isn\u2019t ready, please wait a little";

// Gives an empty name when there is no engine.
std::string ActiveSceneName() {
    eng::Engine* e = eng::Engine::TryGet();
    return e ? e->activeSceneName() : std::string();
}
}  // namespace

// ---------------------------------------------------------------------------------------------------
// Popups under the HUD

eng::GameObject& SceneDirector::InstantiateUnderHud(const eng::Template& t) {
    // Without a HUD the parent is null and the object is created with no parent, so callers still
    // get a valid reference.
    eng::Transform* parent = dieMenuCanvas ? &dieMenuCanvas->transform() : nullptr;
    return eng::Instantiate(t, parent);
}

eng::GameObject* SceneDirector::InstantiateBlack() {
    return blackBg ? &InstantiateUnderHud(blackBg) : nullptr;
}

PopupOpener* SceneDirector::PopupHelper() const {
    return dieMenuCanvas ? dieMenuCanvas->GetComponent<PopupOpener>() : nullptr;
}

// One roll picks the offer: up to 0.35 the heal kits, above that up to 0.5 the special offer,
// beyond that none. The first needs an empty kit stock; a roll of 0.2 with one kit left opens
// nothing, since the second range starts above 0.35. False means no offer was opened.
bool SceneDirector::OpenStartOffer(float r) {
    if (r <= 0.35f && PlayerStats::healKitsCount <= 0) {
        if (!healKitPromoPopup) return false;
        eng::GameObject* black = InstantiateBlack();
        eng::GameObject& go = InstantiateUnderHud(healKitPromoPopup);
        if (auto* anim = go.GetComponent<PopupAnimation>()) anim->blackBg = black;
        if (auto* pack = go.GetComponent<HealerPackView>()) pack->cph = PopupHelper();
        return true;
    }
    if (r > 0.35f && r <= 0.5f) {
        PopupOpener* helper = PopupHelper();
        return helper && helper->OpenSpecialPromoPopup();
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Pause

void SceneDirector::PauseGame() {
    eng::Time::setTimeScale(0);
    if (PlayerControls* p = playerControls.Get()) p->joystickActive = true;
    // A background that is already up means another screen is open, so a second pause, or a pause
    // over the death popup, adds nothing on top. Time has been stopped by then in either case.
    if (currentBlack) return;
    if (eng::GameObject* black = InstantiateBlack()) {
        if (auto* b = black->GetComponent<BackdropView>()) b->withFadeIn = false;
        currentBlack = black;
    }
    if (!pausePopup) return;
    eng::GameObject& go = InstantiateUnderHud(pausePopup);
    if (auto* p = go.GetComponent<PausePopupView>(); p && dieMenuCanvas)
        p->canvasToInst = &dieMenuCanvas->gameObject();
}

void SceneDirector::UnPauseGame(PausePopupView* popup) {
    if (eng::GameObject* black = currentBlack.Get()) eng::Destroy(*black);
    // PauseGame opens nothing while this handle is set, so it is cleared here and does not depend
    // on when the destroyed object's handle turns null.
    currentBlack.Reset();
    if (popup) eng::Destroy(popup->gameObject());
    UnPauseControls();
}

// ---------------------------------------------------------------------------------------------------
// Rewarded ads

void SceneDirector::StartRewardedOffer(const std::string& key, const std::string& place) {
    // The offer is granted later, when onNonSkippableVideoClosed reads the key. If no ad can be
    // shown, the player gets a message and no key is left pending.
    GameAdsManager* ads = GameAdsManager::Instance;
    if (!ads || !ads->CanShowRewarded()) {
        if (BattleHud* h = dieMenuCanvas.Get()) h->SimpleMessage(kAdNotReady);
        return;
    }
    // Set before ShowRewarded, so a result that arrives during that call already finds its key.
    nowShowingAds = key;
    ads->ShowRewarded();
    AnalyticsEvents::AdsShow(place);
}

void SceneDirector::onNonSkippableVideoClosed(bool finished) {
    // The key is copied and cleared before the dispatch. A repeated close event then grants
    // nothing, and a handler that starts another ad can set its own key without losing it. The
    // strings below must match those passed to StartRewardedOffer; an unknown or empty key does
    // nothing.
    const std::string key = nowShowingAds;
    nowShowingAds.clear();
    if (!finished) return;
    if (key == "Resurrect")
        UseLiveAndRevive();
    else if (key == "FortuneAddonalLoot")
        FortuneFortuneAdsTryWatched();
    else if (key == "DoubleGold")
        ApplyDoubleRewardGoldAdsWatched();
    else if (key == "SkipLvl")
        SkipLvlAdsWatched();
    else if (key == "HealKitsPromo")
        HealKitsPromoAdWatched();
    else if (key == "AdventuresSkipLvl")
        AdventuresSkipLvlWatched();
}

void SceneDirector::onNonSkippableVideoShowFailed() {
    // Dropping the key keeps a later close event from granting the offer whose ad failed.
    nowShowingAds.clear();
    if (BattleHud* h = dieMenuCanvas.Get()) h->SimpleMessage("Video Show Failed");
}

// ---------------------------------------------------------------------------------------------------
// Results, doubling, skipping

void SceneDirector::ShowGameResultsPopup() {
    Report("ShowGameResultsPopup");
    // A background left by an earlier screen, such as the death popup, is reused so that two dark
    // layers do not stack.
    if (!currentBlack) currentBlack = InstantiateBlack();
    const bool premium = PlayerStats::HavePremium();
    if (premium) {
        // Premium players get the doubling without an ad, but only on a won level. It has to
        // happen before the popup is filled, because receivedGold and applied2xGoldReward are read
        // from the updated state.
        if (levelFinished) ApplyDoubleGoldReward();
        AnalyticsEvents::DoubleGoldUsed(currentLevel.name, playMode, premium);
    }
    if (!resultsPopup) return;
    eng::GameObject& go = InstantiateUnderHud(resultsPopup);
    ResultsPopupView* r = go.GetComponent<ResultsPopupView>();
    if (!r) return;
    // The configured count is the fallback: it stays when there is no chapter key or when the
    // lookup throws out_of_range.
    int chapterLevels = Config::campaignChapterLevelsNum;
    try {
        if (!sceneStatsArray.empty()) chapterLevels = LevelStats::GetChapterMaxLevel(sceneStatsArray[0]);
    } catch (const std::out_of_range&) {
    }
    if (playMode == "campaign") {
        r->chapterNum = currentLevel.chapterId;
        r->completedLevels = lvlNum;
        r->totalLevels = chapterLevels;
    } else {
        r->chapterNum = currentAdventuresLvlDifficult;
        // Adventures progress counts from 0, so the first level, with progress 0, is shown as 1
        // completed.
        r->completedLevels = currentAdventuresLvlProgress + 1;
        r->totalLevels = Config::adventuresTotalLevelsWithBoss;
    }
    r->isLevelCompleted = levelFinished;
    r->difficult = "Normal";
    r->mode = playMode;
    r->receivedGold = goldReceived;
    r->totalCraftParts = partsReceived;
    r->totalItems = itemsReceived;
    r->applied2xGoldReward = is2xGoldApplied;
    r->difficultLevel = currentAdventuresLvlDifficult;
    r->chapterFinished = lvlNum == chapterLevels;
}

// The first share of the gold is taken as already paid, so only the same amount is added again.
// With 120 received, the player gains 120 more and the tally becomes 240; a second call changes
// nothing and returns 240.
int SceneDirector::ApplyDoubleGoldReward() {
    if (!is2xGoldApplied) {
        // Must run before goldReceived is doubled, or the player would be paid 240 instead of 120
        // in that example.
        PlayerStats::SetGold(eng::AddClamped(PlayerStats::GetGold(), goldReceived));
        goldReceived *= 2;
        is2xGoldApplied = true;
        AnalyticsEvents::DoubleGoldUsed(currentLevel.name, playMode, PlayerStats::HavePremium());
    }
    return goldReceived;
}

void SceneDirector::StartApplyDoubleRewardAds(ResultsPopupView* pugr) {
    // Remembered before the ad shows; without a pending key it grants nothing.
    currentPopUpGameResults = pugr;
    StartRewardedOffer("DoubleGold", "battle_double_gold");
}

void SceneDirector::ApplyDoubleRewardGoldAdsWatched() {
    // The gold is granted first and does not depend on the popup, which may have been closed while
    // the ad ran.
    ApplyDoubleGoldReward();
    if (ResultsPopupView* r = currentPopUpGameResults.Get()) r->DoubleAdsRewards();
}

void SceneDirector::SkipLvlAdsTry() {
    StartRewardedOffer("SkipLvl", "fortune_add_loot");
}

// A skipped level counts as won: levelFinished is set and the active scene is recorded as progress
// before the hero is sent through the gate, so PlayerEnteredGate sees a finished level.
void SceneDirector::SkipLvlAdsWatched() {
    levelFinished = true;
    PlayerStats::SetMaxChapter(ActiveSceneName());
    PlayerEnteredGate();
}

void SceneDirector::AdventuresSkipLvlAdsStart() {
    StartRewardedOffer("AdventuresSkipLvl", "adventures_skip_lvl");
}

void SceneDirector::AdventuresSkipLvlWatched() {
    RestartLevel();
}

// ---------------------------------------------------------------------------------------------------
// Fortune wheel

void SceneDirector::StartFortuneWheel() {
    Report("StartFortuneWheel");
    if (PlayerControls* p = playerControls.Get()) {
        p->DisableMoving();
        p->joystickActive = true;
    }
    if (!fortunePopup) return;
    // Kept in currentBlack because it stays up behind both wheels; FortuneEnded removes it when
    // the second one closes.
    currentBlack = InstantiateBlack();
    InstantiateUnderHud(fortunePopup);
}

void SceneDirector::FortuneAdsTry(FortunePopupView* popUpFurtune) {
    currentFortunePopup = popUpFurtune;
    StartRewardedOffer("FortuneAddonalLoot", "fortune_add_loot");
}

// The wheel may have closed during the ad, in which case there is no spin to start. Clearing the
// handle ties one watched ad to one wheel.
void SceneDirector::FortuneFortuneAdsTryWatched() {
    if (FortunePopupView* f = currentFortunePopup.Get()) f->StartFortuneAfterAds();
    currentFortunePopup.Reset();
}

// Runs once for each of the two wheels. The regular wheel pays nothing on closing: its prize
// travels with the improved wheel, and both prizes are paid when that one closes.
void SceneDirector::FortuneEnded(FortunePopupView* popup) {
    if (!popup) return;
    if (!popup->improvedLoot) {
        // The second stage: the improved wheel, carrying the free spin's prize.
        if (fortunePopup) {
            eng::GameObject& go = InstantiateUnderHud(fortunePopup);
            if (auto* next = go.GetComponent<FortunePopupView>()) {
                next->freeTryWinnedItem = popup->winnerItem;
                // This mark ends the chain. Without it, closing the second wheel would open a
                // third.
                next->improvedLoot = true;
            }
        }
        eng::Destroy(popup->gameObject());
        return;
    }
    if (popup->freeTryWinnedItem) GetFortuneReward(*popup->freeTryWinnedItem);
    if (popup->winnerItem) GetFortuneReward(*popup->winnerItem);
    if (eng::GameObject* black = currentBlack.Get()) eng::Destroy(*black);
    // Cleared so that ShowGameResultsPopup, 0.6 seconds later in a campaign, makes its own
    // background. Adventures skip the results here and go on through the gate after 1 second.
    currentBlack.Reset();
    eng::Destroy(popup->gameObject());
    if (playMode == "campaign")
        Invoke("ShowGameResultsPopup", 0.6f);
    else
        Invoke("PlayerEnteredGate", 1);
}

// Pays one prize according to its type string. A type that matches no branch is logged and grants
// nothing.
void SceneDirector::GetFortuneReward(const LuckyWheelItem& lwItem) {
    const std::string& t = lwItem.type;
    eng::Log::Info("Fortune prize: {}", t);
    // Prizes go to the player directly, not into the level's tallies.
    if (t == "big-coin" || t == "mid-coin" || t == "small-coin") {
        PlayerStats::SetGold(eng::AddClamped(PlayerStats::GetGold(), lwItem.count));
    } else if (t == "crystal-small" || t == "crystal-mid") {
        PlayerStats::SetCrystals(eng::AddClamped(PlayerStats::GetCrystals(), lwItem.count));
    } else if (t == "parts-green" || t == "parts-gray") {
        // The grade is the text after the dash: "parts-green" becomes "green".
        PlayerStats::AddCraftPartsToInventory(t.substr(t.find('-') + 1), lwItem.count, false);
    } else if (t == "heal-kit") {
        const eng::Vec3 at = playerControls ? playerControls->transform().position() : eng::Vec3{};
        // Each kit restores a share of the health in PlayerStats, with the fraction cut off: a
        // share of 0.25 of 150 gives 37. Five such kits appear at the hero, or at the default
        // position when there is no hero.
        const int hp = static_cast<int>(Config::fortuneHealKitPercentToRestore *
                                        static_cast<float>(PlayerStats::health));
        for (int i = 0; i < 5; ++i) SpawnHealKit(at, hp);
    }
}

// ---------------------------------------------------------------------------------------------------
// Start-of-level offers and premium

void SceneDirector::HealKitsPromoAdsStart() {
    StartRewardedOffer("HealKitsPromo", "battle_heal_kits_promo");
    // The offer's popup is gone whatever the ad does; an ad that is not ready, fails or is closed early
    // grants nothing, and the fight still has to begin. The call waits while an ad pauses the game.
    Invoke("GoGoAgro", 2);
}

// With too few crystals nothing is paid, granted or scheduled. Otherwise the purchase goes through
// the same payout as the ad, so both give the same kits and start the fight.
void SceneDirector::HealKitsPromoGetByCrystals() {
    if (PlayerStats::GetCrystals() < Config::healKitsPromoCrystalsCost) return;
    PlayerStats::SetCrystals(
        eng::AddClamped(PlayerStats::GetCrystals(), -1LL * Config::healKitsPromoCrystalsCost));
    HealKitsPromoAdWatched();
}

void SceneDirector::HealKitsPromoAdWatched() {
    const eng::Vec3 at = playerControls ? playerControls->transform().position() : eng::Vec3{};
    const int hp =
        static_cast<int>(Config::fortuneHealKitPercentToRestore * static_cast<float>(PlayerStats::health));
    for (int i = 0; i < Config::healKitAdsPromotionCount; ++i) SpawnHealKit(at, hp);
    // The crystal purchase depends on this call to begin the fight. After a watched ad,
    // HealKitsPromoAdsStart has scheduled one as well, so GoGoAgro has to cope with being called
    // twice.
    Invoke("GoGoAgro", 2);
}

// Declining must still start the fight, after the same 2 seconds as accepting. SpecialPromotionNo
// does the same for the other offer.
void SceneDirector::MedKitPromotionNo() {
    Invoke("GoGoAgro", 2);
}

void SceneDirector::SpecialPromotionNo() {
    Invoke("GoGoAgro", 2);
}

void SceneDirector::RestartWithoutPromo() {
    // The flag is static, so it outlives the scene that RestartLevel replaces.
    canShowPromo = false;
    Invoke("RestartLevel", 0.5f);
}

void SceneDirector::ShowGetPremiumPopup(const std::string& popupSource) {
    if (!getPremiumPopup) return;
    // This background is handed to the popup and not kept in currentBlack, so PauseGame does not
    // take it for an open screen.
    eng::GameObject* black = InstantiateBlack();
    eng::GameObject& go = InstantiateUnderHud(getPremiumPopup);
    if (auto* p = go.GetComponent<PremiumPopupView>()) {
        p->inGameMode = true;
        p->black = black;
        p->openSource = popupSource;
    }
}

// ---------------------------------------------------------------------------------------------------
// Store review

void SceneDirector::RequsetReviews() {
    StartRoutine(ReviewRoutine());
}

// Works in two steps: it asks for a review flow, then launches it with the result of the first.
// Each step is awaited, and a failure only logs a warning.
eng::Routine SceneDirector::ReviewRoutine() {
    // The platform decides whether the rating dialog shows; the game grants nothing for it.
    // The waits are named locals: GCC 12 destroys a lambda temporary inside co_await twice.
    std::shared_ptr<ReviewOperation> request = Services::review().RequestReviewFlow();
    // The lambda holds its own shared_ptr, which keeps the operation alive for as long as the wait
    // polls it.
    const eng::WaitUntil requested{[request] { return request->IsDone(); }};
    co_await requested;
    // The result is checked as well as the error, because the launch below dereferences it.
    if (request->Error() != ReviewErrorCode::NoError || !request->GetResult()) {
        eng::Log::Warn("Review request failed: {}", static_cast<int>(request->Error()));
        co_return;
    }
    std::shared_ptr<ReviewOperation> launch = Services::review().LaunchReviewFlow(*request->GetResult());
    const eng::WaitUntil launched{[launch] { return launch->IsDone(); }};
    co_await launched;
    if (launch->Error() != ReviewErrorCode::NoError)
        eng::Log::Warn("Review launch failed: {}", static_cast<int>(launch->Error()));
}
