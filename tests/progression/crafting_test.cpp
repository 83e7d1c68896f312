// Crafting costs, slots, starting, speeding up and opening.
#include <stdexcept>

#include "PlayerFixture.h"

namespace {

using P = PlayerStats;

// Checks the crafting rules of the static player state, from price and duration tables to a
// finished item in the inventory. The fixture starts each test with hero 0 owned and chosen and no
// saved skill levels, then tests stock up parts and gold before calling StartCraft. A started
// craft sits in `craftingList` under its slot id until OpenCraftedSlot turns it into an item. Time
// passes only when a test advances the fixture's clock, and notifications land in the recorder
// `notes`, so end times and scheduled messages are compared exactly.
class Crafting : public PlayerFixture {
protected:
    void SetUp() override {
        // The base runs first because it resets the player; heroes and skills set up earlier would
        // precede that reset.
        PlayerFixture::SetUp();
        P::InitHeroesList(0, {0});
        P::InitSkillsList({});
    }
    // Parts and gold for several crafts of `grade`.
    void Afford(const std::string& partsGrade, int parts = 200, int gold = 100000) {
        P::AddCraftPartsToInventory(partsGrade, parts, false);
        // This replaces the balance instead of adding to it, so the gold left after a craft can be
        // worked out from this figure alone.
        P::SetGold(gold);
    }
    eng::DateTime Now() { return eng::Clock::Now(); }
};

// One price row: `gold` is the exact whole number expected, with no tolerance.
struct CostCase {
    const char* grade;
    const char* type;
    int lvl;
    int gold;
};

// The expected prices pin the truncated result of float arithmetic, so changing the precision or
// the order of the multiplications can move a price by one and fail here. Level raises the price:
// a green weapon costs 102 at level 1 and 114 at level 2.
TEST_F(Crafting, GoldCostIsTruncatedAfterFloatArithmetic) {
    const CostCase cases[] = {{"green", "weapon", 1, 102},     {"blue", "armor", 1, 90},
                              {"purple", "accessory", 1, 230}, {"orange", "weapon", 1, 850},
                              {"green", "weapon", 2, 114},     {"blue", "accessory", 3, 129}};
    for (const auto& c : cases)
        EXPECT_EQ(P::GetCraftGoldCost(c.grade, c.type, c.lvl), c.gold) << c.grade << c.type << c.lvl;
    // Gray is the lowest grade and "parts" is no craftable parent type; both throw here, whereas
    // StartCraft answers the same input with a null craft.
    EXPECT_THROW(P::GetCraftGoldCost("gray", "weapon", 1), std::invalid_argument);
    EXPECT_THROW(P::GetCraftGoldCost("green", "parts", 1), std::invalid_argument);
}

TEST_F(Crafting, CostsOfANewPlayersWeapon) {
    CraftCalculatedItem c = P::CalculateCraftCosts("green", "weapon");
    EXPECT_EQ(c.minLvl, 1);
    EXPECT_EQ(c.maxLvl, 1);
    EXPECT_EQ(c.resourcesCount, 15);
    EXPECT_EQ(c.goldCount, 102);
    EXPECT_EQ(c.secondNeedTime, 3600);
    EXPECT_EQ(P::CalculateCraftCosts("green", "armor").resourcesCount, 10);
    // Progress moves the level range: at this chapter crafts span levels 10 to 12, and the quoted
    // price is that of level 12 even if a lower level is drawn later.
    P::ResetMaxChapter("c2_29");
    c = P::CalculateCraftCosts("blue", "armor");
    EXPECT_EQ(c.minLvl, 10);
    EXPECT_EQ(c.goldCount, P::GetCraftGoldCost("blue", "armor", 12));  // priced at the top of the range
}

// Duration and ad reduction are looked up by grade and type together. The reduction may cover the
// whole craft (green weapon, 3600 of 3600) or only part of it (orange weapon, 54000 of 151200).
TEST_F(Crafting, TimeTables) {
    const std::tuple<const char*, const char*, int, int> cases[] = {
        {"green", "weapon", 3600, 3600},    {"orange", "weapon", 151200, 54000},
        {"blue", "armor", 7200, 3600},      {"purple", "armor", 28800, 10800},
        {"blue", "accessory", 10800, 3600}, {"orange", "accessory", 115200, 43200}};
    for (auto [grade, type, time, reduce] : cases) {
        EXPECT_EQ(P::GetCraftSecondTime(grade, type), time) << grade << type;
        EXPECT_EQ(P::GetCraftAdsReduceTimeSecond(grade, type), reduce) << grade << type;
    }
    // Debug mode switches to other reductions: blue armor drops from 3600 to 1800. The fixture's
    // guard puts the flag back after the test.
    Config::debugMode = true;
    EXPECT_EQ(P::GetCraftAdsReduceTimeSecond("blue", "armor"), 1800);
    EXPECT_EQ(P::GetCraftAdsReduceTimeSecond("blue", "weapon"), 10800);
}

// One crystal buys up to 120 seconds, rounded up, with a minimum of one: 120 s costs 1, 121 s
// costs 2, 241 s costs 3, and 0 s still costs 1.
TEST_F(Crafting, CrystalsToFinish) {
    const std::pair<float, int> cases[] = {{121, 2}, {120, 1}, {0.5f, 1},     {0, 1},
                                           {240, 2}, {241, 3}, {151200, 1260}};
    for (auto [s, crystals] : cases) EXPECT_EQ(P::GetCraftCrystalsFinishCost(s), crystals) << s;
}

// A green weapon uses 15 parts of the grade below it and 102 gold, so 20 gray parts leave 5 and
// 150 gold leaves 48.
TEST_F(Crafting, StartingTakesPartsGoldAndSchedulesTheNotification) {
    Afford("gray", 20, 150);
    CraftingItemPtr craft = P::StartCraft("green", "weapon", 0, false);
    ASSERT_NE(craft, nullptr);
    EXPECT_EQ(craft->slotId, 0);
    EXPECT_EQ(craft->type, "weapon");
    EXPECT_EQ(craft->grade, "green");
    EXPECT_EQ(craft->level, 1);
    EXPECT_EQ(craft->startTime, Now());
    EXPECT_EQ(craft->endTime, Now() + eng::TimeSpan::FromSeconds(3600));
    EXPECT_FALSE(craft->IsReady());
    EXPECT_EQ(P::FindPartsStack("gray")->stack, 5);
    EXPECT_EQ(P::GetGold(), 48);
    ASSERT_EQ(notes.created.size(), 1u);
    EXPECT_EQ(notes.created[0].title, "Craft is Ready!");
    EXPECT_EQ(notes.created[0].text, "It's time to pick up the craft and start a new one");
    EXPECT_EQ(notes.created[0].time, craft->endTime);
    // The craft keeps the id of its notification, which is what a later crystal speed-up uses to
    // cancel it.
    EXPECT_EQ(craft->notificationId, notes.created[0].id);
}

TEST_F(Crafting, LevelIsDrawnAcrossTheWholeRange) {
    P::ResetMaxChapter("c2_29");
    // Forty blue armors at 10 green parts each need 400 parts, so neither parts nor gold runs out
    // before the loop ends.
    Afford("green", 1000, 10000000);
    std::set<int> levels;
    // With three possible levels, forty draws practically guarantee that each one turns up, and
    // the fixture's fixed seed keeps the outcome repeatable.
    for (int i = 0; i < 40; ++i) {
        CraftingItemPtr c = P::StartCraft("blue", "armor", 0, false);
        ASSERT_NE(c, nullptr);
        levels.insert(c->level);
        // Emptying the list frees slot 0 for the next round; otherwise the second StartCraft would
        // be refused as slot taken.
        P::craftingList.clear();
    }
    EXPECT_EQ(levels, (std::set<int>{10, 11, 12}));
}

// Each row starts from a player who can just afford a green weapon, with exactly 15 gray parts and
// 102 gold, and then spoils one condition. A refusal must return null and leave gold, parts and
// the craft list as they were.
TEST_F(Crafting, RefusalsChangeNothing) {
    struct Refusal {
        const char* what;
        std::function<void()> prepare;
        const char* grade;
        const char* type;
    };
    const Refusal cases[] = {
        {"slot taken", [] { P::craftingList.push_back(std::make_shared<CraftingItem>()); }, "green",
         "weapon"},
        {"too few parts", [] { P::FindPartsStack("gray")->stack = 14; }, "green", "weapon"},
        {"parts of the wrong grade", [] {}, "blue", "weapon"},
        {"too little gold", [] { P::SetGold(101); }, "green", "weapon"},
        {"gray is not craftable", [] {}, "gray", "weapon"},
        {"not a parent type", [] {}, "green", "parts"},
        {"no free slot",
         [] {
             // Slots 5 and 6 are occupied while slot 0 is requested, so the refusal comes from the
             // limit of two running crafts and not from a clash of slot ids.
             for (int s : {5, 6}) {
                 auto c = std::make_shared<CraftingItem>();
                 c->slotId = s;
                 P::craftingList.push_back(c);
             }
         },
         "green", "weapon"},
    };
    for (const auto& c : cases) {
        // Starting over drops the crafts and balances left by the previous row.
        P::ResetState();
        P::InitHeroesList(0, {0});
        Afford("gray", 15, 102);
        c.prepare();
        // Taken after `prepare`, because some rows change the gold, the parts or the list
        // themselves.
        const int gold = P::GetGold(), parts = P::FindPartsStack("gray")->stack;
        const size_t crafts = P::craftingList.size();
        EXPECT_EQ(P::StartCraft(c.grade, c.type, 0, false), nullptr) << c.what;
        EXPECT_EQ(P::GetGold(), gold) << c.what;
        EXPECT_EQ(P::FindPartsStack("gray")->stack, parts) << c.what;
        EXPECT_EQ(P::craftingList.size(), crafts) << c.what;
    }
    // The recorder is not cleared between rows, so this covers all the refusals at once.
    EXPECT_TRUE(notes.created.empty());
}

// Without premium two crafts may run. Each further one spends a `freeCraftTry`, and each change of
// that counter is written through `writeSafePref`.
TEST_F(Crafting, TwoSlotsWithoutPremiumPlusExtraSlots) {
    Afford("gray");
    std::vector<std::string> prefs;
    P::writeSafePref = [&](const std::string& k, int v) { prefs.push_back(k + "=" + std::to_string(v)); };
    EXPECT_EQ(P::GetAvailableStartCraftingSlots(), 2);
    ASSERT_NE(P::StartCraft("green", "armor", 0, false), nullptr);
    EXPECT_EQ(P::GetAvailableStartCraftingSlots(), 1);
    ASSERT_NE(P::StartCraft("green", "armor", 1, false), nullptr);
    EXPECT_EQ(P::GetAvailableStartCraftingSlots(), 0);
    EXPECT_EQ(P::StartCraft("green", "armor", 2, false), nullptr);

    // The extra try lifts the limit from two to three. The third craft uses it up, which gives the
    // saved sequence 1 then 0 and leaves slot 3 refused.
    P::SetFreeCraftTry(P::freeCraftTry + 1);
    EXPECT_EQ(P::GetAvailableStartCraftingSlots(), 1);
    ASSERT_NE(P::StartCraft("green", "armor", 2, false), nullptr);
    EXPECT_EQ(P::freeCraftTry, 0);
    EXPECT_EQ(P::StartCraft("green", "armor", 3, false), nullptr);
    EXPECT_EQ(prefs, (std::vector<std::string>{"freeCraftTry=1", "freeCraftTry=0"}));
    // Negative amounts are stored as zero.
    P::SetFreeCraftTry(-4);
    EXPECT_EQ(P::freeCraftTry, 0);
}

// Premium allows four crafts at once, and the fifth is refused even with an extra try in hand, so
// that try is still there afterwards.
TEST_F(Crafting, PremiumRunsFourAndKeepsExtraSlots) {
    Afford("gray");
    P::PurchasePremium("test");
    P::SetFreeCraftTry(1);
    for (int slot = 0; slot < 4; ++slot)
        ASSERT_NE(P::StartCraft("green", "armor", slot, false), nullptr) << slot;
    EXPECT_EQ(P::StartCraft("green", "armor", 4, false), nullptr);
    EXPECT_EQ(P::freeCraftTry, 1);
}

// With 121 seconds left the price is 2 crystals: a balance of 1 is refused without any change, and
// a balance of 5 drops to 3.
TEST_F(Crafting, CrystalSpeedUpFinishesAndCancelsTheNotification) {
    Afford("gray");
    CraftingItemPtr craft = P::StartCraft("green", "armor", 0, false);
    eng::Clock::Advance(1800 - 121);  // 121 s left
    P::SetCrystals(1);
    P::SpeedUpCraft(craft, "crystals");
    EXPECT_FALSE(craft->IsReady());
    EXPECT_EQ(P::GetCrystals(), 1);
    EXPECT_TRUE(notes.removed.empty());

    P::SetCrystals(5);
    P::SpeedUpCraft(craft, "crystals");
    EXPECT_EQ(P::GetCrystals(), 3);
    // The end time is moved to one second before the current time, so the craft counts as ready at
    // once.
    EXPECT_EQ(craft->endTime, Now() - eng::TimeSpan::FromSeconds(1));
    EXPECT_TRUE(craft->IsReady());
    EXPECT_EQ(notes.removed, std::vector<int>{craft->notificationId});

    P::SpeedUpCraft(craft, "crystals");  // already finished: free and nothing happens
    EXPECT_EQ(P::GetCrystals(), 3);
    EXPECT_EQ(notes.removed.size(), 1u);
}

// The ad shortens a green weapon by 3600 seconds, its full duration, so the craft ends exactly now
// and is already ready.
TEST_F(Crafting, AdSpeedUpTakesItsReductionOnce) {
    Afford("gray");
    CraftingItemPtr weapon = P::StartCraft("green", "weapon", 0, false);
    EXPECT_EQ(weapon->GetCraftAdsSpeedUpSeconds(), 3600);
    P::SpeedUpCraft(weapon, "ads");
    EXPECT_TRUE(weapon->IsReady());
    EXPECT_TRUE(weapon->adsSpeedUpUsed);
    EXPECT_TRUE(notes.removed.empty());  // the notification stays scheduled

    // Blue crafts take green parts, which the gray stock from Afford doesn't provide.
    P::AddCraftPartsToInventory("green", 20, false);
    CraftingItemPtr armor = P::StartCraft("blue", "armor", 1, false);
    // The "premium" way gives the same reduction as the ad: blue armor goes from 7200 to 3600
    // seconds.
    P::SpeedUpCraft(armor, "premium");
    EXPECT_EQ(armor->endTime, Now() + eng::TimeSpan::FromSeconds(7200 - 3600));
}

// The tutorial flag shortens the wait to 3 seconds, yet the notification is still scheduled for
// the normal 3600. Readiness includes the end moment itself: not ready at 2 seconds, ready at 3.
TEST_F(Crafting, TutorialCraftIsReadyAfterThreeSeconds) {
    Afford("gray");
    CraftingItemPtr craft = P::StartCraft("green", "weapon", 0, true);
    EXPECT_EQ(notes.created[0].time, Now() + eng::TimeSpan::FromSeconds(3600));
    eng::Clock::Advance(2);
    EXPECT_FALSE(craft->IsReady());
    eng::Clock::Advance(1);
    EXPECT_TRUE(craft->IsReady());
    // Opening with the tutorial flag yields an "automat" of level 1.
    ItemPtr item = P::OpenCraftedSlot(0, true);
    EXPECT_EQ(item->Type(), "automat");
    EXPECT_EQ(item->itemLvl, 1);
}

// The item keeps the grade and parent type ordered and the level drawn at the start, and goes to
// the end of the inventory. Opening also removes the craft, so a second call on slot 3 returns
// null.
TEST_F(Crafting, OpeningGeneratesTheCraftedItem) {
    P::ResetMaxChapter("c2_29");
    Afford("blue");
    CraftingItemPtr craft = P::StartCraft("purple", "accessory", 3, false);
    ASSERT_NE(craft, nullptr);
    const size_t before = P::inventory.size();
    ItemPtr item = P::OpenCraftedSlot(3, false);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ItemDatabase::GetItemParentType(item->Type()), "accessory");
    EXPECT_EQ(item->grade, "purple");
    EXPECT_EQ(item->itemLvl, craft->level);
    EXPECT_EQ(P::inventory.size(), before + 1);
    EXPECT_EQ(P::inventory.back(), item);
    EXPECT_TRUE(P::craftingList.empty());
    EXPECT_EQ(P::OpenCraftedSlot(3, false), nullptr);
}

