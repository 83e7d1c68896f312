#pragma once
// The chapter picture of the battle panel pulses gently (1.05 and back).
#include "engine/core/Component.h"

class BattleChapterImage : public eng::Component {
protected:
    void Start() override;
};
