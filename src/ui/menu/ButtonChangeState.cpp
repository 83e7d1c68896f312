/*
 * Records the caption's two offsets at start and shifts or restores them on the button's press and
 * release events. Restoring uses the recorded values, so repeated presses cannot add up to a
 * drift.
 */
#include "ui/menu/ButtonChangeState.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

void ButtonChangeState::Start() {
    if (!rectTransComp) rectTransComp = GetComponent<eng::RectTransform>();
    if (eng::RectTransform* t = textToChange.Get()) {
        defaultTextPos = t->offsetMin();
        defaultMax_ = t->offsetMax();
    }
    // The button's own press and release reach it.
    if (auto* b = GetComponent<eng::Button>()) {
        // The handlers hold a reference and look it up on each event, so they do nothing once this
        // component is gone.
        eng::Ref<ButtonChangeState> self(this);
        b->onPointerDown.Subscribe([self] {
            if (auto* s = self.Get()) s->OnPointerDown({});
        });
        b->onPointerUp.Subscribe([self] {
            if (auto* s = self.Get()) s->OnPointerUp({});
        });
    }
}

void ButtonChangeState::OnPointerDown(const eng::PointerEventData&) {
    eng::RectTransform* t = textToChange.Get();
    if (!t) return;
    // Both offsets move by the same amount, which keeps the caption's size.
    t->setOffsetMin(defaultTextPos + eng::Vec2{0, pressedTextYmargin});
    t->setOffsetMax(defaultMax_ + eng::Vec2{0, pressedTextYmargin});
}

void ButtonChangeState::OnPointerUp(const eng::PointerEventData&) {
    eng::RectTransform* t = textToChange.Get();
    if (!t) return;
    t->setOffsetMin(defaultTextPos);
    t->setOffsetMax(defaultMax_);
}
