// Equipment slots and the computed battle stats.
#include <algorithm>
#include <cmath>

#include "data/ItemDatabase.h"
#include "engine/base/Log.h"
#include "progression/PlayerStats.h"

namespace {
// A skill missing from the list counts as 0, so CalculateStats can add each bonus without checking
// first. Element 0 is the bonus at the current level; element 1, what the next level would add, is
// not used here.
float SkillValue(const std::string& name) {
    SkillItemPtr s = PlayerStats::GetSkillByName(name);
    return s ? s->GetCurrentStatValue()[0] : 0.f;
}
}  // namespace

// Weapon types share the one slot "gun", and other types except accessories use their own name as
// the slot. Accessories go to "acc1" up to "acc3", depending on how many slots progress has
// opened.
std::string PlayerStats::SlotCanEquip(const Item& item) {
    const std::string& t = item.Type();
    const auto& weapons = ItemDatabase::weaponsTypes;
    if (std::find(weapons.begin(), weapons.end(), t) != weapons.end()) return "gun";
    if (t != "accessory") return t;
    const int slots = CountAvailableAccessorySlots();
    if (slots == 1) return "acc1";
    // A free slot first; when all are taken, the weakest accessory makes way.
    std::string best;
    int bestLvl = 0;
    for (int i = 1; i <= slots; ++i) {
        std::string slot = "acc" + std::to_string(i);
        ItemPtr worn = GetEquippedItem(slot);
        if (!worn) return slot;
        // The strict comparison keeps the lowest-numbered slot on a tie: worn levels 5, 3 and 3
        // give "acc2".
        if (best.empty() || worn->itemLvl < bestLvl) {
            best = slot;
            bestLvl = worn->itemLvl;
        }
    }
    return best;
}

int PlayerStats::CountAvailableAccessorySlots() {
    const int progress = GetMaxChapter();
    // Progress is chapter * 100 + level, so the second slot opens at 200 (chapter 2) and the third
    // at 300 (chapter 3).
    if (progress < 200) return 1;
    return progress < 300 ? 2 : 3;
}

ItemPtr PlayerStats::GetEquippedItem(const std::string& slot) {
    // Without this check an empty name would match the first item whose equippedSlot is empty.
    if (slot.empty()) return nullptr;
    for (const ItemPtr& i : inventory)
        if (i->equippedSlot == slot) return i;
    return nullptr;
}

void PlayerStats::Equip(const ItemPtr& item, const std::string& slot) {
    if (!item || slot.empty()) return;
    // The slot is emptied first because GetEquippedItem returns the first match, so a second item
    // in the same slot would stay hidden from it while still adding to the stats.
    UnEquipSlot(slot);
    eng::Log::Info("Inventory size {}", inventory.size());
    item->Equip(slot);
    CalculateStats();
    EquipmentChanged.Raise();
}

void PlayerStats::UnEquipSlot(const std::string& slot) {
    ItemPtr worn = GetEquippedItem(slot);
    if (!worn) return;
    worn->UnEquip();
    CalculateStats();
    EquipmentChanged.Raise();
}

HeroItemPtr PlayerStats::GetActiveCharacter() {
    for (const HeroItemPtr& h : heroesList)
        if (h->choosed) return h;
    return nullptr;
}

void PlayerStats::CalculateStats() {
    // The totals are rebuilt from zero, so repeated calls do not stack and values set from outside
    // last until the next call.
    health = 0;
    dps = crit = critDmg = dodge = accuracy = armor = penetration = aoeResist = extraHeal = extraGold = 0;
    for (const ItemPtr& i : inventory) {
        if (!i->IsEquipped()) continue;
        health += i->health;
        dps += i->power;
        crit += i->crit;
        critDmg += i->critDmg;
        dodge += i->dodge;
        accuracy += i->accuracy;
        armor += i->armor;
        aoeResist += i->aoeResist;
        penetration += i->penetration;
    }
    // The floor applies to the worn items alone, before the hero's power is added: item power 20
    // and hero power 10 give 43.
    if (dps < 33) dps = 33;

    // A save whose hero is gone leaves none chosen: the stats then go without the hero's base values.
    HeroItemPtr hero = GetActiveCharacter();
    if (hero && hero->heroDbLink) {
        const CharacterDataScriptAble& h = *hero->heroDbLink;
        dps += h.power;
        health += h.health;
        crit += h.crit;
        critDmg += h.critDmg;
        dodge += h.dodge;
        accuracy += h.accuracy;
        armor += h.armor;
    } else {
        eng::Log::Warn("No hero is chosen; the stats leave out a hero's base values");
    }

    // This percentage comes after the hero's power so that it scales both parts: dps 200 with a
    // bonus of 10 becomes 220.
    dps = dps + dps * SkillValue("reinforcedBullets") / 100;
    penetration += SkillValue("penetration");
    critDmg += SkillValue("critMastery");
    dodge += SkillValue("dodge");
    // The product is cut to an int and then divided as an int, so fractions are lost: 250 health
    // with a bonus of 1.5 gives 375 / 100 = 3.
    health += static_cast<int>(SkillValue("strongBody") * static_cast<float>(health)) / 100;
    aoeResist += SkillValue("sapper");
    extraHeal += SkillValue("extraHealing");
    extraGold += SkillValue("goldDigger");
    StatsChanged.Raise();
}

float PlayerStats::GetCharPowerOnlyAttackDps() {
    return dps * (1 + crit / 100) * (1 + critDmg * 0.4f / 100);
}

float PlayerStats::GetCharHpOnlyHpArmor() {
    const float h = static_cast<float>(health);
    return h + SkillValue("strongBody") * h / 100 + armor * h / 100;
}

std::string PlayerStats::GetEquippedWeaponType() {
    ItemPtr gun = GetEquippedItem("gun");
    return gun ? gun->Type() : "automat";
}

int PlayerStats::GetMidItemLvl() {
    int sum = 0;
    for (const ItemPtr& i : inventory)
        if (i->IsEquipped()) sum += i->itemLvl;
    // The divisor stays 7 however many items are worn, so empty slots pull the result down: five
    // items of level 7 give 35 / 7 = 5.
    const int mid = static_cast<int>(std::nearbyint(static_cast<double>(static_cast<float>(sum) / 7.f)));
    return mid < 2 ? 1 : mid;
}
