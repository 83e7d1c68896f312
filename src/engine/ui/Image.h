#pragma once
// A picture (by key; the renderer resolves it) tinted by color, optionally only partly filled: horizontal
// and vertical fills cut the rectangle, radial fills sweep around its centre.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    /// Picture key; empty draws a plain rectangle of the colour.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// 0..1 (clamped where it is used).
    float fillAmount = 1;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    /// fillAmount limited to 0..1.
    float ClampedFill() const { return fillAmount < 0 ? 0 : (fillAmount > 1 ? 1 : fillAmount); }
    /// For a horizontal or vertical fill, the filled part of a rectangle; the whole rectangle otherwise.
    Rect FilledRect(const Rect& r) const;
    /// The filled region of a rectangle as a fan around its first point: for radial fills the sweep's
    /// centre followed by the boundary points, for the other fills the four corners of FilledRect.
    /// Empty when nothing is filled.
    std::vector<Vec2> FillPolygon(const Rect& r) const;
};

}  // namespace eng
