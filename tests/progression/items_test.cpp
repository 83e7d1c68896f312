// Item generation, crafting-part stacks and disassembly.
#include <cmath>
#include <set>
#include <stdexcept>

#include "PlayerFixture.h"
#include "data/Fibo.h"
#include "data/Rounding.h"

namespace {

using P = PlayerStats;
using Items = PlayerFixture;

// One row of the power table: the template, level and grade go into the generator, and the power
// is the exact value expected back.
struct PowerCase {
    int templateId;
    int lvl;
    const char* grade;
    float power;
};

// The expected power is a level value times 31, times the grade's factor and, for the ring, times
// 0.1, all rounded up. A gray automat at level 1 gives 35.65, which becomes 36 and then 35; the
// rows from level 5 upwards keep the rounded value.
TEST_F(Items, PowerIsTheCeilingOfTheSeriesLessOneAtLevelOne) {
    const int automat = Template("automat")->id, shotgun = Template("shotgun")->id,
              ring = Template("accessory")->id;
    const PowerCase cases[] = {
        {automat, 1, "gray", 35},     // ceil(1.15 * 31) - 1
        {automat, 1, "green", 39},    // ceil(39.215) - 1
        {shotgun, 18, "green", 205},  // ceil(6 * 31 * 1.1)
        {automat, 19, "green", 226},  // 6.6 beyond the seeds
        {automat, 5, "orange", 85},   // ceil(1.8 * 31 * 1.52)
        {ring, 1, "gray", 3},         // ceil(3.565) - 1
        {ring, 12, "purple", 15},     // ceil(3.5 * 31 * 1.37 * 0.1)
    };
    for (const auto& c : cases) {
        // The type argument stays "weapon" even for the ring, whose expected power still carries
        // the 0.1 factor, so a given template id decides what is made.
        ItemPtr item = P::GenerateItemByLvlTypeGrade("weapon", c.lvl, c.grade, false, c.templateId, false);
        EXPECT_EQ(item->power, c.power) << c.lvl << " " << c.grade;
        EXPECT_EQ(item->health, 0);
        EXPECT_EQ(item->armor, 0);
    }
}

TEST_F(Items, ArmorHealthAndCappedArmor) {
    const int helmet = Template("head")->id;
    ItemPtr low = P::GenerateItemByLvlTypeGrade("armor", 1, "gray", false, helmet, false);
    // Health has no one taken off at level 1, unlike power: 15 stays 15.
    EXPECT_EQ(low->health, 15);  // ceil(0.5 * 30)
    EXPECT_EQ(low->power, 0);
    ItemPtr high = P::GenerateItemByLvlTypeGrade("armor", 18, "orange", false, helmet, false);
    EXPECT_EQ(high->health, 301);  // ceil(6.6 * 30 * 1.52)
    // Levels 1, 4 and so on up to 58 go far past the point where armor could keep growing with the
    // level, so the limit of 15 is really tested.
    for (int lvl = 1; lvl <= 60; lvl += 3)
        for (const char* g : {"gray", "orange"}) {
            ItemPtr a = P::GenerateItemByLvlTypeGrade("armor", lvl, g, false, helmet, false);
            EXPECT_LE(a->armor, 15.f) << lvl << g;
            EXPECT_GT(a->armor, 0.f) << lvl << g;
        }
}

// Takes a zero field as a stat the item did not get. aoeResist is not among the five, so the
// caller checks it separately.
int SecondaryCount(const Item& i) {
    return (i.crit != 0) + (i.critDmg != 0) + (i.dodge != 0) + (i.accuracy != 0) + (i.penetration != 0);
}

TEST_F(Items, SecondaryStatCountFollowsTheGrade) {
    const std::pair<const char*, std::set<int>> cases[] = {
        {"gray", {1}}, {"green", {1, 2}}, {"blue", {2}}, {"purple", {2, 3}}, {"orange", {3}}};
    for (const auto& [grade, allowed] : cases) {
        std::set<int> seen;
        // The index cycles through the three types and through levels 1 to 20, so a grade's rule
        // is tested across both. Template -1 leaves the choice of template to the generator.
        for (int i = 0; i < 200; ++i) {
            const char* type = i % 3 == 0 ? "weapon" : (i % 3 == 1 ? "armor" : "accessory");
            ItemPtr item = P::GenerateItemByLvlTypeGrade(type, 1 + i % 20, grade, false, -1, false);
            seen.insert(SecondaryCount(*item));
            EXPECT_EQ(item->aoeResist, 0);
        }
        // Comparing whole sets works both ways: a count outside the allowed ones fails, and so
        // does an allowed count that never came up in the 200 items.
        EXPECT_EQ(seen, allowed) << grade;
    }
}

TEST_F(Items, SecondaryStatsSpreadAboutThirtyPercentWithOneDecimal) {
    // Ties a field of Item, through a pointer to member, to the two factors its expected value is
    // built from, so that one loop can check all five stats.
    struct Stat {
        float Item::*field;
        float k, m;
    };
    const Stat stats[] = {{&Item::crit, 0.35f, 1},
                          {&Item::critDmg, 0.25f, 2.5f},
                          {&Item::dodge, 0.25f, 1},
                          {&Item::accuracy, 0.25f, 3},
                          {&Item::penetration, 0.25f, 1}};
    const int automat = Template("automat")->id;
    for (int i = 0; i < 300; ++i) {
        const int lvl = 1 + i % 25;
        ItemPtr item = P::GenerateItemByLvlTypeGrade("weapon", lvl, "orange", false, automat, false);
        for (const Stat& s : stats) {
            const float v = (*item).*(s.field);
            // An orange item carries three of the five stats, so the zero ones are skipped rather
            // than compared with a base they were never given.
            if (v == 0) continue;
            // The base follows the level series for the stat's k, scaled by m; 1.52 is the same
            // orange factor as in the power and health cases.
            float base = Fibo::GetSkillPlateAddonalValue(lvl, s.k)[0] * s.m * 1.52f * 1.8f;
            base = Rounding::HalfEven(base, 1);
            // The extra 0.1 leaves room for rounding at the edges of the spread: a base of 10.0
            // accepts values from 6.9 to 13.1.
            EXPECT_LE(std::fabs(v - base), base * 0.3f + 0.1f) << lvl;
            // Ten times a value with one decimal is a whole number: 4.3 gives 43, while 4.35 would
            // give 43.5 and fail. The small tolerance is for floats, which cannot hold most
            // decimals exactly.
            EXPECT_NEAR(v * 10, std::round(v * 10), 1e-3) << v;
        }
    }
}

TEST_F(Items, WeaponIsAnAutomatUntilTheInventoryHoldsACurrentOne) {
    P::ResetMaxChapter("c2_29");  // range 10 to 12
    // Level 9 is just below the range of 10 to 12, so this automat does not count as current and
    // the next 60 weapons must still be automats.
    ItemPtr old = Give(Template("automat")->id, 9);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(P::GenerateItemByLvlTypeGrade("weapon", 11, "gray", false, -1, false)->Type(), "automat");
    // Raising the owned automat to the lower bound of the range is enough to make it current and
    // open up the other weapon types.
    old->itemLvl = 10;
    std::set<std::string> types;
    for (int i = 0; i < 60; ++i)
        types.insert(P::GenerateItemByLvlTypeGrade("weapon", 11, "gray", false, -1, false)->Type());
    // More than one type must appear in the 60 draws, but never a pistol.
    EXPECT_GT(types.size(), 1u);
    EXPECT_FALSE(types.count("pistol"));
}

TEST_F(Items, TutorialItemIsALevelOneAutomatAlreadySeen) {
    // The last argument asks for the tutorial item. It overrides the requested level 14 but keeps
    // the grade: 39 is the power of a green automat at level 1.
    ItemPtr item = P::GenerateItemByLvlTypeGrade("weapon", 14, "green", false, -1, true);
    Give(Template("automat")->id, 1);  // even with an automat owned
    ItemPtr second = P::GenerateItemByLvlTypeGrade("weapon", 14, "green", false, -1, true);
    for (const ItemPtr& i : {item, second}) {
        EXPECT_EQ(i->Type(), "automat");
        EXPECT_EQ(i->itemLvl, 1);
        EXPECT_FALSE(i->isNew);
        EXPECT_EQ(i->power, 39);
    }
}

TEST_F(Items, AddingToTheInventoryRaisesInventoryChanged) {
    std::vector<std::tuple<ItemPtr, bool, bool>> raised;
    // The handler writes to the vector by reference, so the vector is declared first and outlives
    // the subscription.
    eng::Subscription s(P::InventoryChanged, [&](const ItemPtr& i, bool change, bool added) {
        raised.emplace_back(i, change, added);
    });
    ItemPtr kept = P::GenerateItemByLvlTypeGrade("armor", 1, "blue", true, -1, false);
    ItemPtr loose = P::GenerateItemByLvlTypeGrade("armor", 1, "blue", false, -1, false);
    // Only the item made with the fourth argument true may raise the event. The check is an ASSERT
    // because the next line reads the first element.
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], std::make_tuple(kept, false, true));
    EXPECT_TRUE(kept->isNew);
    EXPECT_EQ(kept->stack, 1);
    EXPECT_EQ(P::inventory, std::vector<ItemPtr>{kept});
}

