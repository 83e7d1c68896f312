#pragma once
// The sniper's aiming line: two points drawn as a line while enabled.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

class AimingLine : public eng::Component {
public:
    eng::Vec3 points[2]{};
    /// Drawn only while set.
    bool lineEnabled = false;
    eng::Color color{1, 0.2f, 0.2f, 0.8f};
    float width = 0.04f;

    void SetPosition(int index, eng::Vec3 p) {
        if (index >= 0 && index < 2) points[index] = p;
    }
};
