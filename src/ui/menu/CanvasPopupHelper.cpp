/*
 * Both offers go through Open, which creates the backdrop and then the popup, and links them; the
 * caller then gives the popup's own component its way back to this canvas.
 */
#include "ui/menu/CanvasPopupHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/battle/PopUpWeaponPromo.h"
#include "ui/menu/CanvasHelper.h"
#include "ui/menu/GetGemsPopup.h"
#include "ui/menu/PopUpClass.h"

// Null means the template is empty, and then no backdrop is created either. A missing backdrop
// template still opens the popup.
eng::GameObject* CanvasPopupHelper::Open(const eng::Template& t) {
    if (!t) return nullptr;
    eng::Transform* canvas = &transform();
    eng::GameObject* black = blackTemplate ? &eng::Instantiate(blackTemplate, canvas) : nullptr;
    eng::GameObject& popup = eng::Instantiate(t, canvas);
    if (auto* anim = popup.GetComponent<PopUpClass>()) anim->blackBg = black;
    return &popup;
}

void CanvasPopupHelper::OpenGetCrystalsPopup() {
    eng::GameObject* popup = Open(crystalsPopupTemplate);
    if (!popup) return;
    if (auto* gems = popup->GetComponent<GetGemsPopup>()) gems->ch = GetComponent<CanvasHelper>();
}

// The result tells the caller whether an offer is really on screen.
bool CanvasPopupHelper::OpenSpecialPromoPopup() {
    eng::GameObject* popup = Open(specialPromoTemplate);
    if (!popup) return false;
    if (auto* promo = popup->GetComponent<PopUpSpecialPromo>()) promo->cph = this;
    return true;
}
