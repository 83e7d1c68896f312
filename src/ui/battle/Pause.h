#pragma once
// The pause button of the battle canvas.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

class Pause : public eng::Component {
public:
    /// Pauses the fight and opens the pause popup.
    void PauseGame();

    /// The button, top right of the battle canvas.
    static eng::Template MakeTemplate();
};