TEST_F(Crafting, ConsumingPartsShrinksOrRemovesTheStack) {
    std::vector<std::tuple<ItemPtr, bool, bool>> raised;
    ItemPtr stack = P::AddCraftPartsToInventory("gray", 20, false);
    // Subscribed after the parts are added, so only the two decreases are recorded.
    eng::Subscription s(P::InventoryChanged,
                        [&](const ItemPtr& i, bool c, bool a) { raised.emplace_back(i, c, a); });
    // From 20 parts, taking 15 leaves 5 and raises the event with its first flag true; taking the
    // last 5 removes the stack and raises it with both flags false.
    P::DecreaseResourceCount("gray", 15);
    EXPECT_EQ(stack->stack, 5);
    P::DecreaseResourceCount("green", 1);  // no such stack
    P::DecreaseResourceCount("gray", 5);
    EXPECT_EQ(P::FindPartsStack("gray"), nullptr);
    EXPECT_EQ(raised,
              (std::vector<std::tuple<ItemPtr, bool, bool>>{{stack, true, false}, {stack, false, false}}));
    EXPECT_EQ(P::GetAvailAbleCraftResources("green"), 0);
    P::AddCraftPartsToInventory("purple", 7, false);
    // The question is asked for the grade to be crafted and answered from the stack one grade
    // lower: orange counts the 7 purple parts. Gray has no lower grade and gives 0.
    EXPECT_EQ(P::GetAvailAbleCraftResources("orange"), 7);
    EXPECT_EQ(P::GetAvailAbleCraftResources("gray"), 0);
}

}  // namespace
