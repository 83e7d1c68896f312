#pragma once
// The vertical scroll of a menu page. A drag that starts mostly sideways is the player turning the page,
// not scrolling it: it goes to the page's swipe catcher (PanelLR) instead.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"

namespace eng {
class RectTransform;
}
class PanelLR;
class UiLayout;

class PageScroll : public eng::ScrollRect {
public:
    /// The page's swipe catcher; found on the first sideways drag when not set.
    eng::Ref<PanelLR> swipe;

    void OnBeginDrag(const eng::PointerEventData& e) override;
    void OnDrag(const eng::PointerEventData& e) override;
    void OnEndDrag(const eng::PointerEventData& e) override;

    /// Makes the layout's widget `viewport` the page's scroll window over `content`: clear of the menu's
    /// top bar and bottom menu (the layout's settings topBar and bottomBar), clipping what it holds.
    static PageScroll& Attach(const UiLayout& layout, const std::string& viewport, eng::GameObject& content);

private:
    PanelLR* Swipe();
    bool sideways_ = false;
};
