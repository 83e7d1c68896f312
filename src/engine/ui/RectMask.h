#pragma once
// Clips the widgets below it to its rectangle: the renderer cuts their drawing, hit tests ignore points
// outside it.
#include "engine/core/Component.h"

namespace eng {

class RectMask final : public Component {
    template <class U>
    friend constexpr std::uint8_t HooksOf();
};

}  // namespace eng
