#pragma once
// A button that opens an info box over a backdrop on its canvas; a tap on the backdrop closes both.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

class ButtonInfo : public eng::Component {
public:
    /// Where the backdrop and the box are created.
    eng::Ref<eng::GameObject> canvas;
    eng::Template infoBox;
    eng::Template blackBg;

    void OpenInfo();
    /// Destroys its own object (on an opened info box: the box).
    void CloseInfo();
};
