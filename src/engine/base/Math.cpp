/*
 * Rotation arithmetic on unit quaternions, plus parsing of hex colours. Euler combines three
 * AngleAxis turns, LookRotation derives yaw and pitch and hands them to Euler, and EulerAngles
 * works back from rotated axes.
 */
#include "engine/base/Math.h"

#include <cstdlib>
#include <cstring>

namespace eng {

Quat Quat::AngleAxis(float deg, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(Vec3 deg) {
    // In a product the right-hand rotation acts first, hence z, x, y.
    return AngleAxis(deg.y, {0, 1, 0}) * AngleAxis(deg.x, {1, 0, 0}) * AngleAxis(deg.z, {0, 0, 1});
}

Quat Quat::LookRotation(Vec3 dir) {
    Vec2 g = dir.XZ();
    if (g.SqrLength() < 1e-12f) return Identity();
    float yaw = std::atan2(g.x, g.y) * kRad2Deg;
    // Negated because a positive turn about +x tips forward downwards: dir (0, 1, 1) gives pitch
    // -45.
    float pitch = -std::atan2(dir.y, g.Length()) * kRad2Deg;
    return Euler({pitch, yaw, 0});
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    // Equals q * v * inverse(q) with fewer multiplications, but holds only for a unit quaternion.
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

float Quat::Yaw() const {
    Vec3 f = (*this) * Vec3::Forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

Vec3 Quat::EulerAngles() const {
    Vec3 f = (*this) * Vec3::Forward();
    Vec3 up = (*this) * Vec3::Up();
    float yaw = std::atan2(f.x, f.z) * kRad2Deg;
    // Rounding can push f.y slightly past 1, where asin would return NaN.
    float pitch = -std::asin(Clamp(f.y, -1.f, 1.f)) * kRad2Deg;
    Quat noRoll = Euler({pitch, yaw, 0});
    Vec3 up0 = noRoll * Vec3::Up();
    Vec3 right0 = noRoll * Vec3::Right();
    // Roll is the angle from the up axis without roll to the actual one.
    float roll = std::atan2(-Vec3::Dot(up, right0), Vec3::Dot(up, up0)) * kRad2Deg;
    auto wrap = [](float a) { return a < 0 ? a + 360.f : a; };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0) {
        // q and -q are the same rotation; flipping one takes the shorter arc.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Near-equal rotations make sin(th) almost 0, so blend linearly and renormalise instead of
    // dividing by it.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        float l = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
        return {r.x / l, r.y / l, r.z / l, r.w / l};
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Color Color::FromHex(const char* hex) {
    if (hex && *hex == '#') ++hex;
    size_t n = hex ? std::strlen(hex) : 0;
    unsigned long v = std::strtoul(hex ? hex : "0", nullptr, 16);
    // Six digits get an opaque alpha: "ff8800" becomes 0xff8800ff, so r = 1, g = 136/255, b = 0, a
    // = 1.
    if (n == 6) v = (v << 8) | 0xff;
    return {((v >> 24) & 0xff) / 255.f, ((v >> 16) & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f,
            (v & 0xff) / 255.f};
}

}  // namespace eng
