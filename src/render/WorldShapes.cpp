/*
 * Turns shapes given in world space into painter calls. Ellipses, rings and boxes are built as
 * world polygons and pass through Polygon, which moves them to view space, cuts them at the near
 * plane and projects what is left. Balls, limbs and glows project a few points themselves and are
 * dropped whole when one of those points cannot be used. Nothing here sorts by depth, so callers
 * must draw far things first. The member vectors are scratch space, refilled as Polygon needs
 * them.
 */
#include "render/WorldShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using eng::Vec2;
using eng::Vec3;

namespace {

// Light from the upper left of the screen: sides facing it are brighter.
float Light(Vec3 n) {
    static const Vec3 kLight = Vec3{-0.55f, 0.7f, -0.45f}.Normalized();
    // For a unit normal the result runs from 0.62 (turned away from the light) to 1. A normal of
    // (-1, 0, 0) has a dot product of about 0.55 and gets about 0.83.
    return 0.62f + 0.38f * std::max(0.f, Vec3::Dot(n, kLight));
}

}  // namespace

// Yaw 0 faces +z and yaw 90 faces +x, so yaw + 90 gives a turned shape's own x axis.
Vec3 FlatDirection(float yaw) {
    return {std::sin(yaw * eng::kDeg2Rad), 0, std::cos(yaw * eng::kDeg2Rad)};
}

// Hashes the address itself and never reads the object, so the value can differ from one run to
// the next.
float Hash01(const void* p) {
    auto v = reinterpret_cast<std::uintptr_t>(p);
    v ^= v >> 17;
    v *= 0xed5ad4bbu;
    v ^= v >> 11;
    return static_cast<float>(v & 0xffff) / 65535.f;
}

void WorldShapes::Polygon(const Projector& cam, const Vec3* pts, int n, SDL_Color c) {
    if (n < 3 || c.a == 0) return;
    clipIn_.resize(n);
    bool allIn = true;
    for (int i = 0; i < n; ++i) {
        clipIn_[i] = cam.ToView(pts[i]);
        if (clipIn_[i].z < cam.nearClip()) allIn = false;
    }
    const std::vector<Vec3>* poly = &clipIn_;
    if (!allIn) {
        // Keep the part in front of the near plane (one Sutherland-Hodgman pass).
        clipOut_.clear();
        float zn = cam.nearClip();
        for (int i = 0; i < n; ++i) {
            const Vec3& a = clipIn_[i];
            const Vec3& b = clipIn_[(i + 1) % n];
            bool ina = a.z >= zn, inb = b.z >= zn;
            if (ina) clipOut_.push_back(a);
            // The edge crosses the plane, so the two depths differ and the division is sound. With
            // a.z = 1, b.z = -1 and zn = 0.5, the factor is -0.5 / -2 = 0.25, a quarter of the way
            // from a to b.
            if (ina != inb) clipOut_.push_back(Vec3::Lerp(a, b, (zn - a.z) / (b.z - a.z)));
        }
        if (clipOut_.size() < 3) return;
        poly = &clipOut_;
    }
    screen_.resize(poly->size());
    for (size_t i = 0; i < poly->size(); ++i) screen_[i] = cam.ViewToWindow((*poly)[i]);
    p_.Polygon(screen_.data(), static_cast<int>(screen_.size()), c);
}

void WorldShapes::FlatEllipse(const Projector& cam, Vec3 c, float rx, float rz, float yaw, SDL_Color col,
                              int seg) {
    float ppu = cam.PixelsPerUnit(cam.ToView(c).z);
    if (ppu <= 0) return;
    // The limit of 48 matches the size of pts below; raise both together.
    int n = seg > 0 ? std::min(seg, 48) : std::clamp(Painter::Segments(std::max(rx, rz) * ppu), 8, 48);
    Vec3 fx = FlatDirection(yaw + 90), fz = FlatDirection(yaw);
    Vec3 pts[48];
    for (int i = 0; i < n; ++i) {
        float a = 2 * eng::kPi * static_cast<float>(i) / static_cast<float>(n);
        pts[i] = c + fx * (std::cos(a) * rx) + fz * (std::sin(a) * rz);
    }
    Polygon(cam, pts, n, col);
}

