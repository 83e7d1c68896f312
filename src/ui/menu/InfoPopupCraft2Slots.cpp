/*
 * Sells one extra craft try and goes straight on to the craft popup for the chosen slot. The
 * crystal path pays and saves directly, while the ad path marks nowShowingAds and finishes in the
 * reward handler. Both raise the free craft tries by one, open the craft through BattlePanel and
 * close without the backdrop, which the next popup takes over. Ad and premium taps count only
 * between the end of the opening animation and the start of closing.
 */
#include "ui/menu/InfoPopupCraft2Slots.h"

#include "data/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/PlayerProgress.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsEvents.h"
#include "services/GameAdsManager.h"
#include "ui/UiLayout.h"
#include "ui/WidgetState.h"
#include "ui/menu/BattlePanel.h"
#include "ui/menu/CanvasPopupHelper.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/PopUpClass.h"

using WidgetState::Show;

void InfoPopupCraft2Slots::Start() {
    eng::Ref<InfoPopupCraft2Slots> self(this);
    earned_ = GameAdsManager::RewardedEarnedAction.Subscribe([self](bool finished) {
        if (auto* s = self.Get()) s->onNonSkippableVideoClosed(finished);
    });
    failed_ = GameAdsManager::RewardedErrorAction.Subscribe([self] {
        if (auto* s = self.Get()) s->onNonSkippableVideoShowFailed();
    });
    // Exactly one of the two buttons is shown: the value 1 offers crystals, and any other value
    // offers the ad.
    const bool forCrystals = Config::craftSlotsForCrystals == 1;
    Show(crystalsBtn, forCrystals);
    Show(adsBtn, !forCrystals);
    if (eng::Text* t = crystalsCostText.Get()) t->text = std::to_string(Config::craftSlotsCrystalsCost);
    // A helper that was already assigned is kept; otherwise it is taken from the menu canvas, so
    // mmc has to be set before Start for this to work.
    if (!cph)
        if (MainMenuCanvas* m = mmc.Get()) cph = m->GetComponent<CanvasPopupHelper>();
    if (auto* anim = GetComponent<PopUpClass>()) {
        // buttonsActive starts false and turns true here, so ad and premium taps during the
        // opening animation are ignored.
        anim->Opened.Subscribe([self] {
            if (auto* s = self.Get()) s->buttonsActive = true;
        });
    }
}

void InfoPopupCraft2Slots::OnDestroy() {
    GameAdsManager::RewardedEarnedAction.Unsubscribe(earned_);
    GameAdsManager::RewardedErrorAction.Unsubscribe(failed_);
}

// Without a PopUpClass there is no closing state to check, and buttonsActive alone decides.
bool InfoPopupCraft2Slots::Active() const {
    const auto* anim = GetComponent<PopUpClass>();
    return buttonsActive && (!anim || !anim->closing());
}

void InfoPopupCraft2Slots::SetButtons(bool on) {
    buttonsActive = on;
    // The crystal button and closing keep working after a refused ad.
    for (const auto& b : {adsBtn}) {
        if (eng::GameObject* g = b.Get())
            if (auto* btn = g->GetComponent<eng::Button>()) btn->interactable = on;
    }
    if (eng::Transform* prem = transform().Find("premiumButton"))
        if (auto* btn = prem->gameObject().GetComponent<eng::Button>()) btn->interactable = on;
}

void InfoPopupCraft2Slots::OnCrystalsClick() {
    const auto* anim = GetComponent<PopUpClass>();
    // This path checks only for closing, not Active(), so the crystal button still answers after
    // an ad tap has switched buttonsActive off.
    if (anim && anim->closing()) return;
    const int cost = Config::craftSlotsCrystalsCost;
    if (PlayerStats::GetCrystals() < cost || promoUsed) {
        if (CanvasPopupHelper* c = cph.Get()) c->OpenGetCrystalsPopup();
        return;
    }
    // Set before the payment so that one popup can charge only once. With 50 crystals and a cost
    // of 50 the purchase passes and leaves 0.
    promoUsed = true;
    PlayerStats::SetCrystals(PlayerStats::GetCrystals() - cost);
    PlayerStats::SetFreeCraftTry(PlayerStats::freeCraftTry + 1);
    // The crystals are gone for good: the slot bought with them must outlive a restart too.
    PlayerProgress::SaveProgress(true);
    if (BattlePanel* p = bp.Get()) p->StaftCraftPopup(slotId, black.Get());
    // The backdrop was just handed to the craft popup, so it must survive this one.
    Close(false);
}

void InfoPopupCraft2Slots::WatchAdsSlot() {
    if (!Active()) return;
    // Switched off before the ad is tried, so a second tap cannot request another ad.
    SetButtons(false);
    GameAdsManager* ads = GameAdsManager::Instance;
    if (!ads || !ads->CanShowRewarded()) {
        if (MainMenuCanvas* m = mmc.Get()) m->MessageAdsNotReadyYet();
        return;
    }
    nowShowingAds = "OpenCraftSlot";
    ads->ShowRewarded();
    AnalyticsEvents::AdsShow("add_craft_slot");
}

// Rewards only an ad watched to the end that this popup asked for. The mark is cleared in either
// case, so a later event finds nothing pending.
void InfoPopupCraft2Slots::onNonSkippableVideoClosed(bool finished) {
    if (finished && nowShowingAds == "OpenCraftSlot") OpenSlotAdsWatched();
    nowShowingAds.clear();
}

void InfoPopupCraft2Slots::onNonSkippableVideoShowFailed() {
    // Only the ad this popup asked for.
    if (nowShowingAds.empty()) return;
    if (MainMenuCanvas* m = mmc.Get()) m->SimpleMessage("Video Show Failed");
    nowShowingAds.clear();
}

void InfoPopupCraft2Slots::OpenSlotAdsWatched() {
    PlayerStats::SetFreeCraftTry(PlayerStats::freeCraftTry + 1);
    if (BattlePanel* p = bp.Get()) p->StaftCraftPopup(slotId, black.Get());
    Close(false);
}

void InfoPopupCraft2Slots::GetPrem() {
    if (!Active()) return;
    SetButtons(false);
    // The premium popup reuses the same backdrop, which is why the close below leaves it in place.
    if (MainMenuCanvas* m = mmc.Get()) m->OpenGetPremiumPopup(black.Get());
    Close(false);
}

void InfoPopupCraft2Slots::Close(bool destroyBlack) {
    if (auto* anim = GetComponent<PopUpClass>()) {
        // PopUpClass gets the current backdrop just before closing, because destroyBlack refers to
        // that object.
        anim->blackBg = black;
        anim->CloseAnimated(destroyBlack);
    }
}

eng::Template InfoPopupCraft2Slots::MakeTemplate() {
    return eng::Template("InfoPopupCraft2Slots", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/craft_2slots");
        root.AddComponent<PopUpClass>();
        auto& p = root.AddComponent<InfoPopupCraft2Slots>();
        p.crystalsCostText = &layout.TextOf("crystalsCostText");
        p.adsBtn = &layout.Object("adsButton");
        p.crystalsBtn = &layout.Object("crystalsButton");
        layout.OnClick("crystalsButton", p, &InfoPopupCraft2Slots::OnCrystalsClick);
        layout.OnClick("adsButton", p, &InfoPopupCraft2Slots::WatchAdsSlot);
        layout.OnClick("premiumButton", p, &InfoPopupCraft2Slots::GetPrem);
        eng::Ref<InfoPopupCraft2Slots> self(&p);
        layout.OnClick("closeButton", [self] {
            if (auto* s = self.Get()) s->Close(true);
        });
    });
}
