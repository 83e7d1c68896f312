#pragma once
// A clock whose hand jumps a quarter turn every second (0.5 s turning, 0.5 s still), for running crafts.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace eng {
class Transform;
}

class ClockRotator : public eng::Component {
public:
    /// The hand.
    eng::Ref<eng::GameObject> str;
    std::weak_ptr<eng::Sequence> sq;

protected:
    void Start() override;
    void OnDestroy() override;
};
