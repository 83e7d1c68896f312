#include "battle/CameraFollowPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"
#include "engine/core/Camera.h"
#include "engine/core/Screen.h"

void CameraFollowPlayer::Awake() {
    FitFieldOfView();
}

void CameraFollowPlayer::FitFieldOfView() {
    screenRevision_ = eng::Screen::revision();
    auto* cam = GetComponent<eng::Camera>();
    if (!cam) return;
    float ratio = static_cast<float>(cam->pixelWidth()) / static_cast<float>(cam->pixelHeight());
    float h = (ratio >= 0.624f ? tabletFov : phoneFov) * eng::kDeg2Rad;
    const float aspect = std::min(cam->aspect(), std::max(tabletAspect, 0.1f));
    cam->fieldOfView = 2.f * std::atan(std::tan(h / 2.f) / aspect) * eng::kRad2Deg;
}

void CameraFollowPlayer::LateUpdate() {
    if (screenRevision_ != eng::Screen::revision()) FitFieldOfView();
    if (!objectToFollow) return;
    eng::Vec3 hero = objectToFollow->transform().position();
    eng::Vec3 own = transform().position();
    transform().setPosition({hero.x, own.y, hero.z - yDelimer});
}
