#pragma once
// The perspective of a camera: world points to window pixels. The camera looks along its forward axis
// (+z) with +y up and +x right, as the engine's transforms have it; fieldOfView is the vertical angle.
#include "engine/base/Math.h"

namespace eng {
class Camera;
}

class Projector {
public:
    Projector() = default;
    /// A camera at a position and rotation with a vertical field of view, drawing into w x h pixels whose
    /// upper-left corner is `origin` in the window (a view inside a widget).
    Projector(eng::Vec3 position, eng::Quat rotation, float fovDeg, int w, int h, float nearClip = 0.3f,
              eng::Vec2 origin = {});
    static Projector Of(const eng::Camera& c, int w, int h);

    /// Camera-space point (x right, y up, z depth ahead).
    eng::Vec3 ToView(eng::Vec3 world) const {
        const eng::Vec3 d = world - position_;
        return toViewX_ * d.x + toViewY_ * d.y + toViewZ_ * d.z;
    }
    /// Window pixels (origin top-left, y down) of a camera-space point ahead of the near plane.
    eng::Vec2 ViewToWindow(eng::Vec3 v) const {
        float s = focal_ / v.z;
        return {cx_ + v.x * s, cy_ - v.y * s};
    }
    /// Window pixels of a world point; false when it lies behind the near plane.
    bool ToWindow(eng::Vec3 world, eng::Vec2& out) const {
        eng::Vec3 v = ToView(world);
        if (v.z < near_) return false;
        out = ViewToWindow(v);
        return true;
    }
    /// Pixels one world unit spans at a depth.
    float PixelsPerUnit(float depth) const { return depth > near_ ? focal_ / depth : 0; }
    /// The floor point (y = 0) seen at a window pixel; false when that ray never meets the floor.
    bool WindowToFloor(eng::Vec2 px, eng::Vec3& out) const;

    eng::Vec3 position() const { return position_; }
    eng::Quat rotation() const { return rotation_; }
    float fieldOfView() const { return fov_; }
    float nearClip() const { return near_; }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    eng::Vec3 position_;
    eng::Quat rotation_;
    // The inverse rotation as the images of the world axes: every drawn point goes through it.
    eng::Vec3 toViewX_{1, 0, 0}, toViewY_{0, 1, 0}, toViewZ_{0, 0, 1};
    float focal_ = 1, cx_ = 0, cy_ = 0, near_ = 0.3f, fov_ = 60;
    int w_ = 1, h_ = 1;
};
