/*
 * Passes pointer events on as the button's own events, checking interactability at press and at
 * click.
 */
#include "engine/ui/Button.h"

namespace eng {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    onPointerDown.Raise();
}

void Button::OnPointerUp(const PointerEventData&) {
    // Not checking IsInteractable here lets a button disabled mid-press still release.
    if (!pressed_) return;
    pressed_ = false;
    onPointerUp.Raise();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

}  // namespace eng
