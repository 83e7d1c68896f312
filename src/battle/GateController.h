#pragma once
// The level's exit gate. The battle director opens it when the level is won and listens for the hero
// walking through it.
#include "engine/base/Event.h"
#include "engine/core/Component.h"

class GateController : public eng::Component {
public:
    /// Raised every time the hero enters the open gate.
    eng::Event<> PlayerEnteredGateEvent;

    virtual void OpenGate() = 0;
};
