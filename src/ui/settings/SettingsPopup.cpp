/*
 * Pairs a popup with its backdrop under one canvas. Animate puts a PopUpClass on the popup's root,
 * Open hands that component the backdrop, and Close goes through it. A template must call Animate,
 * or the two are never linked.
 */
#include "ui/settings/SettingsPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/ShopPopupBlack.h"

namespace SettingsPopup {

eng::GameObject& Open(eng::Transform& canvas, const eng::Template& t) {
    eng::GameObject& black = eng::Instantiate(ShopPopupBlack::MakeTemplate(), &canvas);
    if (auto* b = black.GetComponent<ShopPopupBlack>()) b->withFadeIn = false;
    eng::GameObject& popup = eng::Instantiate(t, &canvas);
    if (auto* anim = popup.GetComponent<PopUpClass>()) anim->blackBg = &black;
    return popup;
}

void Animate(eng::GameObject& root) {
    root.AddComponent<PopUpClass>().unscaledTime = true;
}

void Close(eng::GameObject& popup) {
    if (auto* anim = popup.GetComponent<PopUpClass>())
        anim->CloseAnimated(true);
    else
        eng::Destroy(popup);
}

}  // namespace SettingsPopup
