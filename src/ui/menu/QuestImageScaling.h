#pragma once
// A quest picture that pulses (1.1 in 0.8 s, back in 0.8 s) while its quest can be claimed.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"

class QuestImageScaling : public eng::Component {
public:
    std::weak_ptr<eng::Sequence> sq;

    /// Plays the pulse.
    void Enable();
    /// Pauses it.
    void Disable();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Make();
};
