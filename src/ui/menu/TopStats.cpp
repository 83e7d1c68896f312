/*
 * Shows four numbers of the player model and keeps them current. Start writes them once without a
 * pulse and subscribes to four PlayerStats events; each handler reads its value from the model
 * again and passes it to Write with a pulse. The ids kept from Start are what OnDestroy needs to
 * unsubscribe.
 */
#include "ui/menu/TopStats.h"

#include "data/Helpers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "progression/PlayerStats.h"

void TopStats::Start() {
    Write(goldText.Get(), Helpers::KFormatDigit(PlayerStats::GetGold()), false);
    Write(crystalsText.Get(), Helpers::KFormatDigit(PlayerStats::GetCrystals()), false);
    Write(lvlText.Get(), std::to_string(PlayerStats::GetMidItemLvl()), false);
    Write(healKitsText.Get(), std::to_string(PlayerStats::healKitsCount), false);
    gold_ = PlayerStats::GoldChanged.Subscribe([this] { GoldAdded(); });
    crystals_ = PlayerStats::CrystalsChanged.Subscribe([this] { CrystalsAdded(); });
    equipment_ = PlayerStats::EquipmentChanged.Subscribe([this] { EquipmentChanged(); });
    kits_ = PlayerStats::HealKitCountChanged.Subscribe([this] { HealKitsChanged(); });
    if (auto* rt = GetComponent<eng::RectTransform>())
        eng::UiSystem::For(gameObject().scene()).keepClear.push_back(rt);
}

// The subscribed lambdas hold a bare this, so all four have to go before the component does.
void TopStats::OnDestroy() {
    PlayerStats::GoldChanged.Unsubscribe(gold_);
    PlayerStats::CrystalsChanged.Unsubscribe(crystals_);
    PlayerStats::EquipmentChanged.Unsubscribe(equipment_);
    PlayerStats::HealKitCountChanged.Unsubscribe(kits_);
}

void TopStats::Write(eng::Text* t, const std::string& value, bool pulse) {
    if (!t) return;
    t->text = value;
    if (!pulse) return;
    eng::Transform& tr = t->transform();
    // Ends a pulse still running on this text and puts the scale back to 1, so that changes in
    // quick succession each start from full size and not from a half-grown one.
    eng::Tweens::Kill(&t->gameObject());
    tr.localScale = eng::Vec3::One();
    auto seq = eng::Tweens::NewSequence(&t->gameObject());
    // Up to 1.15 and back to 1, 0.25 each way, so a pulse lasts 0.5 in all.
    seq->Append(eng::Tweens::Scale(tr, 1.15f, 0.25f));
    seq->Append(eng::Tweens::Scale(tr, 1.f, 0.25f));
}

void TopStats::GoldAdded() {
    Write(goldText.Get(), Helpers::KFormatDigit(PlayerStats::GetGold()), true);
}
void TopStats::CrystalsAdded() {
    Write(crystalsText.Get(), Helpers::KFormatDigit(PlayerStats::GetCrystals()), true);
}
void TopStats::EquipmentChanged() {
    Write(lvlText.Get(), std::to_string(PlayerStats::GetMidItemLvl()), true);
}
void TopStats::HealKitsChanged() {
    Write(healKitsText.Get(), std::to_string(PlayerStats::healKitsCount), true);
}
