#pragma once
// One crafting slot of the battle panel: "waiting" (tap to start a craft), "crafting" (the time left and
// the offer to finish it now or speed it up; tap for the speed-up box) or "ready" (tap to open it). It
// refreshes once per new whole second of game time.
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "progression/CraftingItem.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng
class BattlePanel;

class CraftItem : public eng::Component {
public:
    eng::Ref<BattlePanel> bp;
    int slotId = 0;
    eng::Ref<eng::GameObject> waitingForCraftArrow, startCraftText, imageReady, textRaedyForOpen,
        imageCrafting, textOpenNow, textOpenNowPrice, craftTimer, speedUpContainer;
    eng::Color waitingForCraftColor, craftingColor;
    eng::Ref<eng::Text> finishCrystalsCostText, craftTimerText, speedUpText;
    eng::Ref<eng::Image> plateChangesColor;
    CraftingItemPtr craftingItemLink;
    /// "waiting", "crafting" or "ready".
    std::string type = "waiting";
    int lastSecond = -1;

    void UpdateStatus();
    void SetMode(const std::string& mode);
    void SetCraftingMode(const CraftingItemPtr& ci);
    /// Refreshes on the next frame.
    void ForceUpdate() { lastSecond = -1; }
    /// The slot's tap.
    void CraftClick(int slotId);

    static eng::Template MakeTemplate();

protected:
    void Start() override;
    void Update() override;

private:
    bool Training() const;
    void RefreshCrafting();
};
