#pragma once
// Click-to-move: a press of the primary pointer button picks a point on the ground under the pointer,
// and the object glides there, slowing down within StopStart of it.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Camera;
}

class BulletSmoothness : public eng::Component {
public:
    float Speed = 15;
    float StopStart = 3;
    eng::Ref<eng::Camera> Cam;

    /// Starts moving to the ground point under a screen point; false when the ray meets nothing.
    bool MoveToScreenPoint(eng::Vec2 screen);
    bool isMoving() const { return moving_; }
    eng::Vec3 goal() const { return goal_; }
    /// Sets a goal directly (what a click does once the ray found its point).
    void MoveTo(eng::Vec3 goal);

protected:
    void Update() override;

private:
    eng::Vec3 goal_{};
    bool moving_ = false;
    bool wasDown_ = false;
};
