/*
 * Shifts each listed page by whole parent sizes, and repeats this in LateUpdate once the size
 * differs from the one last used.
 */
#include "ui/menu/MenuTabletFixParent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/menu/CanvasHelper.h"
#include "ui/menu/MenuTabletFix.h"

void MenuTabletFixParent::Start() {
    if (!rt) rt = GetComponent<eng::RectTransform>();
    Place();
}

void MenuTabletFixParent::Place() {
    eng::RectTransform* r = rt.Get();
    if (!r) return;
    const eng::Vec2 size = r->size();
    seenSize_ = size;
    // The height test avoids a division by zero.
    tabletMode = size.y > 0 && size.x / size.y >= CanvasHelper::kTabletRatio;
    for (const auto& f : menuTabletFixes) {
        MenuTabletFix* fix = f.Get();
        eng::RectTransform* page = fix ? fix->objRect.Get() : nullptr;
        if (!page) continue;
        // Equal offsets move a stretched page without resizing it: at 1080 by 1920, screenId -1
        // and screenRow 0 give (-1080, 0).
        const eng::Vec2 offset{static_cast<float>(fix->screenId) * size.x,
                               static_cast<float>(fix->screenRow) * size.y};
        page->setOffsetMin(offset);
        page->setOffsetMax(offset);
    }
}

void MenuTabletFixParent::LateUpdate() {
    if (eng::RectTransform* r = rt.Get(); r && r->size() != seenSize_) Place();
}
