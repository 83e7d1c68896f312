#pragma once
// A colour ramp over [0, 1]: health bars colour their fill by the normalised value.
#include <vector>

#include "engine/base/Math.h"

struct GradientKey {
    float time = 0;
    eng::Color color;
};

class Gradient {
public:
    /// Sorted by time; empty evaluates to white.
    std::vector<GradientKey> keys;

    /// Blends the two keys around t; outside the keys the nearest key's colour.
    eng::Color Evaluate(float t) const {
        if (keys.empty()) return eng::Color::White();
        if (t <= keys.front().time) return keys.front().color;
        for (size_t i = 1; i < keys.size(); ++i)
            if (t <= keys[i].time) {
                const GradientKey& a = keys[i - 1];
                const GradientKey& b = keys[i];
                float span = b.time - a.time;
                return eng::Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.f);
            }
        return keys.back().color;
    }

    /// Red at empty, yellow at half, green at full: the enemies' and the hero's bars.
    static Gradient HealthRamp() {
        return Gradient{{{0.f, {1, 0, 0, 1}}, {0.5f, {1, 0.92f, 0.016f, 1}}, {1.f, {0, 1, 0, 1}}}};
    }
};
