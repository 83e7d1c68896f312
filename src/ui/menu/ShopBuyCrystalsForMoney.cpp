/*
 * Puts a crystal pack behind a confirmation: BuyCrystals only asks, and the callback given to
 * FreeOfferConfirm does the granting.
 */
#include "ui/menu/ShopBuyCrystalsForMoney.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/menu/FreeOfferConfirm.h"
#include "ui/menu/GetGemsPopup.h"
#include "ui/menu/ShopPanel.h"

void ShopBuyCrystalsForMoney::Start() {
    if (eng::Text* t = crystalsValText.Get()) t->text = std::to_string(crystalsValue);
    if (eng::GameObject* b = button.Get()) FreeOfferConfirm::MarkUnavailable(*b);
}

void ShopBuyCrystalsForMoney::BuyCrystals() {
    eng::GameObject* b = button.Get();
    if (!b || (!sp && !ggp)) return;
    eng::Ref<ShopPanel> shop = sp;
    eng::Ref<GetGemsPopup> popup = ggp;
    eng::Ref<eng::GameObject> place = b;
    const int crystals = crystalsValue;
    // The answer comes later, so the callback holds Refs and a copied amount. It grants nothing
    // once the button is gone, and tries the shop before the popup.
    FreeOfferConfirm::Ask(*b, std::to_string(crystals) + " crystals", [shop, popup, place, crystals] {
        if (!place) return;
        if (ShopPanel* s = shop.Get())
            s->BuyCrystals(crystals, *place);
        else if (GetGemsPopup* p = popup.Get())
            p->BuyCrystals(crystals, *place);
    });
}
