#pragma once
// A page's place in the row: screenId screens to the right of the start page (negative: to its left),
// screenRow screens above it. MenuTabletFixParent moves it whenever the canvas changes size.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class RectTransform;
}

class MenuTabletFix : public eng::Component {
public:
    int screenId = 0;
    int screenRow = 0;
    eng::Ref<eng::RectTransform> objRect;
};
