/*
 * Shows the premium offer and routes an agreed purchase. Taps go through ClickPurchase, whose
 * confirmation callback either hands the offer to menuPurchase or grants premium and closes.
 */
#include "ui/menu/GetPremPopup.h"

#include "engine/core/GameObject.h"
#include "progression/PlayerStats.h"
#include "ui/UiLayout.h"
#include "ui/menu/FreeOfferConfirm.h"
#include "ui/menu/PopUpClass.h"

void GetPremPopup::Start() {
    if (eng::Transform* t = transform().Find("buyButton")) FreeOfferConfirm::MarkUnavailable(t->gameObject());
}

void GetPremPopup::ClickPurchase(const std::string& type) {
    eng::Ref<GetPremPopup> self(this);
    // The answer can come after the popup is gone, so the callback keeps a checked reference and
    // its own copy of the type.
    FreeOfferConfirm::Ask(gameObject(), "Premium", [self, type] {
        GetPremPopup* p = self.Get();
        if (!p) return;
        // The menu route returns without closing the popup here; in battle, or with no hand-off
        // set, the code below grants premium.
        if (!p->inGameMode && menuPurchase) {
            menuPurchase(type);
            return;
        }
        PlayerStats::PurchasePremium(type);
        p->Close(true);
    });
}

void GetPremPopup::Close(bool destroyBlack) {
    if (auto* anim = GetComponent<PopUpClass>()) {
        anim->blackBg = black;
        anim->CloseAnimated(destroyBlack);
    }
}

eng::Template GetPremPopup::MakeTemplate() {
    return eng::Template("GetPremPopup", [](eng::GameObject& root) {
        UiLayout layout(root, "popups/premium");
        root.AddComponent<PopUpClass>();
        auto& popup = root.AddComponent<GetPremPopup>();
        eng::Ref<GetPremPopup> self(&popup);
        const std::string offer = layout.Setting<std::string>("offerType", "forever");
        layout.OnClick("buyButton", [self, offer] {
            if (auto* p = self.Get()) p->ClickPurchase(offer);
        });
        layout.OnClick("closeButton", [self] {
            if (auto* p = self.Get()) p->Close(true);
        });
    });
}
