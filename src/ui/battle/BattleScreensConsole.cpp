// The battle screens on the console: each popup class reads and drives the popup of that kind that is
// open in the current scene (the newest one when there are two).
#include "battle/SceneDirector.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/ScreensSettings.h"
#include "ui/battle/BattleScreens.h"
#include "ui/battle/LuckyWheelItemScript.h"
#include "ui/battle/Pause.h"
#include "ui/battle/PopUpFortune.h"
#include "ui/battle/PopUpGameResults.h"
#include "ui/battle/PopUpHealerPack.h"
#include "ui/battle/PopUpPause.h"
#include "ui/battle/PopUpWeaponPromo.h"
#include "ui/battle/PopupYouDied.h"
#include "ui/menu/AreYouSurePopup.h"
#include "ui/menu/CanvasPopupHelper.h"
#include "ui/menu/FreeOfferConfirm.h"
#include "ui/menu/GetGemsPopup.h"
#include "ui/menu/GetPremPopup.h"

namespace {

// Searches the scene again on each call, so no pointer to a popup is kept between console commands
// and a popup closed in the meantime is not touched. The price is a search per call, and the
// result can be null, so a caller that reads through it has to test it first.
template <class T>
T* Current() {
    // Without an engine there is no scene to search; the caller gets the same null as when no such
    // popup is open.
    eng::Engine* e = eng::Engine::TryGet();
    if (!e) return nullptr;
    std::vector<T*> all = e->scene().FindObjectsOfType<T>();
    // The last match is taken: of two found popups, all[1] is returned. The empty test has to come
    // first, because back() on an empty vector is undefined.
    return all.empty() ? nullptr : all.back();
}

// Null while the Instance reference is empty, for example outside a level, so the lambdas below
// test the result before calling a method on it.
SceneDirector* Director() {
    return SceneDirector::Instance.Get();
}

// A null sector becomes JSON null, so the console can tell "no sector yet" from a sector whose
// count is 0. The link to the tile on screen, lwScript, is not part of the output.
eng::Json SectorJson(const LuckyWheelItemPtr& item) {
    if (!item) return nullptr;
    return eng::Json{{"type", item->type},
                     {"count", item->count},
                     {"chanceMin", item->chanceMin},
                     {"chanceMax", item->chanceMax}};
}

// Operations given as member pointers run on the director that the first lambda returns. Those
// that need a popup as an argument are wrapped in lambdas instead, which look the popup up when
// the operation is called, not when it is registered.
void RegisterDirectorScreens(eng::Console& c) {
    auto& k = c.Singleton<SceneDirector>("SceneDirector", [] { return Director(); });
    k.Field("is2xGoldApplied", &SceneDirector::is2xGoldApplied)
        .Op("ApplyDoubleGoldReward", &SceneDirector::ApplyDoubleGoldReward)
        .Op("StartApplyDoubleRewardAds",
            [] {
                // The director takes the results popup as an argument, so the one open at this
                // moment is passed along, or null if there is none.
                if (SceneDirector* d = Director()) d->StartApplyDoubleRewardAds(Current<PopUpGameResults>());
            })
        .Op("ApplyDoubleRewardGoldAdsWatched", &SceneDirector::ApplyDoubleRewardGoldAdsWatched)
        .Op("AdventuresSkipLvlAdsStart", &SceneDirector::AdventuresSkipLvlAdsStart)
        .Op("AdventuresSkipLvlWatched", &SceneDirector::AdventuresSkipLvlWatched)
        .Op("FortuneAdsTry",
            [] {
                if (SceneDirector* d = Director()) d->FortuneAdsTry(Current<PopUpFortune>());
            })
        .Op("FortuneFortuneAdsTryWatched", &SceneDirector::FortuneFortuneAdsTryWatched)
        .Op("FortuneEnded",
            [] {
                if (SceneDirector* d = Director()) d->FortuneEnded(Current<PopUpFortune>());
            })
        .Op("GetFortuneReward",
            [](const std::string& type, int count) {
                // Builds a sector on the spot from the two typed values, such as "heal-kit" and 2,
                // and leaves the other members zero or empty. A reward can thus be given without a
                // wheel being open or spun.
                if (SceneDirector* d = Director()) d->GetFortuneReward(LuckyWheelItem{type, count, 0, 0, {}});
            })
        .Op("HealKitsPromoAdsStart", &SceneDirector::HealKitsPromoAdsStart)
        .Op("HealKitsPromoGetByCrystals", &SceneDirector::HealKitsPromoGetByCrystals)
        .Op("HealKitsPromoAdWatched", &SceneDirector::HealKitsPromoAdWatched)
        .Op("MedKitPromotionNo", &SceneDirector::MedKitPromotionNo)
        .Op("SpecialPromotionNo", &SceneDirector::SpecialPromotionNo)
        .Op("RestartWithoutPromo", &SceneDirector::RestartWithoutPromo)
        .Op("ShowGetPremiumPopup", &SceneDirector::ShowGetPremiumPopup)
        .Op("UnPauseGame", [] {
            // The pause popup goes along as the argument, as the wheel does for FortuneEnded.
            if (SceneDirector* d = Director()) d->UnPauseGame(Current<PopUpPause>());
        });
}

// The timer's fields are registered next to the operations, so its state can be read before and
// after a call such as SkipTimer.
void RegisterDeathPopup(eng::Console& c) {
    auto& k = c.Singleton<PopupYouDied>("PopupYouDied", [] { return Current<PopupYouDied>(); });
    k.Field<PopupYouDied, std::string>("yesMode", &PopupYouDied::yesMode)
        .Field("startTime", &PopupYouDied::startTime)
        .Field("lastSecond", &PopupYouDied::lastSecond)
        .Field("timerIsSkipped", &PopupYouDied::timerIsSkipped)
        .Op("NoResurrect", &PopupYouDied::NoResurrect)
        .Op("AdsResurrect", &PopupYouDied::AdsResurrect)
        .Op("CrystalsResurrect", &PopupYouDied::CrystalsResurrect)
        .Op("FreeResurrect", &PopupYouDied::FreeResurrect)
        .Op("SkipTimer", &PopupYouDied::SkipTimer)
        .Op("PremiumActivatedCb", &PopupYouDied::PremiumActivatedCb)
        .Op("UpdateUi", &PopupYouDied::UpdateUi);
}

// Works on the results popup itself, so these operations take the same methods as its buttons
// would need; the gold operations that belong to the director are registered in
// RegisterDirectorScreens.
void RegisterResultsPopup(eng::Console& c) {
    using R = PopUpGameResults;
    auto& k = c.Singleton<R>("PopUpGameResults", [] { return Current<R>(); });
    k.Field<R, int>("chapterNum", &R::chapterNum)
        .Field<R, int>("completedLevels", &R::completedLevels)
        .Field<R, int>("totalLevels", &R::totalLevels)
        .Field<R, bool>("isLevelCompleted", &R::isLevelCompleted)
        .Field<R, std::string>("difficult", &R::difficult)
        .Field<R, std::string>("mode", &R::mode)
        .Field<R, int>("receivedGold", &R::receivedGold)
        .Field<R, int>("totalCraftParts", &R::totalCraftParts)
        .Field<R, int>("totalItems", &R::totalItems)
        .Field<R, bool>("applied2xGoldReward", &R::applied2xGoldReward)
        .Field<R, int>("difficultLevel", &R::difficultLevel)
        .Field<R, bool>("chapterFinished", &R::chapterFinished)
        .Field("endClicked", &R::endClicked)
        .Op("ApplyDoubleRewardAdsClick", &R::ApplyDoubleRewardAdsClick)
        .Op("No2xGoldClick", &R::No2xGoldClick)
        .Op("NextLvlClick", &R::NextLvlClick)
        .Op("RestartLvlClick", &R::RestartLvlClick)
        .Op("SkipLvlClick", &R::SkipLvlClick)
        .Op("RestartLvlAdventuresAds", &R::RestartLvlAdventuresAds)
        .Op("EndClick", &R::EndClick)
        .Op("DoubleAdsRewards", &R::DoubleAdsRewards)
        .Op("PremiumActivatedCb", &R::PremiumActivatedCb)
        .Op("BuildUi", &R::BuildUi);
}

// Plain numbers and flags are bound as fields. The sectors are pointers to structures, so they are
// given as read-only JSON made by SectorJson, and their getters receive no object and must find
// the wheel and test it themselves.
void RegisterFortune(eng::Console& c) {
    using F = PopUpFortune;
    auto& k = c.Singleton<F>("PopUpFortune", [] { return Current<F>(); });
    k.Field<F, bool>("improvedLoot", &F::improvedLoot)
        .Field("smallCoinCount", &F::smallCoinCount)
        .Field("midCoinCount", &F::midCoinCount)
        .Field("bigCoinCount", &F::bigCoinCount)
        .Field("smallCrystalsCount", &F::smallCrystalsCount)
        .Field("midCrystalsCount", &F::midCrystalsCount)
        .Field("countSteps", &F::countSteps)
        .Field("currentStep", &F::currentStep)
        .Field("stepTimer", &F::stepTimer)
        .Field("nextStep", &F::nextStep)
        .Field("luckStarted", &F::luckStarted)
        .Field("luckCanStart", &F::luckCanStart)
        .ReadOnly("winnerItem",
                  [] { return Current<F>() ? SectorJson(Current<F>()->winnerItem) : eng::Json(nullptr); })
        .ReadOnly(
            "freeTryWinnedItem",
            [] { return Current<F>() ? SectorJson(Current<F>()->freeTryWinnedItem) : eng::Json(nullptr); })
        .ReadOnly(
            "currentStepItem",
            [] { return Current<F>() ? SectorJson(Current<F>()->currentStepItem) : eng::Json(nullptr); })
        .ReadOnly("regularWheelLoot",
                  [] {
                      // Starts as an empty array, so without an open wheel the answer is [] and
                      // not null, unlike the single sectors above. A script can loop over it
                      // without a test.
                      eng::Json a = eng::Json::array();
                      if (F* f = Current<F>())
                          for (const LuckyWheelItemPtr& item : f->regularWheelLoot)
                              a.push_back(SectorJson(item));
                      return a;
                  })
        .Op("StartFortune", &F::StartFortune)
        .Op("StartAdsFortune", &F::StartAdsFortune)
        .Op("StartFortuneAfterAds", &F::StartFortuneAfterAds)
        .Op("PoupNoSndTry", &F::PoupNoSndTry)
        .Op("PopupEnd", &F::PopupEnd)
        .Op("WinnerDropAnimation", &F::WinnerDropAnimation)
        .Op("PremiumActivatedCb", &F::PremiumActivatedCb)
        .Op("WinnerFor", [](float r) {
            return Current<F>() ? SectorJson(Current<F>()->WinnerFor(r)) : eng::Json(nullptr);
        });
    // Registered as static because a wheel has many tiles and "the newest one" would not say which
    // is meant; the caller names the tile by its index in regularWheelLoot.
    auto& tile = c.Static("LuckyWheelItemScript");
    tile.Op("SetChoosed", [](int index) {
        F* f = Current<F>();
        // The index is tested while it is still signed: -1 would become a huge number in the
        // size_t cast below. With 8 sectors, 0 to 7 pass and 8 returns without effect.
        if (!f || index < 0 || index >= static_cast<int>(f->regularWheelLoot.size())) return;
        // A sector whose tile reference is empty is skipped. SetChoosed lifts the veil of this one
        // tile only; a tile highlighted earlier stays highlighted.
        if (auto* s = f->regularWheelLoot[static_cast<size_t>(index)]->lwScript.Get()) s->SetChoosed();
    });
}

void RegisterPauseAndOffers(eng::Console& c) {
    // Goes through the button's own method, so its rule holds here too: nothing is paused while
    // the director's currentBlack is set.
    c.Singleton<Pause>("Pause", [] { return Current<Pause>(); }).Op("PauseGame", &Pause::PauseGame);
    c.Singleton<PopUpPause>("PopUpPause", [] { return Current<PopUpPause>(); })
        .Field("soundEnabled", &PopUpPause::soundEnabled)
        .Op("ResumeGame", &PopUpPause::ResumeGame)
        .Op("BackMainMenuAYouSurePopup", &PopUpPause::BackMainMenuAYouSurePopup)
        .Op("EndGame", &PopUpPause::EndGame)
        .Op("EnableGameSounds", &PopUpPause::EnableGameSounds)
        .Op("DisableGameSounds", &PopUpPause::DisableGameSounds);
    c.Singleton<AreYouSurePopup>("AreYouSurePopup", [] { return Current<AreYouSurePopup>(); })
        .Op("BackClick", &AreYouSurePopup::BackClick)
        .Op("LeaveClick", &AreYouSurePopup::LeaveClick);
    c.Singleton<PopUpHealerPack>("PopUpHealerPack", [] { return Current<PopUpHealerPack>(); })
        .Field("promoUsed", &PopUpHealerPack::promoUsed)
        .Op("OnCrystalsClick", &PopUpHealerPack::OnCrystalsClick)
        .Op("OnYesClick", &PopUpHealerPack::OnYesClick)
        .Op("OnNoClick", &PopUpHealerPack::OnNoClick);
    // itemSource is offered for reading only, since it is a pointer that may be empty and cannot
    // be bound like a plain field.
    c.Singleton<PopUpSpecialPromo>("PopUpSpecialPromo", [] { return Current<PopUpSpecialPromo>(); })
        .ReadOnly("itemSource",
                  [] {
                      PopUpSpecialPromo* p = Current<PopUpSpecialPromo>();
                      // Tests the popup before its pointer, so either one missing gives JSON null.
                      // Both branches are wrapped in eng::Json because the conditional operator
                      // needs a common type.
                      return p && p->itemSource ? eng::Json(*p->itemSource) : eng::Json(nullptr);
                  })
        .Op("BuyByCrystals", &PopUpSpecialPromo::BuyByCrystals)
        .Op("OnNoClick", &PopUpSpecialPromo::OnNoClick);
    c.Singleton<GetPremPopup>("GetPremPopup", [] { return Current<GetPremPopup>(); })
        .Field<GetPremPopup, bool>("inGameMode", &GetPremPopup::inGameMode)
        .Field<GetPremPopup, std::string>("openSource", &GetPremPopup::openSource)
        .Op("ClickPurchase", &GetPremPopup::ClickPurchase)
        .Op("Close", &GetPremPopup::Close);
    c.Singleton<GetGemsPopup>("GetGemsPopup", [] { return Current<GetGemsPopup>(); })
        .Op("BuyCrystals",
            [](int crystals) {
                // One lookup serves both uses of p, so the purchase and the object passed with it
                // belong to the same popup.
                if (GetGemsPopup* p = Current<GetGemsPopup>()) p->BuyCrystals(crystals, p->gameObject());
            })
        .Op("CloseClick", &GetGemsPopup::CloseClick);
    c.Singleton<FreeOfferConfirm>("FreeOfferConfirm", [] { return Current<FreeOfferConfirm>(); })
        .Op("ConfirmClick", &FreeOfferConfirm::ConfirmClick)
        .Op("CancelClick", &FreeOfferConfirm::CancelClick);
    c.Singleton<CanvasPopupHelper>("CanvasPopupHelper", [] { return Current<CanvasPopupHelper>(); })
        .Op("OpenGetCrystalsPopup", &CanvasPopupHelper::OpenGetCrystalsPopup)
        .Op("OpenSpecialPromoPopup", &CanvasPopupHelper::OpenSpecialPromoPopup);
    // Needs no popup and no level: getter and setter both fetch ScreensSettings::Current() at the
    // time of the call, so a change is seen by the next read.
    c.Static("ScreensSettings")
        .Property(
            "paidOffers", [] { return ScreensSettings::Current().paidOffers; },
            [](bool on) { ScreensSettings::Current().paidOffers = on; });
}

}  // namespace

// Hands over lambdas and member pointers and looks up no popup itself, so no level has to be
// loaded yet. No group uses what another has registered.
void RegisterBattleScreensConsole(eng::Console& c) {
    RegisterDirectorScreens(c);
    RegisterDeathPopup(c);
    RegisterResultsPopup(c);
    RegisterFortune(c);
    RegisterPauseAndOffers(c);
}
