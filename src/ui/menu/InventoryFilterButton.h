#pragma once
// One filter tab of the inventory: shows itself selected or not. The tabs' taps (filter by the tab's
// kind, select this tab, unselect the others) are bound by the page.
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
}

class InventoryFilterButton : public eng::Component {
public:
    /// Picture keys of the two states; empty keeps the image's own picture.
    std::string selectedSprite, unSelectedSprite;
    /// Tints of the two states.
    eng::Color selectedColor = eng::Color::FromHex("#2fae4f");
    eng::Color unSelectedColor = eng::Color::FromHex("#4a5a74");
    /// Its own image (the button's face), taken when first active.
    eng::Ref<eng::Image> image;
    /// May be preset on one tab.
    bool selected = false;

    void Select();
    void UnSelect();

protected:
    void Start() override;

private:
    void Show(bool on);
};
