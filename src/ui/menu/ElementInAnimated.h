#pragma once
// A widget that greets the player: when first active it swells to 1.1 and back in 0.6 s.
#include "engine/core/Component.h"

class ElementInAnimated : public eng::Component {
protected:
    void Start() override;
};
