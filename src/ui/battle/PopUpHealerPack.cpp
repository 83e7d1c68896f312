/*
 * Offers heal kits either for crystals or for an ad, whichever Config selects, and passes the
 * player's answer to SceneDirector. Start shows one of the two buttons. The three click handlers
 * share answered_: a purchase, an ad or a refusal sets it, and the ad and refusal handlers then
 * ignore further clicks.
 */
#include "ui/battle/PopUpHealerPack.h"

#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "progression/PlayerStats.h"
#include "ui/UiLayout.h"
#include "ui/menu/PopUpClass.h"

void PopUpHealerPack::Start() {
    if (eng::Text* t = crystalsCostText.Get()) t->text = std::to_string(Config::healKitsPromoCrystalsCost);
    const bool forCrystals = Config::healKitsPromoForCrystals == 1;
    if (eng::GameObject* b = crystalsBtn.Get()) b->SetActive(forCrystals);
    if (eng::GameObject* b = adsBtn.Get()) b->SetActive(!forCrystals);
}

void PopUpHealerPack::OnCrystalsClick() {
    // Too few crystals leads to the crystals popup and leaves answered_ unset, so the offer stays
    // open. The comparison is strict: at a cost of 50, having exactly 50 is enough.
    if (PlayerStats::GetCrystals() < Config::healKitsPromoCrystalsCost || promoUsed) {
        if (PopupOpener* c = cph.Get()) c->OpenGetCrystalsPopup();
        return;
    }
    // Both flags are set before the director is called, so the ad and refusal handlers do nothing
    // while the popup closes.
    promoUsed = true;
    answered_ = true;
    if (SceneDirector* d = SceneDirector::Instance.Get()) d->HealKitsPromoGetByCrystals();
    if (auto* anim = GetComponent<PopUpClass>()) anim->CloseAnimated(true);
}

// Closes as soon as the ad is requested, without waiting for its result.
void PopUpHealerPack::OnYesClick() {
    if (answered_) return;
    answered_ = true;
    if (SceneDirector* d = SceneDirector::Instance.Get()) d->HealKitsPromoAdsStart();
    if (auto* anim = GetComponent<PopUpClass>()) anim->Close(true);
}

void PopUpHealerPack::OnNoClick() {
    // One answer per offer: a second start of the fight would be harmless, a second purchase not.
    if (answered_) return;
    answered_ = true;
    if (SceneDirector* d = SceneDirector::Instance.Get()) d->MedKitPromotionNo();
    if (auto* anim = GetComponent<PopUpClass>()) anim->CloseAnimated(true);
}

eng::Template PopUpHealerPack::MakeTemplate() {
    return eng::Template("PopUpHealerPack", [](eng::GameObject& root) {
        UiLayout layout(root, "popups/heal_kit_pack");
        root.AddComponent<PopUpClass>();
        auto& p = root.AddComponent<PopUpHealerPack>();
        p.adsBtn = &layout.Object("adsBtn");
        p.crystalsBtn = &layout.Object("crystalsBtn");
        p.crystalsCostText = &layout.TextOf("crystalsCostText");
        layout.OnClick("crystalsBtn", p, &PopUpHealerPack::OnCrystalsClick);
        layout.OnClick("adsBtn", p, &PopUpHealerPack::OnYesClick);
        layout.OnClick("noButton", p, &PopUpHealerPack::OnNoClick);
    });
}
