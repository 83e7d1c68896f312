#include "ui/menu/ShopBuyCrystalsForMoney.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/ScreensSettings.h"
#include "ui/menu/FreeOfferConfirm.h"
#include "ui/menu/GetGemsPopup.h"

void ShopBuyCrystalsForMoney::Start() {
    if (eng::Text* t = crystalsValText.Get()) t->text = std::to_string(crystalsValue);
    eng::GameObject* b = button.Get();
    if (!b || ScreensSettings::Current().paidOffers) return;
    if (auto* btn = b->GetComponent<eng::Button>()) btn->interactable = false;
    if (auto* caption = b->GetComponentInChildren<eng::Text>(true))
        caption->text = FreeOfferConfirm::kNotAvailable;
}

void ShopBuyCrystalsForMoney::BuyCrystals() {
    eng::GameObject* b = button.Get();
    if (!b || !ggp) return;
    eng::Ref<GetGemsPopup> popup = ggp;
    eng::Ref<eng::GameObject> place = b;
    const int crystals = crystalsValue;
    FreeOfferConfirm::Ask(*b, std::to_string(crystals) + " crystals", [popup, place, crystals] {
        if (GetGemsPopup* p = popup.Get(); p && place) p->BuyCrystals(crystals, *place);
    });
}
