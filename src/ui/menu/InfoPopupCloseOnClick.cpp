/*
 * Destroys a linked object, if it still exists, then this popup.
 */
#include "ui/menu/InfoPopupCloseOnClick.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void InfoPopupCloseOnClick::CloseClick() {
    if (eng::GameObject* w = closeWith.Get()) eng::Destroy(*w);
    eng::Destroy(gameObject());
}
