#pragma once
// The floating label of a drop: grows in, rises to height 3 over 5 s, fades after 2 s. Labels that come up
// close together stand one above the other instead of on top of each other.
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
