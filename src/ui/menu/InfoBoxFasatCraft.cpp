/*
 * Runs the speed-up box of one craft. Start picks which button to offer from the time left and the
 * player's crystals, and Update renews the timer and price about once a second. Crystals and
 * premium speed the craft up at once through BattlePanel. The ad path only marks its request in
 * nowShowingAds and waits for the shared reward events, which Start subscribes to and OnDestroy
 * releases.
 */
#include "ui/menu/InfoBoxFasatCraft.h"

#include <cmath>

#include "data/Config.h"
#include "data/Helpers.h"
#include "engine/base/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsEvents.h"
#include "services/GameAdsManager.h"
#include "ui/UiLayout.h"
#include "ui/WidgetState.h"
#include "ui/menu/BattlePanel.h"
#include "ui/menu/CraftItem.h"
#include "ui/menu/MainMenuCanvas.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/ShopPopupBlack.h"

using WidgetState::Set;
using WidgetState::Show;

// Gives 0 when the box has no craft to look at. The value is cut to whole seconds and is not
// clamped, so callers that care about a finished craft compare the end time themselves.
int InfoBoxFasatCraft::SecondsLeft() const {
    const CraftItem* c = craftItem.Get();
    if (!c || !c->craftingItemLink) return 0;
    return static_cast<int>((c->craftingItemLink->endTime - eng::Clock::Now()).seconds);
}

void InfoBoxFasatCraft::ReadyMode() {
    Set(craftTimerText, "Ready!");
    Show(buttonFinishCrystals, false);
    Show(buttonSpeedUpByAds, false);
    Show(buttonPremiumSpeedUp, false);
}

// Needs craftItem set beforehand, because the choice of buttons is made here and a missing craft
// counts as ready. Enough crystals wins over the other offers, then a used ad speed-up leaves only
// the red price, and otherwise the ad or premium button appears.
void InfoBoxFasatCraft::Start() {
    const CraftItem* c = craftItem.Get();
    const CraftingItemPtr ci = c ? c->craftingItemLink : nullptr;
    if (ci && eng::Clock::Now() < ci->endTime) {
        const int s = SecondsLeft();
        Set(craftTimerText, Helpers::SecondsToTimeLeft(s));
        const int cost = PlayerStats::GetCraftCrystalsFinishCost(static_cast<float>(s));
        Set(buttonFinishCrystalsCostText, std::to_string(cost));
        // Having exactly the price is enough: with 10 crystals and a cost of 10 the white price is
        // shown.
        if (PlayerStats::GetCrystals() >= cost) {
            Show(buttonFinishCrystals, true);
            if (eng::Text* t = buttonFinishCrystalsCostText.Get()) t->color = eng::Color::White();
            Show(buttonSpeedUpByAds, false);
            Show(buttonPremiumSpeedUp, false);
        } else if (ci->adsSpeedUpUsed) {
            Show(buttonFinishCrystals, true);
            if (eng::Text* t = buttonFinishCrystalsCostText.Get()) t->color = Config::redColor;
            Show(buttonSpeedUpByAds, false);
            Show(buttonPremiumSpeedUp, false);
        } else {
            Show(buttonFinishCrystals, false);
            const bool premium = PlayerStats::HavePremium();
            Show(buttonPremiumSpeedUp, premium);
            Show(buttonSpeedUpByAds, !premium);
            const int r = ci->GetCraftAdsSpeedUpSeconds();
            // Tells a speed-up that shortens the wait from one that ends it. With 1800 seconds of
            // speed-up and 5400 left, the time captions show; with 900 left, the "open now"
            // captions replace them.
            const bool partial = r < s;
            for (auto* t : {&buttonSpeedUpByAdsTimeText, &buttonSpeedUpPremiumTimeText}) {
                Set(*t, Helpers::SecondsToTimeLeft(r));
                Show(*t, partial);
            }
            Show(buttonSpeedUpByAdsTimeTitleText, partial);
            Show(buttonSpeedUpPremiumTimeTitleText, partial);
            Show(buttonSpeedUpByAdsOpenNowText, !partial);
            Show(buttonSpeedUpPremiumOpenNowText, !partial);
        }
    } else {
        ReadyMode();
    }
    eng::Ref<InfoBoxFasatCraft> self(this);
    // These events are shared by every rewarded ad, so the handlers check nowShowingAds before
    // acting. The reference makes a late call do nothing once the box is gone.
    earned_ = GameAdsManager::RewardedEarnedAction.Subscribe([self](bool finished) {
        if (auto* b = self.Get()) b->onNonSkippableVideoClosed(finished);
    });
    failed_ = GameAdsManager::RewardedErrorAction.Subscribe([self] {
        if (auto* b = self.Get()) b->onNonSkippableVideoShowFailed();
    });
}

void InfoBoxFasatCraft::OnDestroy() {
    GameAdsManager::RewardedEarnedAction.Unsubscribe(earned_);
    GameAdsManager::RewardedErrorAction.Unsubscribe(failed_);
}

// Only the timer and price texts are renewed while the craft runs; the choice of buttons stays as
// Start made it. Once the end time is reached, all three buttons are hidden.
void InfoBoxFasatCraft::Refresh() {
    const CraftItem* c = craftItem.Get();
    if (!c || !c->craftingItemLink || eng::Clock::Now() >= c->craftingItemLink->endTime) {
        ReadyMode();
        return;
    }
    const int s = SecondsLeft();
    Set(craftTimerText, Helpers::SecondsToTimeLeft(s));
    Set(buttonFinishCrystalsCostText,
        std::to_string(PlayerStats::GetCraftCrystalsFinishCost(static_cast<float>(s))));
}

