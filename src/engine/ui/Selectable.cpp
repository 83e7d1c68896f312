/*
 * A widget reacts only if it is switched on and active itself and no active CanvasGroup, on its
 * own object or any ancestor, has interactable off.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
                g && g->isActiveAndEnabled() && !g->interactable)
                return false;
    return true;
}

}  // namespace eng
