/*
 * Offers one random weapon for crystals and carries out the purchase. Start picks the catalogue
 * entry and rolls a preview for the texts and picture. BuyByCrystals rolls the real item from the
 * same entry, equips it, adds the heal kits and parts, saves, and has SceneDirector restart the
 * level. The answered_ flag is shared by both buttons, so the offer is settled once, even if
 * buttons are tapped again during the closing animation.
 */
#include "ui/battle/PopUpWeaponPromo.h"

#include <algorithm>
#include <cmath>

#include "battle/SceneDirector.h"
#include "data/Config.h"
#include "data/Helpers.h"
#include "data/ItemDatabase.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/PlayerProgress.h"
#include "progression/PlayerStats.h"
#include "services/AnalyticsEvents.h"
#include "ui/UiLayout.h"
#include "ui/UiStyle.h"
#include "ui/menu/CanvasPopupHelper.h"
#include "ui/menu/PopUpClass.h"

// The top of the level range for the player's progress. The preview and the purchase both ask for
// it, so they are rolled at the same level as long as progress doesn't change in between.
int PopUpSpecialPromo::PreviewLevel() const {
    return PlayerStats::GetMinMaxItemLvlBasedOnProgress().max;
}

void PopUpSpecialPromo::Start() {
    // The price is written first, so it shows even when no weapon can be picked and Start returns
    // early.
    if (eng::Text* t = crystalsCostText.Get()) t->text = std::to_string(Config::promo1CrystalsCost);
    if (ItemDatabase::Instance) itemSource = ItemDatabase::Instance->GetRandomItemByType("weapon", true);
    if (!itemSource) return;
    try {
        // The fourth argument is false here and true in BuyByCrystals: this roll is only for
        // display and stays out of the inventory.
        preview = PlayerStats::GenerateItemByLvlTypeGrade("weapon", PreviewLevel(), kGrade, false,
                                                          itemSource->Id(), false);
    } catch (const std::exception& e) {
        eng::Log::Error("Weapon offer: {}", e.what());
        return;
    }
    // "_" joins the words of a catalogue name.
    std::string name = itemSource->Name();
    std::replace(name.begin(), name.end(), '_', ' ');
    if (eng::Text* t = itemTitleText.Get()) t->text = Helpers::CapitalizeEachFirstChar(name);
    if (eng::Image* img = itemImage.Get()) img->sprite = itemSource->MainSprite();
    // Power is rounded to the nearest whole number, so 41.6 reads "Dmg: 42"; a missing preview
    // reads 0.
    if (eng::Text* t = itemDescriptionText.Get())
        t->text = "Dmg: " + std::to_string(static_cast<long long>(std::lround(preview ? preview->power : 0)));
}

void PopUpSpecialPromo::BuyByCrystals() {
    if (answered_) return;
    // Too few crystals leaves answered_ unset, so the player can get more and tap again, or still
    // decline.
    if (PlayerStats::GetCrystals() < Config::promo1CrystalsCost) {
        if (CanvasPopupHelper* c = cph.Get()) c->OpenGetCrystalsPopup();
        return;
    }
    // Without a catalogue entry there is nothing to hand over, so the method leaves before taking
    // any crystals.
    if (!itemSource) return;
    answered_ = true;
    // The -1LL factor makes the product 64-bit before AddClamped receives it, so negating the
    // price can't overflow an int.
    PlayerStats::SetCrystals(eng::AddClamped(PlayerStats::GetCrystals(), -1LL * Config::promo1CrystalsCost));
    try {
        ItemPtr weapon = PlayerStats::GenerateItemByLvlTypeGrade("weapon", PreviewLevel(), kGrade, true,
                                                                 itemSource->Id(), false);
        if (weapon) {
            weapon->isNew = false;
            PlayerStats::Equip(weapon, "gun");
        }
    } catch (const std::exception& e) {
        eng::Log::Error("Weapon offer: {}", e.what());
    }
    PlayerStats::SetHealKitsCount(eng::AddClamped(PlayerStats::healKitsCount, 20));
    PlayerStats::AddCraftPartsToInventory("blue", 20, true);
    // Saved after the crystals, weapon, kits and parts have all changed, and before the restart,
    // so the save holds the whole exchange.
    PlayerProgress::SaveProgress(true);
    if (SceneDirector* d = SceneDirector::Instance.Get()) d->RestartWithoutPromo();
    if (auto* anim = GetComponent<PopUpClass>()) anim->CloseAnimated(true);
    AnalyticsEvents::ShopPurchase("pop_up_promo_weapon");
}

void PopUpSpecialPromo::OnNoClick() {
    if (answered_) return;
    answered_ = true;
    if (SceneDirector* d = SceneDirector::Instance.Get()) d->SpecialPromotionNo();
    if (auto* anim = GetComponent<PopUpClass>()) anim->CloseAnimated(true);
}

// The frame and rank mark are taken from kGrade, the same constant the rolls use, so the look
// follows the grade. cph is not set here; until the creator sets it, a tap with too few crystals
// does nothing.
eng::Template PopUpSpecialPromo::MakeTemplate() {
    return eng::Template("PopUpSpecialPromo", [](eng::GameObject& root) {
        UiLayout layout(root, "popups/weapon_offer");
        root.AddComponent<PopUpClass>();
        auto& p = root.AddComponent<PopUpSpecialPromo>();
        p.itemTitleText = &layout.TextOf("itemTitleText");
        p.itemImage = &layout.Get<eng::Image>("itemImage");
        p.itemDescriptionText = &layout.TextOf("itemDescriptionText");
        p.crystalsCostText = &layout.TextOf("crystalsCostText");
        // The offered grade: its colour and its rank mark.
        const UiStyle::GradeLook& grade = UiStyle::Get().Grade(kGrade);
        if (auto* frame = layout.Object("itemFrame").GetComponent<eng::Image>()) frame->color = grade.color;
        layout.TextOf("gradeMark").text = grade.mark;
        layout.OnClick("buyButton", p, &PopUpSpecialPromo::BuyByCrystals);
        layout.OnClick("noButton", p, &PopUpSpecialPromo::OnNoClick);
    });
}
