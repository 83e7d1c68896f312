#pragma once
// The first level's hint, shown until the player has moved: how to move with the device used last (the
// steering keys, a drag in the lower part of the screen, the left stick; all of them before any was used)
// and that the hero shoots by themselves.
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/InputEvent.h"

namespace eng {
class Text;
}

class MoveHint : public eng::Component {
public:
    eng::Ref<eng::Text> howText;
    /// Metres the hero walks before the hint goes.
    float movedDistance = 0.5f;

    /// The line for a device; `any` before the player has used one.
    static std::string HowToMove(eng::InputDevice device, bool any);

protected:
    void Start() override;
    void Update() override;

private:
    eng::Vec3 start_;
    eng::InputDevice device_ = eng::InputDevice::Pointer;
    bool deviceUsed_ = false;
};
