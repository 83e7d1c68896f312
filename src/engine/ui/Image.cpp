#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Where a ray from c at angle deg (0 = right, counter-clockwise) leaves the rectangle.
Vec2 RayToEdge(const Rect& r, Vec2 c, float deg) {
    float a = deg * kDeg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    float best = 1e30f;
    auto consider = [&](float t) {
        if (t > 1e-6f && t < best) best = t;
    };
    if (std::fabs(d.x) > 1e-6f) {
        consider((r.x - c.x) / d.x);
        consider((r.x + r.width - c.x) / d.x);
    }
    if (std::fabs(d.y) > 1e-6f) {
        consider((r.y - c.y) / d.y);
        consider((r.y + r.height - c.y) / d.y);
    }
    if (best > 1e29f) return c;
    Vec2 p = c + d * best;
    return {std::clamp(p.x, r.x, r.x + r.width), std::clamp(p.y, r.y, r.y + r.height)};
}

}  // namespace

Rect Image::FilledRect(const Rect& r) const {
    if (type != Type::Filled) return r;
    float f = ClampedFill();
    Rect out = r;
    if (fillMethod == FillMethod::Horizontal) {
        out.width = r.width * f;
        if (fillOrigin == 1) out.x = r.x + r.width - out.width;
    } else if (fillMethod == FillMethod::Vertical) {
        out.height = r.height * f;
        if (fillOrigin == 1) out.y = r.y + r.height - out.height;
    }
    return out;
}

std::vector<Vec2> Image::FillPolygon(const Rect& r) const {
    bool radial =
        type == Type::Filled && fillMethod != FillMethod::Horizontal && fillMethod != FillMethod::Vertical;
    if (!radial) {
        Rect f = FilledRect(r);
        if (f.width <= 0 || f.height <= 0) return {};
        return {f.min(), {f.x, f.y + f.height}, f.max(), {f.x + f.width, f.y}};
    }
    float f = ClampedFill();
    if (f <= 0) return {};
    // Sweep centre and the interior angle range [lo, lo + sweep] for each method and origin; clockwise
    // fills start at the upper end of the range.
    Vec2 c = r.center();
    float lo = 0, sweep = 360;
    int o = ((fillOrigin % 4) + 4) % 4;
    if (fillMethod == FillMethod::Radial90) {
        static const float kLo[4] = {0, -90, 180, 90};
        const Vec2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
        c = corners[o];
        lo = kLo[o];
        sweep = 90;
    } else if (fillMethod == FillMethod::Radial180) {
        static const float kLo[4] = {0, -90, 180, 90};
        const Vec2 mids[4] = {{c.x, r.y}, {r.x, c.y}, {c.x, r.y + r.height}, {r.x + r.width, c.y}};
        c = mids[o];
        lo = kLo[o];
        sweep = 180;
    } else {
        static const float kStart[4] = {270, 0, 90, 180};
        lo = kStart[o] - (fillClockwise ? 360 : 0);
        sweep = 360;
    }
    float start = fillClockwise ? lo + sweep : lo;
    float dir = fillClockwise ? -1.f : 1.f;
    float total = sweep * f;
    // The boundary is straight between the rectangle's corners, so the sweep's ends and the corners it
    // passes are all the points the fan needs.
    std::vector<float> rel{0, total};
    const Vec2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
    for (const Vec2& k : corners) {
        Vec2 d = k - c;
        if (d.SqrLength() < 1e-8f) continue;
        float a = (std::atan2(d.y, d.x) * kRad2Deg - start) * dir;
        a = std::fmod(a, 360.f);
        if (a < 0) a += 360;
        if (a > 1e-4f && a < total - 1e-4f) rel.push_back(a);
    }
    std::sort(rel.begin(), rel.end());
    std::vector<Vec2> pts{c};
    for (float a : rel) pts.push_back(RayToEdge(r, c, start + dir * a));
    return pts;
}

}  // namespace eng
