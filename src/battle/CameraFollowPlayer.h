#pragma once
// The battle camera: stays above and behind the hero at a fixed depth offset, without smoothing, and
// widens its view on tablet-shaped screens so the arena reads the same on every device.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class CameraFollowPlayer : public eng::Component {
public:
    /// The hero.
    eng::Ref<eng::GameObject> objectToFollow;
    /// Distance kept behind the hero along the depth axis.
    float yDelimer = 10.2f;
    /// Horizontal field of view in degrees on narrow screens.
    float phoneFov = 33;
    /// Horizontal field of view in degrees on wide screens.
    float tabletFov = 40;

    /// Sets the camera's vertical angle from the horizontal one that suits the screen's shape.
    void FitFieldOfView();

protected:
    void Awake() override;
    void LateUpdate() override;
};
