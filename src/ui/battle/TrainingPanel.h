#pragma once
// The crafting tutorial a new player meets in the menu after the first levels: a full-screen overlay
// that walks through starting a weapon craft in the first slot, then opening it. Each step's texts and
// arrow pop in one after the other; taps do nothing until the whole step shows.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng
class BattlePanel;

class TrainingPanel : public eng::Component {
public:
    eng::Ref<BattlePanel> battlePanel;
    eng::Ref<eng::GameObject> textPlate, arrowToCraftSlot;
    eng::Ref<eng::Text> letScraft, clickToStartCraft;
    eng::Ref<eng::GameObject> textPlateCraftReady, arrowToCraftSlotOpen;
    eng::Ref<eng::Text> youCraftIsReady, openCraft;
    /// 1 start a craft, 2 open it, 3 done.
    int step = 1;
    bool canClick = false;

    void AllScreenBtnClick();
    /// The craft of step 1 has started.
    void StartStep2();

protected:
    void Start() override;

private:
    void HideAll();
    void ShowLater(float at, const eng::Ref<eng::GameObject>& go);
};
