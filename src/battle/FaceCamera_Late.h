#pragma once
// Turns a bar or a label towards the camera after everything else has moved this frame.
#include "engine/base/Math.h"
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class FaceCamera_Late : public eng::Component {
public:
    enum class Axis { up = 0, down = 1, left = 2, right = 3, forward = 4, back = 5 };

    /// The camera to face; the main camera when unset.
    eng::Ref<eng::Camera> referenceCamera;
    bool reverseFace = false;
    /// Which axis of the camera is "up" for the object.
    Axis axis = Axis::up;

    /// The unit vector of an axis value.
    static eng::Vec3 GetAxis(Axis refAxis);

protected:
    void Awake() override;
    void LateUpdate() override;
};
