#pragma once
// An info panel that shows itself over a fresh backdrop.
#include "engine/Component.h"
#include "engine/Scene.h"

class InfoPopup : public eng::Component {
public:
    /// Backdrop template.
    eng::Template blackBg;
    /// Creates the backdrop and shows the panel over it.
    void StartPopup();
};
