#pragma once
// Base of the widgets the player operates (buttons, sliders). Such a widget takes the pointer over its
// rectangle even without a graphic; it reacts only while interactable and inside interactable groups.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    /// Interactable itself, active, and no enclosing CanvasGroup turns interaction off.
    bool IsInteractable() const;

protected:
    Selectable() = default;
};

}  // namespace eng
