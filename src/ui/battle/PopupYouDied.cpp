/*
 * Runs the choice between reviving and giving up after a death. The countdown starts when
 * PopUpClass reports the popup opened; from then on the fill's tween decides when to decline,
 * while Update only rewrites the number. Every button sets timerIsSkipped, which the tween checks
 * when it completes. The revival buttons pass yesMode to SceneDirector::TryResurrect, and
 * declining shrinks the popup and asks the director for the results. Premium activated while the
 * popup is open switches it to the free revival.
 */
#include "ui/battle/PopupYouDied.h"

#include <cmath>

#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "progression/PlayerStats.h"
#include "ui/UiLayout.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/PopupCanAvtivatePremium.h"

namespace {

void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.Get()) g->SetActive(on);
}
void Show(const eng::Ref<eng::Text>& t, bool on) {
    if (eng::Text* x = t.Get()) x->gameObject().SetActive(on);
}

// Whole numbers without a fraction, others as short as they read.
std::string Number(float v) {
    // Whole values must leave here: stripping zeros from "10.000000" would leave "10." with its
    // point. A fraction such as 4.5 becomes "4.500000" and is cut back to "4.5".
    if (v == std::floor(v)) return std::to_string(static_cast<long long>(v));
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

}  // namespace

// PopUpClass must already be on the object for this lookup to find it, which is why MakeTemplate
// adds it first. Without it the countdown never begins.
void PopupYouDied::Awake() {
    if (auto* anim = GetComponent<PopUpClass>()) {
        eng::Ref<PopupYouDied> self(this);
        openedSub_ = anim->Opened.Subscribe([self] {
            if (PopupYouDied* p = self.Get()) p->BeginCountdown();
        });
    }
}

void PopupYouDied::Start() {
    UpdateUi();
    // The callback holds a plain this and the event is static, so it can outlive the popup;
    // OnDestroy has to unsubscribe.
    premiumSub_ = PlayerStats::PremiumActivated.Subscribe([this] { PremiumActivatedCb(); });
}

void PopupYouDied::OnDestroy() {
    if (premiumSub_) PlayerStats::PremiumActivated.Unsubscribe(premiumSub_);
    if (auto* anim = GetComponent<PopUpClass>(); anim && openedSub_) anim->Opened.Unsubscribe(openedSub_);
    // An id of 0 means not subscribed; resetting both keeps a second pass from unsubscribing
    // again.
    premiumSub_ = openedSub_ = 0;
}

void PopupYouDied::BeginCountdown() {
    startTime = eng::Time::time();
    // Set before the fill is looked up, so the number counts even without a fill image. The
    // automatic decline does need the image, because it hangs on the tween.
    countdownStarted_ = true;
    eng::Image* fill = imageToFill.Get();
    if (!fill) return;
    fill->fillAmount = 0;
    // The decline follows the fill, which always takes 10 s; the number counts Config.dieTimer.
    eng::TweenPtr t = eng::Tweens::FillAmount(*fill, 1, kDeclineSeconds);
    // Linear easing keeps the fill in step with time: halfway after 5 of the 10 seconds.
    t->SetEase(eng::Ease::Linear);
    eng::Ref<PopupYouDied> self(this);
    t->OnComplete([self] {
        PopupYouDied* p = self.Get();
        // Any button pressed during the countdown has set the flag, so the completed fill then
        // does nothing.
        if (!p || p->timerIsSkipped) return;
        p->timerIsSkipped = true;
        p->NoResurrect();
    });
}

void PopupYouDied::Update() {
    if (!countdownStarted_) return;
    // The current second, counted from 1. At 3.2 s elapsed s is 4, and with a dieTimer of 10 the
    // text reads 10 - 4 + 1 = 7. The lower bound covers the first frame, where ceil(0) would give
    // 0 and show 11.
    const int s = std::max(1, static_cast<int>(std::ceil(eng::Time::time() - startTime)));
    // The text changes once a second and stops at its last value when s passes dieTimer. With a
    // dieTimer of 5 it reaches 1 at s = 5 and stays there until the fill ends.
    if (s == lastSecond || Config::dieTimer < static_cast<float>(s)) return;
    lastSecond = s;
    if (eng::Text* t = secondsToEndText.Get()) t->text = Number(Config::dieTimer - static_cast<float>(s) + 1);
}

