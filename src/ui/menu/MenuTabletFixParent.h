#pragma once
// Keeps the menu's pages one canvas width apart. A phone canvas is always 1080 units wide; a tablet
// canvas (width / height 0.61 or more) is scaled by its height, so its width follows the window and
// the pages are placed again whenever it changes size.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class RectTransform;
}
class MenuTabletFix;

class MenuTabletFixParent : public eng::Component {
public:
    std::vector<eng::Ref<MenuTabletFix>> menuTabletFixes;
    eng::Ref<eng::RectTransform> rt;
    bool tabletMode = false;

    /// Places every page for the parent's current size.
    void Place();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    eng::Vec2 seenSize_{-1, -1};
};
