/*
 * Gives a graphic its rectangle, its visibility and its final opacity.
 */
#include "engine/Graphic.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/UiLookup.h"

namespace eng {

RectTransform* Graphic::rectTransform() const {
    return ui_detail::Exact<RectTransform>(gameObject());
}

float Graphic::EffectiveAlpha() const {
    float a = color.a;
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