void WorldShapes::FlatRing(const Projector& cam, Vec3 c, float r, float width, SDL_Color col) {
    const int n = 32;
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * eng::kPi * static_cast<float>(i) / n,
              a1 = 2 * eng::kPi * static_cast<float>(i + 1) / n;
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        // The band grows inward: r is the outer edge and r - width the inner one.
        Vec3 q[4] = {c + d0 * r, c + d1 * r, c + d1 * (r - width), c + d0 * (r - width)};
        Polygon(cam, q, 4, col);
    }
}

void WorldShapes::FlatGlow(const Projector& cam, Vec3 c, float r, SDL_Color col) {
    Vec2 centre, edgeX, edgeZ;
    if (!cam.ToWindow(c, centre) || !cam.ToWindow(c + Vec3{r, 0, 0}, edgeX) ||
        !cam.ToWindow(c + Vec3{0, 0, r}, edgeZ))
        return;
    // Measuring the x radius across the screen and the z radius down it flattens the glow with the
    // floor's perspective.
    p_.Glow(centre, std::fabs(edgeX.x - centre.x), std::fabs(edgeZ.y - centre.y), col);
}

void WorldShapes::Ball(const Projector& cam, Vec3 c, float r, SDL_Color col) {
    Vec3 v = cam.ToView(c);
    if (v.z < cam.nearClip()) return;
    Vec2 s = cam.ViewToWindow(v);
    float pr = r * cam.PixelsPerUnit(v.z);
    p_.Circle(s, pr, col);
    // The highlight sits up and to the left, inside the ball: at a radius of 10 pixels it moves
    // 2.8 left and 3 up, with a radius of 4.5.
    if (pr > 3)
        p_.Circle(s + Vec2{-pr * 0.28f, -pr * 0.3f}, pr * 0.45f, Mix(col, Rgba(255, 255, 255, col.a), 0.22f));
}

void WorldShapes::Limb(const Projector& cam, Vec3 a, Vec3 b, float thickness, SDL_Color col) {
    Vec3 va = cam.ToView(a), vb = cam.ToView(b);
    if (va.z < cam.nearClip() || vb.z < cam.nearClip()) return;
    Vec2 sa = cam.ViewToWindow(va), sb = cam.ViewToWindow(vb);
    // One width serves the whole limb, taken at the mean depth of its ends, and never drops below
    // a pixel, so distant limbs stay visible.
    float w = thickness * cam.PixelsPerUnit((va.z + vb.z) / 2);
    p_.Line(sa, sb, std::max(w, 1.f), col);
    if (w > 6) {  // round ends where they show; half of each is under the limb, so a few sides do
        p_.Ellipse(sa, w / 2, w / 2, col, 7);
        p_.Ellipse(sb, w / 2, w / 2, col, 7);
    }
}

void WorldShapes::Block(const Projector& cam, Vec3 c, Vec3 h, float yaw, SDL_Color top, SDL_Color side) {
    Vec3 ax = FlatDirection(yaw + 90) * h.x, az = FlatDirection(yaw) * h.z;
    // The box is cut off at the floor: a centre height of 0.5 with a half height of 1 spans 0 to
    // 1.5, not -0.5 to 1.5.
    float y0 = std::max(0.f, c.y - h.y), y1 = c.y + h.y;
    Vec3 base{c.x, 0, c.z};
    const Vec3 corner[4] = {base - ax - az, base + ax - az, base + ax + az, base - ax + az};
    // Same order as the corners: normal i belongs to the side from corner i to corner i + 1.
    const Vec3 normals[4] = {-FlatDirection(yaw), FlatDirection(yaw + 90), FlatDirection(yaw),
                             -FlatDirection(yaw + 90)};
    Vec3 eye = cam.position();
    for (int i = 0; i < 4; ++i) {
        const Vec3& a = corner[i];
        const Vec3& b = corner[(i + 1) % 4];
        Vec3 mid = (a + b) * 0.5f;
        mid.y = (y0 + y1) / 2;
        // Skips sides turned away from the camera. The box is convex, so those left cannot cover
        // each other and need no sorting.
        if (Vec3::Dot(normals[i], eye - mid) <= 0) continue;
        Vec3 face[4] = {{a.x, y0, a.z}, {b.x, y0, b.z}, {b.x, y1, b.z}, {a.x, y1, a.z}};
        Polygon(cam, face, 4, Shade(side, Light(normals[i])));
    }
    Vec3 cap[4];
    for (int i = 0; i < 4; ++i) cap[i] = {corner[i].x, y1, corner[i].z};
    if (eye.y > y1) Polygon(cam, cap, 4, top);
}
