#pragma once
// A floating message: pops in, rises to anchored y 200 in 1.35 s and is destroyed.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
}

class SimpleMessagePopup : public eng::Component {
public:
    eng::Ref<eng::Text> textToChange;
    std::string text;

protected:
    void Start() override;
};
