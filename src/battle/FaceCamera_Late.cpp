#include "battle/FaceCamera_Late.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace {

// The rotation whose forward is `forward` and whose up is as close to `up` as the forward allows.
eng::Quat LookRotation(eng::Vec3 forward, eng::Vec3 up) {
    using eng::Vec3;
    Vec3 f = forward.Normalized();
    if (f.SqrLength() < 1e-12f) return eng::Quat::Identity();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    if (r.SqrLength() < 1e-12f) return eng::Quat::LookRotation(f);
    Vec3 u = Vec3::Cross(f, r);
    // Columns r, u, f of the rotation matrix to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    eng::Quat q;
    float trace = m00 + m11 + m22;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

}  // namespace

eng::Vec3 FaceCamera_Late::GetAxis(Axis refAxis) {
    switch (refAxis) {
        case Axis::down:
            return {0, -1, 0};
        case Axis::left:
            return {-1, 0, 0};
        case Axis::right:
            return {1, 0, 0};
        case Axis::forward:
            return {0, 0, 1};
        case Axis::back:
            return {0, 0, -1};
        case Axis::up:
            break;
    }
    return {0, 1, 0};
}

void FaceCamera_Late::Awake() {
    if (!referenceCamera) referenceCamera = eng::Camera::main();
}

void FaceCamera_Late::LateUpdate() {
    if (!referenceCamera) {
        // A camera created after this object is picked up now and used from the next frame.
        referenceCamera = eng::Camera::main();
        return;
    }
    eng::Quat camRot = referenceCamera->transform().rotation();
    eng::Vec3 look = camRot * (reverseFace ? eng::Vec3::Forward() : eng::Vec3{0, 0, -1});
    eng::Vec3 target = transform().position() + look;
    transform().setRotation(LookRotation(target - transform().position(), camRot * GetAxis(axis)));
}
