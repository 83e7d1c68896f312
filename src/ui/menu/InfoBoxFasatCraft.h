#pragma once
// The speed-up box of a running craft: finish it now for crystals, or take its one speed-up for a
// rewarded ad (free with premium). Once that speed-up is used only crystals are offered, the price in red
// while the player cannot pay it.
#include <string>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng
class BattlePanel;
class CraftItem;
class MainMenuCanvas;
class ShopPopupBlack;

class InfoBoxFasatCraft : public eng::Component {
public:
    int lastSecond = -1;
    eng::Ref<CraftItem> craftItem;
    eng::Ref<eng::Text> craftTimerText, buttonFinishCrystalsCostText, buttonSpeedUpByAdsTimeText,
        buttonSpeedUpByAdsTimeTitleText, buttonSpeedUpByAdsOpenNowText, buttonSpeedUpPremiumTimeText,
        buttonSpeedUpPremiumTimeTitleText, buttonSpeedUpPremiumOpenNowText;
    eng::Ref<eng::GameObject> buttonFinishCrystals, buttonSpeedUpByAds, buttonPremiumSpeedUp;
    eng::Ref<BattlePanel> bp;
    eng::Ref<ShopPopupBlack> black;
    eng::Ref<MainMenuCanvas> mmc;
    /// The pending rewarded ad: "SpeedUpCraft" or empty.
    std::string nowShowingAds;

    void SpeedUpCrystals();
    void SpeedUpAds();
    void SpeedUpByPremium();
    void onNonSkippableVideoClosed(bool finished);
    void onNonSkippableVideoShowFailed();
    /// Closes the box with its backdrop.
    void CloseThroughBlack();

    static eng::Template MakeTemplate();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int SecondsLeft() const;
    void ReadyMode();
    void Refresh();
    eng::SubscriptionId earned_ = 0, failed_ = 0;
};
