#pragma once
// Base of the widgets that draw something. A graphic that is a raycast target takes the pointer where it
// is drawn, even fully transparent (invisible blockers and backdrops rely on that); the event then goes
// to the nearest object at or above it that handles it.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace eng {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    /// color.a times the alphas of the enclosing canvas groups.
    float EffectiveAlpha() const;
    /// Drawn: enabled on an active object with a rectangle.
    bool Visible() const;

protected:
    Graphic() = default;
};

}  // namespace eng
