/*
 * Steps a new player through crafting with timed reveals and full-screen taps. Start reveals step
 * 1; a tap then opens the craft choice through BattlePanel and moves to step 2. StartStep2 must be
 * called from outside once the craft has begun, as it reveals the second set and turns taps back
 * on. The next tap hides the overlay and opens the craft.
 */
#include "ui/battle/TrainingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"
#include "ui/battle/TrainigElement.h"
#include "ui/menu/BattlePanel.h"

namespace {
eng::Ref<eng::GameObject> ObjectOf(const eng::Ref<eng::Text>& t) {
    eng::Ref<eng::GameObject> out;
    if (eng::Text* x = t.Get()) out = &x->gameObject();
    return out;
}
void Hide(const eng::Ref<eng::GameObject>& go) {
    if (eng::GameObject* g = go.Get()) g->SetActive(false);
}
}  // namespace

void TrainingPanel::HideAll() {
    for (const auto& go :
         {textPlate, arrowToCraftSlot, ObjectOf(letScraft), ObjectOf(clickToStartCraft), textPlateCraftReady,
          arrowToCraftSlotOpen, ObjectOf(youCraftIsReady), ObjectOf(openCraft)})
        Hide(go);
}

// The element is activated before OpenAnimated, which restarts its pop-in from the small scale at
// the moment it appears.
void TrainingPanel::ShowLater(float at, const eng::Ref<eng::GameObject>& go) {
    eng::Tweens::Delay(&gameObject(), at, [go] {
        if (eng::GameObject* g = go.Get()) {
            g->SetActive(true);
            if (auto* e = g->GetComponent<TrainigElement>()) e->OpenAnimated();
        }
    });
}

void TrainingPanel::Start() {
    HideAll();
    step = 1;
    canClick = false;
    ShowLater(0, textPlate);
    ShowLater(0.5f, ObjectOf(letScraft));
    ShowLater(1.f, ObjectOf(clickToStartCraft));
    ShowLater(1.5f, arrowToCraftSlot);
    eng::Ref<TrainingPanel> self(this);
    eng::Tweens::Delay(&gameObject(), 2.f, [self] {
        // Taps open at 2 s, half a second after the arrow begins to appear. The step check keeps a
        // late timer from enabling taps in another step.
        if (TrainingPanel* t = self.Get(); t && t->step == 1) t->canClick = true;
    });
}

void TrainingPanel::AllScreenBtnClick() {
    if (!canClick) return;
    BattlePanel* bp = battlePanel.Get();
    if (step == 1) {
        // Taps stay off from here until StartStep2's own timer, so a double tap can't skip step 2.
        canClick = false;
        step = 2;
        Hide(textPlate);
        Hide(arrowToCraftSlot);
        if (bp) bp->StartCraftChooseQualityPopup("weapon", 0, true);
    } else if (step == 2) {
        step = 3;
        canClick = false;
        gameObject().SetActive(false);
        if (bp) bp->OpenCraft(0, true);
    }
}

void TrainingPanel::StartStep2() {
    // Every delay is counted from this wait: the plate shows at 3.2 s, the arrow at 4.7 s, and
    // taps work from 5.2 s.
    const float wait = 3.2f;
    ShowLater(wait, textPlateCraftReady);
    ShowLater(wait + 0.5f, ObjectOf(youCraftIsReady));
    ShowLater(wait + 1.f, ObjectOf(openCraft));
    ShowLater(wait + 1.5f, arrowToCraftSlotOpen);
    eng::Ref<TrainingPanel> self(this);
    eng::Tweens::Delay(&gameObject(), wait + 2.f, [self] {
        if (TrainingPanel* t = self.Get(); t && t->step == 2) t->canClick = true;
    });
}