// All four calls ask for the item to be added, so the empty inventory at the end shows that the
// arguments are rejected before anything is stored. A bad type, grade or template gives
// invalid_argument; level 0 gives out_of_range.
TEST_F(Items, BadRequestsThrowAndAddNothing) {
    EXPECT_THROW(P::GenerateItemByLvlTypeGrade("pants", 1, "gray", true, -1, false), std::invalid_argument);
    EXPECT_THROW(P::GenerateItemByLvlTypeGrade("weapon", 1, "golden", true, -1, false),
                 std::invalid_argument);
    EXPECT_THROW(P::GenerateItemByLvlTypeGrade("weapon", 1, "gray", true, 9999, false),
                 std::invalid_argument);
    EXPECT_THROW(P::GenerateItemByLvlTypeGrade("weapon", 0, "gray", true, -1, false), std::out_of_range);
    EXPECT_TRUE(P::inventory.empty());
}

TEST_F(Items, PartStacksKeepTheirIdentity) {
    int raised = 0;
    eng::Subscription s(P::InventoryChanged, [&](const ItemPtr&, bool, bool) { ++raised; });
    ItemPtr stack = P::AddCraftPartsToInventory("green", 4, false);
    EXPECT_EQ(stack->itemDbRef->id, 28);
    EXPECT_FALSE(stack->isNew);
    EXPECT_EQ(stack->itemLvl, 1);
    EXPECT_TRUE(stack->IsStackable());
    EXPECT_FALSE(stack->CanBeDisassembled());
    // Parts of a grade already held go into the existing stack, 4 + 3 = 7, and the same pointer
    // comes back. Another grade starts a second stack.
    EXPECT_EQ(P::AddCraftPartsToInventory("green", 3, true), stack);
    EXPECT_EQ(stack->stack, 7);
    EXPECT_NE(P::AddCraftPartsToInventory("blue", 1, false), stack);
    EXPECT_EQ(P::inventory.size(), 2u);
    // Of the three calls only the middle one passes true as its last argument, and only one event
    // is expected, even though the other two also change the inventory.
    EXPECT_EQ(raised, 1);
}