void PopupYouDied::NoResurrect() {
    timerIsSkipped = true;
    // Both the button and the end of the countdown lead here; the results open once.
    if (declined_) return;
    // timerIsSkipped can't serve as this guard, because the other buttons set it too and the
    // player may still decline after them.
    declined_ = true;
    // The buttons go dead during the 0.3 s shrink, so no revival can be chosen once the player has
    // declined.
    if (auto* anim = GetComponent<PopUpClass>()) anim->SetButtonsActive(false);
    eng::Ref<PopupYouDied> self(this);
    eng::TweenPtr shrink = eng::Tweens::Scale(transform(), 0.01f, 0.3f);
    shrink->OnComplete([self] {
        PopupYouDied* p = self.Get();
        if (!p) return;
        if (SceneDirector* d = SceneDirector::Instance.Get()) {
            // The unfinished-campaign save is disabled before the results are opened.
            d->DisableNotFinishedCampaignSave();
            d->ShowGameResultsPopup();
        }
        // The dark background stays for the results.
        eng::Destroy(p->gameObject());
    });
}

void PopupYouDied::AdsResurrect() {
    timerIsSkipped = true;
    if (SceneDirector* d = SceneDirector::Instance.Get()) d->TryResurrect(yesMode);
}

// The timer stops even when crystals are short, so the popup doesn't decline while the player is
// in the crystals popup. Nothing is deducted here; the director gets yesMode and takes it from
// there.
void PopupYouDied::CrystalsResurrect() {
    timerIsSkipped = true;
    if (PlayerStats::GetCrystals() < Config::reviveCrystalsCost) {
        if (PopupOpener* c = cph.Get()) c->OpenGetCrystalsPopup();
        return;
    }
    if (SceneDirector* d = SceneDirector::Instance.Get()) d->TryResurrect(yesMode);
}

void PopupYouDied::FreeResurrect() {
    timerIsSkipped = true;
    if (SceneDirector* d = SceneDirector::Instance.Get()) d->TryResurrect(yesMode);
}

// yesMode changes before the refresh, so UpdateUi shows the free button and a later tap passes
// "free" to the director.
void PopupYouDied::PremiumActivatedCb() {
    yesMode = "free";
    UpdateUi();
}

void PopupYouDied::UpdateUi() {
    if (eng::Text* t = crystalsCostText.Get()) t->text = std::to_string(Config::reviveCrystalsCost);
    // Each branch shows its own button and hides none, so the others keep the state they already
    // had.
    if (yesMode == "ads")
        Show(yesAdsButton, true);
    else if (yesMode == "free")
        Show(yesFreeButton, true);
    else if (yesMode == "crystals")
        Show(yesCrystalButton, true);
    if (!PlayerStats::HavePremium()) {
        Show(premiumIsActiveText, false);
        return;
    }
    // Premium overrides the mode's button: both paid revivals and the premium offer are hidden and
    // the free one is shown.
    Show(bottomGetPremiumText, false);
    Show(premiumIsActiveText, true);
    Show(getPremiumButton, false);
    Show(yesAdsButton, false);
    Show(yesCrystalButton, false);
    Show(yesFreeButton, true);
}

// yesMode and cph are not set here; they belong to the base view and are filled in from outside.
eng::Template PopupYouDied::MakeTemplate() {
    return eng::Template("PopupYouDied", [](eng::GameObject& root) {
        UiLayout layout(root, "popups/death");
        root.AddComponent<PopUpClass>();
        auto& p = root.AddComponent<PopupYouDied>();
        p.imageToFill = &layout.Get<eng::Image>("imageToFill");
        p.noButton = &layout.Object("noButton");
        p.yesCrystalButton = &layout.Object("yesCrystalButton");
        p.yesAdsButton = &layout.Object("yesAdsButton");
        p.yesFreeButton = &layout.Object("yesFreeButton");
        p.getPremiumButton = &layout.Object("getPremiumButton");
        p.crystalsCostText = &layout.TextOf("crystalsCostText");
        p.secondsToEndText = &layout.TextOf("secondsToEndText");
        p.bottomGetPremiumText = &layout.TextOf("bottomGetPremiumText");
        p.premiumIsActiveText = &layout.TextOf("premiumIsActiveText");
        layout.OnClick("noButton", p, &PopupYouDied::NoResurrect);
        layout.OnClick("yesCrystalButton", p, &PopupYouDied::CrystalsResurrect);
        layout.OnClick("yesAdsButton", p, &PopupYouDied::AdsResurrect);
        layout.OnClick("yesFreeButton", p, &PopupYouDied::FreeResurrect);
        // The premium offer keeps the popup from declining while the player looks at it.
        layout.OnClick("getPremiumButton", p, &PopupYouDied::SkipTimer);
        PopupCanAvtivatePremium::Attach(layout, "getPremiumButton", "dead_popup");
    });
}
