#pragma once
// A figure of the scene shown inside a UI widget: the widget's rectangle becomes a small window onto
// `figure` (an object with a Visual, and the active objects with Visuals below it), seen from in front of
// it at `distance` metres and `eyeHeight` up, aimed at `lookHeight` on it. The UI draws it in the widget's
// place among the other widgets, so what lies over the widget covers it and masks clip it. The figure
// itself is an object outside any canvas; scenes without a world camera (the menus) show their figures
// this way only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {

class GameObject;

class FigureView : public Component {
public:
    /// What is shown: its Visual and those of its active descendants.
    Ref<GameObject> figure;
    float distance = 3.4f;
    float eyeHeight = 1.2f;
    float lookHeight = 1.05f;
    /// Vertical opening angle in degrees.
    float fieldOfView = 36;
    /// Degrees the figure is seen from beside its front (positive: from its right).
    float sideAngle = 25;
};

}  // namespace eng