TEST_F(Items, StartingInventory) {
    // Outside debug mode the requested count of 5 adds no items: the gray parts are all there is.
    P::GenerateRandomInventory(5);
    ASSERT_EQ(P::inventory.size(), 1u);
    EXPECT_EQ(P::FindPartsStack("gray")->stack, 30);

    // Clears the first run's stack, so that 530 is the usual 30 gray parts plus 500 for debug mode
    // and nothing left over.
    P::ResetState();
    Config::debugMode = true;
    P::GenerateRandomInventory(5);
    EXPECT_EQ(P::FindPartsStack("gray")->stack, 530);
    EXPECT_EQ(P::FindPartsStack("green")->stack, 500);
    EXPECT_EQ(P::FindPartsStack("blue")->stack, 500);
    ASSERT_EQ(P::inventory.size(), 3u + 5u);
    // The three part stacks come first, so the five generated items start at index 3.
    for (size_t i = 3; i < P::inventory.size(); ++i) {
        EXPECT_EQ(P::inventory[i]->grade, "green");
        EXPECT_EQ(P::inventory[i]->itemLvl, 1);
    }
}

// Links the grade of the item taken apart to the grade and number of parts it yields. The two
// grades differ for orange, which gives three purple parts.
struct DisassemblyCase {
    const char* grade;
    const char* partsGrade;
    int parts;
};

