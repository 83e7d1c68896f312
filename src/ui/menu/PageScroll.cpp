/*
 * Splits drags on a menu page between scrolling it and turning it. The choice is made once, when
 * the drag begins, and held in sideways_ until it ends: a vertical drag is passed on to
 * ScrollRect, while of a sideways one only the end reaches the PanelLR.
 */
#include "ui/menu/PageScroll.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiLayout.h"
#include "ui/menu/PanelLR.h"

PanelLR* PageScroll::Swipe() {
    // Climbs from the parent upwards and looks among the direct children of each ancestor, so the
    // nearest level wins. The find is kept in swipe for later drags.
    if (!swipe)
        for (eng::Transform* t = transform().parent(); t && !swipe; t = t->parent())
            for (eng::Transform* c : t->children())
                if (auto* lr = c->gameObject().GetComponent<PanelLR>()) {
                    swipe = lr;
                    break;
                }
    return swipe.Get();
}

void PageScroll::OnBeginDrag(const eng::PointerEventData& e) {
    const eng::Vec2 d = e.position - e.pressPosition;
    // A tie counts as vertical: 30 across and 20 up is sideways, 20 and 20 scrolls.
    sideways_ = std::fabs(d.x) > std::fabs(d.y);
    if (!sideways_) ScrollRect::OnBeginDrag(e);
}

void PageScroll::OnDrag(const eng::PointerEventData& e) {
    if (!sideways_) ScrollRect::OnDrag(e);
}

void PageScroll::OnEndDrag(const eng::PointerEventData& e) {
    if (!sideways_) {
        ScrollRect::OnEndDrag(e);
        return;
    }
    sideways_ = false;
    if (PanelLR* lr = Swipe()) lr->OnEndDrag(e);
}

PageScroll& PageScroll::Attach(const UiLayout& layout, const std::string& viewport,
                               eng::GameObject& content) {
    eng::GameObject& scroll = layout.Object(viewport);
    auto& view = *scroll.GetComponent<eng::RectTransform>();
    view.setOffsetMin({0, layout.Setting<float>("bottomBar", 240)});
    view.setOffsetMax({0, -layout.Setting<float>("topBar", 160)});
    scroll.AddComponent<eng::RectMask>();
    // Clear, but it takes the drags that start between the widgets it holds.
    scroll.AddComponent<eng::Image>().color = eng::Color::Clear();
    auto& s = scroll.AddComponent<PageScroll>();
    s.content = content.GetComponent<eng::RectTransform>();
    return s;
}
