/*
 * Creates backdrop and box under the canvas, then links each to the other so that they close
 * together. Without a canvas or box template nothing is created.
 */
#include "ui/menu/ButtonInfo.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/menu/InfoPopupCloseOnClick.h"
#include "ui/menu/ShopPopupBlack.h"

void ButtonInfo::OpenInfo() {
    eng::GameObject* parent = canvas.Get();
    if (!parent || !infoBox) return;
    eng::GameObject* black = blackBg ? &eng::Instantiate(blackBg, &parent->transform()) : nullptr;
    eng::GameObject& box = eng::Instantiate(infoBox, &parent->transform());
    // With no backdrop there is nothing to link; the box stands alone.
    if (!black) return;
    if (auto* b = black->GetComponent<ShopPopupBlack>()) {
        b->bi = box.GetComponent<ButtonInfo>();
        b->closeOnClick = true;
        b->closeWith = &box;
    }
    // The box's own close button takes the backdrop with it.
    if (auto* c = box.GetComponent<InfoPopupCloseOnClick>()) c->closeWith = black;
}

void ButtonInfo::CloseInfo() {
    eng::Destroy(gameObject());
}
