#include "ui/menu/InfoPopupCloseOnClick.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

void InfoPopupCloseOnClick::CloseClick() {
    if (eng::GameObject* w = closeWith.Get()) eng::Destroy(*w);
    eng::Destroy(gameObject());
}
