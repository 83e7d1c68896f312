/*
 * Fits the view once on Awake, then copies the followed object's x and z every LateUpdate while
 * keeping its own height.
 */
#include "battle/CameraFollowPlayer.h"

#include <cmath>

#include "engine/base/Math.h"
#include "engine/core/Camera.h"

void CameraFollowPlayer::Awake() {
    FitFieldOfView();
}

void CameraFollowPlayer::FitFieldOfView() {
    auto* cam = GetComponent<eng::Camera>();
    if (!cam) return;
    float ratio = static_cast<float>(cam->pixelWidth()) / static_cast<float>(cam->pixelHeight());
    // 1080 by 1920 gives 0.5625 and phoneFov; 1536 by 2048 gives 0.75 and tabletFov.
    float h = (ratio >= 0.624f ? tabletFov : phoneFov) * eng::kDeg2Rad;
    cam->fieldOfView = 2.f * std::atan(std::tan(h / 2.f) / cam->aspect()) * eng::kRad2Deg;
}

void CameraFollowPlayer::LateUpdate() {
    if (!objectToFollow) return;
    eng::Vec3 hero = objectToFollow->transform().position();
    eng::Vec3 own = transform().position();
    transform().setPosition({hero.x, own.y, hero.z - yDelimer});
}
