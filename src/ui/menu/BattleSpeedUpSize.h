#pragma once
// The speed-up offer of a running craft pulses to newSize and back.
#include "engine/core/Component.h"

class BattleSpeedUpSize : public eng::Component {
public:
    float newSize = 1.15f;

protected:
    void Start() override;
};
