#include "ui/menu/InfoPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void InfoPopup::StartPopup() {
    eng::Transform* parent = transform().parent();
    if (blackBg) eng::Instantiate(blackBg, parent);
    // Re-attached last, so the panel draws over the backdrop just made.
    if (parent) {
        transform().SetParent(nullptr, false);
        transform().SetParent(parent, false);
    }
    gameObject().SetActive(true);
}
