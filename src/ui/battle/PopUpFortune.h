#pragma once
// The fortune wheel: nine prize tiles in a random order and a highlight that runs from tile to tile,
// slowing down, until it stops on the winner, which was drawn before the highlight started. The first
// stage (the regular wheel) always spins for free; the second (improved loot) spins for free with
// premium and otherwise for a rewarded ad, or is declined. The battle director creates both and pays.
#include <vector>

#include "battle/BattlePopups.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class AudioSource;
class GameObject;
class Text;
}  // namespace eng
class PopUpClass;

class PopUpFortune : public FortunePopupView {
public:
    int smallCoinCount = 0, midCoinCount = 0, bigCoinCount = 0;
    int smallCrystalsCount = 10, midCrystalsCount = 25;
    /// Tile template (LuckyWheelItemScript).
    eng::Template itemToInst;
    eng::Ref<eng::GameObject> gridContainer;
    eng::Ref<eng::GameObject> noButton, goAdsButton, goFreeButton;
    /// Shows "Premium is Active".
    eng::Ref<eng::GameObject> getPremiumText;
    eng::Ref<eng::GameObject> butGetPremium;
    eng::Ref<eng::Text> activatePremiumText;
    /// The nine sectors, in tile order after shuffling.
    std::vector<LuckyWheelItemPtr> regularWheelLoot;
    int countSteps = 20;
    int currentStep = 0;
    /// Seconds between highlight steps; grows near the end.
    float stepTimer = 0.15f;
    /// Game time of the next step.
    float nextStep = 0;
    bool luckStarted = false;
    bool luckCanStart = true;
    LuckyWheelItemPtr currentStepItem;
    eng::Ref<PopUpClass> _popUpClass;
    eng::Vec3 defaultButtonSize = eng::Vec3::One();
    eng::Ref<eng::AudioSource> changeSound;
    /// The headings, which name the stage.
    eng::Ref<eng::Text> titleText, subtitleText;

    /// The free spin.
    void StartFortune();
    /// The spin for an ad: the battle director shows the ad and calls StartFortuneAfterAds once watched.
    void StartAdsFortune();
    void StartFortuneAfterAds() override;
    /// Declines the improved spin.
    void PoupNoSndTry();
    /// Hands the wheel to the battle director (once).
    void PopupEnd();
    void WinnerDropAnimation();
    void PremiumActivatedCb();

    /// The sector a draw r in [0.01, 100] wins: the first with chanceMin < r <= chanceMax, else (with the
    /// diagnostic line "Win Error") the first sector.
    LuckyWheelItemPtr WinnerFor(float r) const;
    /// The coin amounts for a level's gold budget G: round10(trunc(G x 0.5)), round10(G x 0.8),
    /// round10(trunc(G x 1.85)).
    static void CoinCounts(int levelGold, int& small, int& mid, int& big);

    static eng::Template MakeTemplate();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildLoot();
    void ShowPremiumState();
    void Step();
    bool ended_ = false;
    bool declined_ = false;
    eng::SubscriptionId premiumSub_ = 0;
};