void InfoBoxFasatCraft::Update() {
    // Rounding up gives one value for a whole second: 12.1 and 12.9 both give 13, so only the
    // first of them refreshes, and 13.1 gives 14 and refreshes again. The initial -1 lets the
    // first frame through.
    const int second = static_cast<int>(std::ceil(eng::Time::time()));
    if (second == lastSecond) return;
    lastSecond = second;
    Refresh();
}

// With a backdrop, the closing is handed to it as if it had been tapped, with this box named as
// the object to close along. Without one, the box destroys itself.
void InfoBoxFasatCraft::CloseThroughBlack() {
    if (ShopPopupBlack* b = black.Get()) {
        b->closeOnClick = true;
        b->closeWith = &gameObject();
        b->BlackCloseByClick();
    } else {
        eng::Destroy(gameObject());
    }
}

void InfoBoxFasatCraft::SpeedUpCrystals() {
    // The price is worked out again at the tap, since the time left has changed since the box
    // opened.
    const int cost = PlayerStats::GetCraftCrystalsFinishCost(static_cast<float>(SecondsLeft()));
    if (PlayerStats::GetCrystals() < cost) {
        if (MainMenuCanvas* m = mmc.Get()) m->SimpleMessage("Not Enough Crystals");
        return;
    }
    if (BattlePanel* p = bp.Get())
        if (CraftItem* c = craftItem.Get()) p->SpeedUpCraft(*c, "crystals");
    CloseThroughBlack();
}

void InfoBoxFasatCraft::SpeedUpAds() {
    GameAdsManager* ads = GameAdsManager::Instance;
    if (!ads || !ads->CanShowRewarded()) {
        if (MainMenuCanvas* m = mmc.Get()) m->MessageAdsNotReadyYet();
        return;
    }
    // Marked before the ad is shown, because the result handlers ignore an ad that has no mark,
    // even if the result arrives during the call.
    nowShowingAds = "SpeedUpCraft";
    ads->ShowRewarded();
    AnalyticsEvents::AdsShow("speed_up_craft");
}

void InfoBoxFasatCraft::SpeedUpByPremium() {
    if (BattlePanel* p = bp.Get())
        if (CraftItem* c = craftItem.Get()) p->SpeedUpCraft(*c, "premium");
    CloseThroughBlack();
}

// An ad that was not watched to the end gives no speed-up but still clears the mark. On success
// the mark is cleared first, so a repeated event cannot speed up the craft twice.
void InfoBoxFasatCraft::onNonSkippableVideoClosed(bool finished) {
    if (finished && nowShowingAds == "SpeedUpCraft") {
        nowShowingAds.clear();
        if (BattlePanel* p = bp.Get())
            if (CraftItem* c = craftItem.Get()) p->SpeedUpCraft(*c, "ads");
        CloseThroughBlack();
        return;
    }
    nowShowingAds.clear();
}

void InfoBoxFasatCraft::onNonSkippableVideoShowFailed() {
    // An empty mark means the failed ad was requested elsewhere, so this box shows no message for
    // it.
    if (nowShowingAds.empty()) return;
    if (MainMenuCanvas* m = mmc.Get()) m->SimpleMessage("Video Show Failed");
    nowShowingAds.clear();
}

eng::Template InfoBoxFasatCraft::MakeTemplate() {
    return eng::Template("InfoBoxFasatCraft", [](eng::GameObject& root) {
        UiLayout layout(root, "menu/craft_fast");
        root.AddComponent<PopUpClass>();
        auto& b = root.AddComponent<InfoBoxFasatCraft>();
        b.craftTimerText = &layout.TextOf("craftTimerText");
        b.buttonFinishCrystals = &layout.Object("buttonFinishCrystals");
        b.buttonFinishCrystalsCostText = &layout.TextOf("buttonFinishCrystalsCostText");
        b.buttonSpeedUpByAds = &layout.Object("buttonSpeedUpByAds");
        b.buttonPremiumSpeedUp = &layout.Object("buttonPremiumSpeedUp");
        b.buttonSpeedUpByAdsTimeText = &layout.TextOf("buttonSpeedUpByAdsTimeText");
        b.buttonSpeedUpByAdsTimeTitleText = &layout.TextOf("buttonSpeedUpByAdsTimeTitleText");
        b.buttonSpeedUpByAdsOpenNowText = &layout.TextOf("buttonSpeedUpByAdsOpenNowText");
        b.buttonSpeedUpPremiumTimeText = &layout.TextOf("buttonSpeedUpPremiumTimeText");
        b.buttonSpeedUpPremiumTimeTitleText = &layout.TextOf("buttonSpeedUpPremiumTimeTitleText");
        b.buttonSpeedUpPremiumOpenNowText = &layout.TextOf("buttonSpeedUpPremiumOpenNowText");
        layout.OnClick("buttonFinishCrystals", b, &InfoBoxFasatCraft::SpeedUpCrystals);
        layout.OnClick("buttonSpeedUpByAds", b, &InfoBoxFasatCraft::SpeedUpAds);
        layout.OnClick("buttonPremiumSpeedUp", b, &InfoBoxFasatCraft::SpeedUpByPremium);
        layout.OnClick("closeButton", b, &InfoBoxFasatCraft::CloseThroughBlack);
    });
}
