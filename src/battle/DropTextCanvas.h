#pragma once
// The floating label of a drop: grows in, rises to height 3 over 5 s, fades after 2 s.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
}

class DropTextCanvas : public eng::Component {
public:
    DropTextCanvas();
    eng::Ref<eng::Text> text;

    void HideText();

protected:
    void Start() override;
};
