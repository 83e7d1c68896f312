/*
 * Glides the object toward a goal that a pointer press or MoveTo sets. Update reacts only to the
 * frame in which the press begins, and a new goal replaces the old one in mid-glide.
 */
#include "battle/BulletSmoothness.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"

bool BulletSmoothness::MoveToScreenPoint(eng::Vec2 screen) {
    eng::Camera* cam = Cam ? Cam.Get() : eng::Camera::main();
    eng::PhysicsWorld* world = gameObject().scene().FindService<eng::PhysicsWorld>();
    if (!cam || !world) return false;
    // The ray from the camera through the screen point (pixels, bottom-left origin).
    const float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    // Maps pixels to -1..1 across the view: x = 750 on a width of 1000 gives 0.5.
    const float nx = screen.x / w * 2 - 1, ny = screen.y / h * 2 - 1;
    const float tanHalf = std::tan(cam->fieldOfView * eng::kDeg2Rad / 2);
    const eng::Vec3 local{nx * tanHalf * cam->aspect(), ny * tanHalf, 1};
    const eng::Vec3 dir = (cam->transform().rotation() * local).Normalized();
    eng::RaycastHit hit;
    if (!world->Raycast(cam->transform().position(), dir, cam->farClipPlane, &hit)) return false;
    MoveTo(hit.point);
    return true;
}

void BulletSmoothness::MoveTo(eng::Vec3 goal) {
    goal_ = goal;
    moving_ = true;
}

void BulletSmoothness::Update() {
    const bool down = eng::Input::pointerDown();
    if (down && !wasDown_) MoveToScreenPoint(eng::Input::pointerPosition());
    wasDown_ = down;
    if (!moving_) return;
    const eng::Vec3 pos = transform().position();
    const eng::Vec3 to = goal_ - pos;
    const float dist = to.Length();
    float speed = Speed;
    // Falls evenly toward a tenth of Speed, so the glide never stalls: with 15 and 3, a distance
    // of 1.5 gives 8.25.
    if (dist < StopStart) speed = Speed * 0.1f + (Speed - Speed * 0.1f) * (dist / StopStart);
    const float step = speed * eng::Time::deltaTime();
    // Snapping when the step covers the distance prevents overshoot and a division by zero.
    transform().setPosition(step >= dist ? goal_ : pos + to / dist * step);
    // The limit is squared, so it means about 0.22 units.
    if ((goal_ - transform().position()).SqrLength() < 0.05f) moving_ = false;
}
