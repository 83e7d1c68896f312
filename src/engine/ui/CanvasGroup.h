#pragma once
// Alpha and interaction of a whole branch of widgets: the alphas of nested groups multiply, and a group
// that is not interactable or does not block raycasts turns that off for everything below it.
#include "engine/core/Component.h"

namespace eng {

class CanvasGroup final : public Component {
public:
    template <class U>
    friend constexpr std::uint8_t HooksOf();
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace eng
