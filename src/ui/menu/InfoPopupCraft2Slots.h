#pragma once
// The offer of one more crafting slot when both are taken: for crystals (saved at once) or for a
// rewarded ad, depending on the remote setting, or premium's four slots.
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
class CanvasPopupHelper;
class MainMenuCanvas;

class InfoPopupCraft2Slots : public eng::Component {
public:
    bool buttonsActive = false;
    eng::Ref<eng::GameObject> black;
    eng::Ref<BattlePanel> bp;
    int slotId = 0;
    eng::Ref<MainMenuCanvas> mmc;
    eng::Ref<CanvasPopupHelper> cph;
    eng::Ref<eng::Text> crystalsCostText;
    eng::Ref<eng::GameObject> adsBtn, crystalsBtn;
    bool promoUsed = false;
    /// The pending rewarded ad: "OpenCraftSlot" or empty.
    std::string nowShowingAds;

    void OnCrystalsClick();
    void WatchAdsSlot();
    void onNonSkippableVideoClosed(bool finished);
    void onNonSkippableVideoShowFailed();
    void OpenSlotAdsWatched();
    void GetPrem();
    void Close(bool destroyBlack);

    static eng::Template MakeTemplate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool Active() const;
    void SetButtons(bool on);
    eng::SubscriptionId earned_ = 0, failed_ = 0;
};
