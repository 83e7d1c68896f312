// Slots, equipping and the computed battle stats.
#include "PlayerFixture.h"

namespace {

using P = PlayerStats;
using Equipment = PlayerFixture;

// A plate of its own so the tests pick the bonus they need.
SkillItemPtr SetSkill(const std::string& name, float coeff, int level) {
    auto plate = std::make_shared<SkillPlateItemScriptAble>();
    plate->name = name;
    plate->skillCoeff = coeff;
    auto s = std::make_shared<SkillItem>();
    s->dbLink = plate;
    s->currentLevel = level;
    // An entry of the same name is dropped before the new one is added, so a skill counts once;
    // erasing after the push would remove the new entry too.
    std::erase_if(P::skillsList, [&](const SkillItemPtr& o) { return o->dbLink->name == name; });
    P::skillsList.push_back(s);
    return s;
}

// The four weapon types share the single "gun" slot, while each of the other types here has a slot
// named after itself.
TEST_F(Equipment, SlotsByChildType) {
    const std::pair<const char*, const char*> cases[] = {
        {"automat", "gun"}, {"pistol", "gun"}, {"snipe", "gun"},   {"shotgun", "gun"},  {"head", "head"},
        {"body", "body"},   {"legs", "legs"},  {"shoes", "shoes"}, {"filler", "filler"}};
    for (auto [type, slot] : cases) {
        Item i;
        i.itemDbRef = Template(type);
        EXPECT_EQ(P::SlotCanEquip(i), slot) << type;
    }
}

// The second accessory slot opens at progress 200 and the third at 300, with both thresholds
// included: 199 still gives one slot.
TEST_F(Equipment, AccessorySlotsGrowWithProgress) {
    const std::pair<int, int> cases[] = {{0, 1}, {129, 1}, {199, 1}, {200, 2}, {299, 2}, {300, 3}, {400, 3}};
    for (auto [progress, slots] : cases) {
        P::maxChapter = progress;
        EXPECT_EQ(P::CountAvailableAccessorySlots(), slots) << progress;
    }
}

TEST_F(Equipment, AccessoryGoesToAFreeSlotElseReplacesTheWeakest) {
    // `ring` is never equipped; it only asks where it would go while the others fill the slots.
    ItemPtr ring = Make("accessory", 8);
    ItemPtr a = Make("accessory", 5), b = Make("accessory", 3), c = Make("accessory", 3);
    a->Equip("acc1");
    EXPECT_EQ(P::SlotCanEquip(*ring), "acc1");  // one slot only: always acc1
    P::maxChapter = 200;
    EXPECT_EQ(P::SlotCanEquip(*ring), "acc2");
    b->Equip("acc2");
    EXPECT_EQ(P::SlotCanEquip(*ring), "acc2");  // levels 5 and 3: the level-3 one makes way
    P::maxChapter = 300;
    EXPECT_EQ(P::SlotCanEquip(*ring), "acc3");
    c->Equip("acc3");
    EXPECT_EQ(P::SlotCanEquip(*ring), "acc2");  // equal lowest levels: the earlier slot
}

TEST_F(Equipment, EquippingIntoAnOccupiedSlotReportsTwice) {
    P::InitHeroesList(0, {0});
    P::InitSkillsList({});
    ItemPtr first = Give(Template("automat")->id, 1);
    ItemPtr second = Give(Template("shotgun")->id, 5);
    P::Equip(first, "gun");
    // Counting starts after the first weapon is in place, so only the swap is measured.
    int* equipment = Count(P::EquipmentChanged);
    int* stats = Count(P::StatsChanged);
    P::Equip(second, "gun");
    // The swap raises both events twice, whereas emptying an occupied slot on its own raises the
    // equipment event once.
    EXPECT_EQ(*equipment, 2);
    EXPECT_EQ(*stats, 2);
    EXPECT_FALSE(first->IsEquipped());
    EXPECT_EQ(P::GetEquippedItem("gun"), second);
    EXPECT_EQ(P::GetEquippedWeaponType(), "shotgun");
    P::UnEquipSlot("head");  // empty: nothing happens
    EXPECT_EQ(*equipment, 2);
    P::UnEquipSlot("gun");
    EXPECT_EQ(*equipment, 3);
    // An empty gun slot reports "automat" as the weapon type.
    EXPECT_EQ(P::GetEquippedWeaponType(), "automat");
}

// Without a weapon the damage starts from a floor of 33 and the hero's power is added. The
// percentage skill then multiplies that whole sum, hero included.
TEST_F(Equipment, NothingEquippedGivesTheFloorDpsPlusTheHero) {
    P::InitHeroesList(0, {0});
    P::InitSkillsList({});
    P::CalculateStats();
    const auto& hero = *P::GetActiveCharacter()->heroDbLink;
    EXPECT_EQ(P::dps, 33 + hero.power);
    EXPECT_EQ(P::health, hero.health);
    SetSkill("reinforcedBullets", 2, 5);  // +5 %
    P::CalculateStats();
    EXPECT_FLOAT_EQ(P::dps, (33 + hero.power) * 1.05f);
}

TEST_F(Equipment, EquippedItemsHeroAndSkillsAddUp) {
    P::InitHeroesList(0, {0});
    P::InitSkillsList({});
    const auto& hero = *P::GetActiveCharacter()->heroDbLink;
    ItemPtr gun = Make("automat");
    gun->power = 100;
    gun->crit = 2;
    gun->critDmg = 10;
    ItemPtr vest = Make("body");
    // Chosen so that vest and hero together make 205 whatever the catalogue hero has, which keeps
    // the rounding below predictable.
    vest->health = 205 - hero.health;
    vest->armor = 4.5f;
    vest->dodge = 1;
    ItemPtr loose = Make("legs");
    loose->health = 999;  // not equipped: ignored
    P::Equip(gun, "gun");
    P::Equip(vest, "body");
    // A skill gives its coefficient times a value for its level, and that value grows more slowly
    // at higher levels: 2.5 at level 5, 4 at level 10, 5 at level 15. Here 1.5 * 5 = 7.5.
    SetSkill("strongBody", 1.5f, 15);  // 7.5
    SetSkill("critMastery", 1, 5);     // 2.5
    SetSkill("dodge", 1, 1);           // 0.5
    SetSkill("penetration", 1, 2);     // 1
    SetSkill("sapper", 1, 3);          // 1.5
    SetSkill("extraHealing", 1, 4);    // 2
    SetSkill("goldDigger", 1, 10);     // 4
    // SetSkill only edits the list, so the totals must be recomputed before they are read.
    P::CalculateStats();
    EXPECT_EQ(P::health, 205 + 15);  // 7.5 * 205 = 1537.5 -> 1537 / 100
    // The weapon's 100 replaces the floor of 33 instead of adding to it.
    EXPECT_FLOAT_EQ(P::dps, 100 + hero.power);
    EXPECT_FLOAT_EQ(P::crit, 2 + hero.crit);
    EXPECT_FLOAT_EQ(P::critDmg, 10 + hero.critDmg + 2.5f);
    EXPECT_FLOAT_EQ(P::dodge, 1 + hero.dodge + 0.5f);
    EXPECT_FLOAT_EQ(P::armor, 4.5f + hero.armor);
    EXPECT_FLOAT_EQ(P::penetration, 1);
    EXPECT_FLOAT_EQ(P::aoeResist, 1.5f);
    EXPECT_FLOAT_EQ(P::extraHeal, 2);
    EXPECT_FLOAT_EQ(P::extraGold, 4);
}

// The inputs are written straight into the totals, and CalculateStats is deliberately not called,
// since it would overwrite them.
TEST_F(Equipment, DerivedEstimates) {
    P::dps = 100;
    P::crit = 10;
    P::critDmg = 50;
    EXPECT_FLOAT_EQ(P::GetCharPowerOnlyAttackDps(), 132);
    P::health = 205;
    P::armor = 10;
    SetSkill("strongBody", 1.5f, 15);
    // Skill and armor each add a share of the 205 health: 7.5 % is 15.375 and 10 % is 20.5. Unlike
    // the computed health stat, the estimate keeps the fractions.
    EXPECT_FLOAT_EQ(P::GetCharHpOnlyHpArmor(), 205 + 15.375f + 20.5f);
}

// The sum of equipped levels is divided by seven even when slots are empty, and the result is at
// least 1: levels 10, 10 and 4 give 24 / 7 = 3.43, so 3.
TEST_F(Equipment, MidItemLevelRoundsTheSevenSlotAverage) {
    EXPECT_EQ(P::GetMidItemLvl(), 1);
    const std::pair<std::vector<int>, int> cases[] = {
        {{7}, 1}, {{5, 5}, 1}, {{7, 7}, 2}, {{10, 10, 4}, 3}, {{20, 20, 20, 20, 20, 20, 20}, 20}};
    for (const auto& [levels, mid] : cases) {
        P::inventory.clear();
        const char* slots[] = {"gun", "head", "body", "legs", "shoes", "filler", "acc1"};
        // One template serves for all the slots because only the slot name and level matter here.
        for (size_t i = 0; i < levels.size(); ++i) Make("head", levels[i])->Equip(slots[i]);
        // If loose items were counted, this one would add about 7 to the average.
        Make("head", 50);  // unequipped
        EXPECT_EQ(P::GetMidItemLvl(), mid);
    }
}

TEST_F(Equipment, NoChosenHeroStillComputes) {
    // Hero 77 is not in the catalogue, so nobody is chosen; the totals fall back to the bare floor
    // and zero health, and the event is still raised.
    P::InitHeroesList(77, {0});
    P::InitSkillsList({});
    EXPECT_EQ(P::GetActiveCharacter(), nullptr);
    int* stats = Count(P::StatsChanged);
    P::CalculateStats();
    EXPECT_EQ(P::dps, 33);
    EXPECT_EQ(P::health, 0);
    EXPECT_EQ(*stats, 1);
}

}  // namespace
