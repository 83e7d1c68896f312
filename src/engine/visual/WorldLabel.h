#pragma once
// A line of text placed in the world (damage numbers, names over things): drawn centred on its object in
// the object's own plane, so it turns, grows and shrinks with the object's transform. Sizes are in the
// object's local units.
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace eng {

class WorldLabel : public Component {
public:
    std::string text;
    /// Height of the letters in local units.
    float fontSize = 36;
    bool bold = false;
    Color color = Color::White();
    /// Width the text wraps at, in local units.
    float wrapWidth = 300;
};

}  // namespace eng