TEST_F(Items, DisassemblyYieldsPartsAndRemovesTheItem) {
    const DisassemblyCase cases[] = {
        {"gray", "gray", 1}, {"blue", "blue", 1}, {"purple", "purple", 1}, {"orange", "purple", 3}};
    for (const auto& c : cases) {
        P::ResetState();
        int* equipment = Count(P::EquipmentChanged);
        int inventoryEvents = 0;
        eng::Subscription s(P::InventoryChanged, [&](const ItemPtr&, bool, bool) { ++inventoryEvents; });
        ItemPtr item = Give(Template("automat")->id, 3, c.grade);
        // Drops whatever Give raised, so that the zero expected below speaks for Disassemble
        // alone.
        inventoryEvents = 0;
        ItemPtr stack = P::Disassemble(item);
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->grade, c.partsGrade);
        EXPECT_EQ(stack->stack, c.parts);
        EXPECT_EQ(P::FindPartsStack("orange"), nullptr);
        // One comparison shows both halves of the result: the item is gone and the parts stack is
        // the only entry.
        EXPECT_EQ(P::inventory, std::vector<ItemPtr>{stack}) << c.grade;
        // This counter was started before Give and is not zeroed, so the two events cover both
        // calls.
        EXPECT_EQ(*equipment, 2);
        EXPECT_EQ(inventoryEvents, 0);
    }
}

TEST_F(Items, DisassemblingAWornItemTakesItOffAndRecomputesTheStats) {
    P::InitHeroesList(0, {0});
    P::InitSkillsList({});
    ItemPtr gun = Give(Template("automat")->id, 9, "blue");
    // A power set by hand before equipping makes the expected dps a known sum, 300 plus the hero's
    // own power.
    gun->power = 300;
    P::Equip(gun, "gun");
    const float hero = P::GetActiveCharacter()->heroDbLink->power;
    ASSERT_FLOAT_EQ(P::dps, 300 + hero);
    // Counting starts after Equip, so the single event expected below comes from the disassembly.
    int* stats = Count(P::StatsChanged);
    P::Disassemble(gun);
    EXPECT_FALSE(gun->IsEquipped());
    EXPECT_EQ(P::GetEquippedItem("gun"), nullptr);
    EXPECT_FLOAT_EQ(P::dps, 33 + hero) << "the floor of an empty gun slot";
    EXPECT_EQ(*stats, 1);
    // An item in no slot leaves the stats alone.
    ItemPtr spare = Give(Template("automat")->id, 2, "gray");
    P::Disassemble(spare);
    EXPECT_EQ(*stats, 1);
}

// A refusal is a null result with no side effects: the stack keeps its 5 parts, stays in the
// inventory and raises no equipment event.
TEST_F(Items, PartsCannotBeDisassembled) {
    ItemPtr stack = P::AddCraftPartsToInventory("blue", 5, false);
    int* equipment = Count(P::EquipmentChanged);
    EXPECT_EQ(P::Disassemble(stack), nullptr);
    EXPECT_EQ(stack->stack, 5);
    EXPECT_EQ(P::inventory.size(), 1u);
    EXPECT_EQ(*equipment, 0);
}

}  // namespace
