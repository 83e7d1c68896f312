#pragma once
// A scene component with no state that saves the progress when the application quits, and once a frame
// reports saves that failed on the writer's thread (the "Progress Not Saved" message).
#include "engine/core/Component.h"

class SaveProgress : public eng::Component {
protected:
    void Update() override;
    void OnApplicationQuit() override;
};
