#pragma once
// A scene component with no state that saves the progress when the application quits.
#include "engine/core/Component.h"

class SaveProgress : public eng::Component {
protected:
    void OnApplicationQuit() override;
};
