/*
 * Holds a camera pose as a pinhole projection and casts window pixels back onto the plane y = 0.
 * The constructor turns the vertical angle into a focal length in pixels: 90 degrees over 960 rows
 * gives 480 / tan(45°) = 480.
 */
#include "render/Projector.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"

Projector::Projector(eng::Vec3 position, eng::Quat rotation, float fovDeg, int w, int h, float nearClip,
                     eng::Vec2 origin)
    : position_(position),
      rotation_(rotation),
      toViewX_(rotation.Inverse() * eng::Vec3{1, 0, 0}),
      toViewY_(rotation.Inverse() * eng::Vec3{0, 1, 0}),
      toViewZ_(rotation.Inverse() * eng::Vec3{0, 0, 1}),
      focal_(static_cast<float>(h) / 2 / std::tan(eng::Clamp(fovDeg, 1, 179) * eng::kDeg2Rad / 2)),
      cx_(origin.x + static_cast<float>(w) / 2),
      cy_(origin.y + static_cast<float>(h) / 2),
      near_(nearClip > 0.01f ? nearClip : 0.01f),
      fov_(fovDeg),
      w_(w),
      h_(h) {}

Projector Projector::Of(const eng::Camera& c, int w, int h) {
    const eng::Transform& t = c.transform();
    return Projector(t.position(), t.rotation(), c.fieldOfView, w, h, c.nearClipPlane);
}

bool Projector::WindowToFloor(eng::Vec2 px, eng::Vec3& out) const {
    eng::Vec3 dirView{(px.x - cx_) / focal_, (cy_ - px.y) / focal_, 1};
    eng::Vec3 dir = rotation_ * dirView;
    // A ray this close to level would divide by almost zero below.
    if (std::fabs(dir.y) < 1e-6f) return false;
    float t = -position_.y / dir.y;
    // The plane lies behind the camera or at it, so out stays unwritten.
    if (t <= 0) return false;
    out = position_ + dir * t;
    return true;
}
