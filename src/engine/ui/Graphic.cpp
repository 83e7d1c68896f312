/*
 * Works out a graphic's opacity and whether it is drawn.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLookup.h"

namespace eng {

RectTransform* Graphic::rectTransform() const {
    return ui_detail::Exact<RectTransform>(gameObject());
}

float Graphic::EffectiveAlpha() const {
    float a = color.a;
    // Starts at the graphic's own object, so a group there counts too: 0.8 under groups of 0.5 and
    // 0.5 gives 0.2.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->isActiveAndEnabled())
                a *= g->alpha;
    return a;
}

bool Graphic::Visible() const {
    return isActiveAndEnabled() && rectTransform() != nullptr;
}

}  // namespace eng
