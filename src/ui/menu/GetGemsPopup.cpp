/*
 * Fills the crystal-pack popup from template data and carries out a pack's grant. MakeTemplate
 * gives each pack button its own ShopBuyCrystalsForMoney with a link back to the popup, and a tap
 * starts that offer. The grant ends in BuyCrystals, which credits, saves and closes.
 */
#include "ui/menu/GetGemsPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "persistence/PlayerProgress.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsEvents.h"
#include "ui/UiLayout.h"
#include "ui/menu/CanvasHelper.h"
#include "ui/menu/PopUpClass.h"
#include "ui/menu/ShopBuyCrystalsForMoney.h"

// The credit comes before the save, so the progress written already has the new crystals. Without
// a canvas helper only the flying animation is skipped.
void GetGemsPopup::BuyCrystals(int crystals, eng::GameObject& animationPlaceGo) {
    PlayerStats::BuyCrystalsByMoney(crystals);
    if (CanvasHelper* c = ch.Get()) c->GetCrystalsCoinsDropAnimation("crystals", animationPlaceGo);
    PlayerProgress::SaveProgress(true);
    AnalyticsEvents::ShopPurchase(AnalyticsEvents::CrystalsBought(crystals));
    if (auto* anim = GetComponent<PopUpClass>()) anim->CloseAnimated(true);
}

void GetGemsPopup::CloseClick() {
    if (auto* anim = GetComponent<PopUpClass>()) anim->CloseAnimated(true);
}

eng::Template GetGemsPopup::MakeTemplate() {
    return eng::Template("GetGemsPopup", [](eng::GameObject& root) {
        UiLayout layout(root, "popups/crystal_packs");
        root.AddComponent<PopUpClass>();
        auto& popup = root.AddComponent<GetGemsPopup>();
        layout.OnClick("closeButton", popup, &GetGemsPopup::CloseClick);
        // The packs are template data: which button grants how many crystals.
        const eng::Json& packs = layout.settings().value("packs", eng::Json::array());
        for (const eng::Json& pack : packs) {
            const std::string buttonName = pack.value("button", std::string());
            eng::GameObject& button = layout.Object(buttonName);
            auto& offer = button.AddComponent<ShopBuyCrystalsForMoney>();
            offer.crystalsValue = pack.value("crystals", 0);
            offer.button = &button;
            if (pack.contains("value"))
                offer.crystalsValText = &layout.TextOf(pack["value"].get<std::string>());
            offer.ggp = &popup;
            // Each handler holds its own pack's reference by value, so the buttons stay
            // independent after the loop. A tap does nothing once the offer object is gone.
            eng::Ref<ShopBuyCrystalsForMoney> o(&offer);
            layout.OnClick(buttonName, [o] {
                if (auto* p = o.Get()) p->BuyCrystals();
            });
        }
    });
}
