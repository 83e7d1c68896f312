#pragma once
// A tappable widget. onClick fires on a tap (pressed and released over it without dragging) or from
// Click(); the press and release events fire for every touch, for widgets that react to holding.
#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Button : public Selectable {
public:
    Event<> onClick;
    Event<> onPointerDown;
    Event<> onPointerUp;
    /// True between a press on it and the release.
    bool pressed() const { return pressed_; }

    /// A tap from code or the console: fires onClick when interactable; false otherwise.
    bool Click();

    unsigned pointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

private:
    bool pressed_ = false;
};

}  // namespace eng
