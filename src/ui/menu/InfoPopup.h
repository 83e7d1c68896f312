#pragma once
// An info panel that shows itself over a fresh backdrop.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

class InfoPopup : public eng::Component {
public:
    /// Backdrop template.
    eng::Template blackBg;
    /// Creates the backdrop and shows the panel over it.
    void StartPopup();
};
