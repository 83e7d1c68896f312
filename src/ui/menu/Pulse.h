#pragma once
// The endless pulse of the battle panel's decorations: scale to `size` and back, 0.8 s each way.
#include "engine/core/Component.h"

namespace eng {
class Transform;
}

namespace MenuPulse {
/// Starts the pulse on t (killed with its object).
void Start(eng::Transform& t, float size, float seconds = 0.8f);
}  // namespace MenuPulse
