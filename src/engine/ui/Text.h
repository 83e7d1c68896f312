#pragma once
// A line or block of text in the system font. The renderer rasterises it again only when the string,
// size or colour changed. Unlike images, texts are not raycast targets unless asked: a label never takes
// a tap from the button or the joystick under it.
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string s) : text(std::move(s)) { raycastTarget = false; }

    std::string text;
    /// In canvas units.
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    /// Shrinks the size (down to minFontSize) until the text fits its rectangle.
    bool autoSize = false;
    float minFontSize = 10;
};

}  // namespace eng
