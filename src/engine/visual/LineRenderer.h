#pragma once
// A line through points in world space (the sniper's sight, lasers, chains, trails), drawn while the
// component is enabled and its object active. Game code moves the points; the renderer draws them.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace eng {

class LineRenderer : public Component {
public:
    /// The points in world space, in order; fewer than two draw nothing.
    std::vector<Vec3> points{Vec3{}, Vec3{}};
    /// Thickness in metres.
    float width = 0.06f;
    Color color = Color::White();

    /// Sets point `index`; an index past the end is ignored.
    void SetPosition(int index, Vec3 p) {
        if (index >= 0 && static_cast<size_t>(index) < points.size()) points[static_cast<size_t>(index)] = p;
    }
    void SetPositionCount(int n) { points.resize(n > 0 ? static_cast<size_t>(n) : 0); }
};

}  // namespace eng
