#pragma once
// The death popup, shown when the hero dies with a life left: a 10-second countdown, a revival paid
// with crystals, a rewarded ad or free with premium, and a decline that leads to the level results.
// Any button stops the automatic decline at the end of the countdown.
#include "battle/BattlePopups.h"
#include "engine/base/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

class PopupYouDied : public DeathPopupView {
public:
    /// Radial fill showing the time running out.
    eng::Ref<eng::Image> imageToFill;
    eng::Ref<eng::GameObject> noButton, yesCrystalButton, yesAdsButton, yesFreeButton, getPremiumButton;
    eng::Ref<eng::Text> crystalsCostText;
    eng::Ref<eng::Text> secondsToEndText;
    eng::Ref<eng::Text> bottomGetPremiumText, premiumIsActiveText;
    /// Game time at which the countdown began.
    float startTime = 0;
    /// Last whole second shown.
    int lastSecond = 0;
    /// A button was pressed: no automatic decline.
    bool timerIsSkipped = false;

    /// Seconds from the end of the opening animation to the automatic decline, whatever Config.dieTimer.
    static constexpr float kDeclineSeconds = 10;

    void NoResurrect();
    void AdsResurrect();
    void CrystalsResurrect();
    void FreeResurrect();
    /// Keeps the popup open without choosing (for buttons that lead elsewhere, such as premium).
    void SkipTimer() { timerIsSkipped = true; }
    void PremiumActivatedCb();
    void UpdateUi();

    static eng::Template MakeTemplate();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BeginCountdown();
    bool countdownStarted_ = false;
    bool declined_ = false;
    eng::SubscriptionId premiumSub_ = 0, openedSub_ = 0;
};
