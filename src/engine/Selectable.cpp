/*
 * Tells whether a control accepts input: its own flag, its active state and each CanvasGroup from
 * its object up to the root must allow it.
 */
#include "engine/Selectable.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"

namespace eng {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>())
            if (!g->interactable) return false;
    return true;
}

}  // namespace eng
