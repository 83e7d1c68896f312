// Crafting: costs, times, slots, starting, speeding up and opening crafts.
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "data/Fibo.h"
#include "data/ItemDatabase.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "progression/NotificationService.h"
#include "progression/PlayerStats.h"

namespace {

// The keys also define which grades can be crafted: GradeBelow and, through it, StartCraft refuse
// a grade that is missing here, such as gray.
const std::map<std::string, float> kGoldByGrade{
    {"green", 0.6f}, {"blue", 0.9f}, {"purple", 2.f}, {"orange", 5.f}};
const std::map<std::string, float> kGoldByType{{"weapon", 1.7f}, {"armor", 1.f}, {"accessory", 1.15f}};

// Keys are type, underscore, grade. A new craftable grade or type needs an entry here and in the
// speed-up table, or the lookups throw.
const std::map<std::string, int> kCraftSeconds{
    {"weapon_green", 3600},    {"weapon_blue", 18000},      {"weapon_purple", 57600},
    {"weapon_orange", 151200}, {"armor_green", 1800},       {"armor_blue", 7200},
    {"armor_purple", 28800},   {"armor_orange", 86400},     {"accessory_green", 2400},
    {"accessory_blue", 10800}, {"accessory_purple", 36000}, {"accessory_orange", 115200},
};
// No entry exceeds the matching craft time. For green they are equal, so one speed-up finishes a
// green craft; a blue weapon keeps 18000 - 10800 = 7200 seconds.
const std::map<std::string, int> kAdsReduceSeconds{
    {"weapon_green", 3600},   {"weapon_blue", 10800},      {"weapon_purple", 25200},
    {"weapon_orange", 54000}, {"armor_green", 1800},       {"armor_blue", 3600},
    {"armor_purple", 10800},  {"armor_orange", 32400},     {"accessory_green", 2400},
    {"accessory_blue", 3600}, {"accessory_purple", 14400}, {"accessory_orange", 43200},
};

// The returned reference points into the table, which must outlive its use; the tables above are
// constants that last as long as the program. The what argument only words the error.
template <class V>
const V& Lookup(const std::map<std::string, V>& table, const std::string& key, const char* what) {
    auto it = table.find(key);
    if (it == table.end())
        throw std::invalid_argument(std::string("no craft ") + what + " for \"" + key + "\"");
    return it->second;
}

// The parts a craft of `grade` consumes; empty for grades that cannot be crafted.
std::string GradeBelow(const std::string& grade) {
    if (!kGoldByGrade.count(grade)) return "";
    const auto& grades = ItemDatabase::gradesTypes;
    auto it = std::find(grades.begin(), grades.end(), grade);
    // Stepping back is valid only while gradesTypes lists the grades in ascending order, holds
    // each key of kGoldByGrade and starts with a grade that is not one of them. With gray, green,
    // blue in that order, blue gives green.
    return *(it - 1);
}

}  // namespace

CraftCalculatedItem PlayerStats::CalculateCraftCosts(const std::string& grade, const std::string& type) {
    const ItemLvlRange range = GetMinMaxItemLvlBasedOnProgress();
    CraftCalculatedItem c;
    c.minLvl = range.min;
    c.maxLvl = range.max;
    c.resourcesCount = type == "weapon" ? 15 : 10;
    // Priced at the top of the level range, although StartCraft rolls the level between min and
    // max. The price is therefore known before the roll and does not depend on it.
    c.goldCount = GetCraftGoldCost(grade, type, c.maxLvl);
    c.secondNeedTime = GetCraftSecondTime(grade, type);
    return c;
}

// The fraction is cut off at the end, not rounded. If the table value were 101, a green weapon
// would cost 101 * 0.6 * 1.7 = 103.02, so 103 gold.
int PlayerStats::GetCraftGoldCost(const std::string& grade, const std::string& type, int lvl) {
    float gold = Fibo::GetFibo("craftGold", lvl) * Lookup(kGoldByGrade, grade, "gold factor");
    gold = gold * Lookup(kGoldByType, type, "gold factor");
    return static_cast<int>(gold);
}

int PlayerStats::GetCraftSecondTime(const std::string& grade, const std::string& type) {
    return Lookup(kCraftSeconds, type + "_" + grade, "time");
}

int PlayerStats::GetCraftAdsReduceTimeSecond(const std::string& grade, const std::string& type) {
    // Debug mode halves this one speed-up, from 3600 to 1800 seconds.
    if (Config::debugMode && type == "armor" && grade == "blue") return 1800;
    return Lookup(kAdsReduceSeconds, type + "_" + grade, "speed-up");
}

// Rounds up, so a started unit is paid in full, and never asks for less than 1. If one crystal
// covered 60 seconds, 61 seconds would cost 2 and 0 seconds would still cost 1.
int PlayerStats::GetCraftCrystalsFinishCost(float secondsToFinish) {
    const float crystalsNeeded = secondsToFinish / Config::crystalCraftSecondsTimeCourse;
    return std::max(static_cast<int>(std::ceil(static_cast<double>(crystalsNeeded))), 1);
}

// Takes the grade of the craft, not of the parts, and gives 0 both for a grade that cannot be
// crafted and for a missing stack.
int PlayerStats::GetAvailAbleCraftResources(const std::string& grade) {
    const std::string below = GradeBelow(grade);
    if (below.empty()) return 0;
    ItemPtr stack = FindPartsStack(below);
    return stack ? stack->stack : 0;
}

// Here grade is that of the parts themselves, so StartCraft passes the grade below the craft's.
void PlayerStats::DecreaseResourceCount(const std::string& grade, int value) {
    ItemPtr stack = FindPartsStack(grade);
    if (!stack) return;
    if (value < stack->stack) {
        stack->stack -= value;
        InventoryChanged.Raise(stack, true, false);
    } else {
        // Reached when value uses up the stack, for example 10 from a stack of 10. The event comes
        // before the erase, so handlers still find the stack in the inventory with its old count.
        InventoryChanged.Raise(stack, false, false);
        std::erase(inventory, stack);
    }
}

// Premium allows 4 crafts at once, otherwise 2, and a free try opens one more place while at most
// 3 are running. With 3 running and no premium, a try gives 1 and no try gives 2 - 3 = -1, so
// callers must test for <= 0 and not for 0.
int PlayerStats::GetAvailableStartCraftingSlots() {
    const int running = static_cast<int>(craftingList.size());
    if (HavePremium()) return 4 - running;
    if (running <= 3 && freeCraftTry > 0) return 1;
    return 2 - running;
}

void PlayerStats::SetFreeCraftTry(int num) {
    freeCraftTry = std::max(num, 0);
    // The hook is empty until persistence installs it; until then the value changes in memory
    // only.
    if (writeSafePref) writeSafePref("freeCraftTry", freeCraftTry);
}

void PlayerStats::SetMaxAdventuresCompleted(int value) {
    maxAdventuresCompleted = value;
    if (writeSafePref) writeSafePref("maxAdventuresCompleted", value);
}

CraftingItemPtr PlayerStats::GetCraftBySlot(int slotId) {
    for (const CraftingItemPtr& c : craftingList)
        if (c->slotId == slotId) return c;
    return nullptr;
}

CraftingItemPtr PlayerStats::StartCraft(const std::string& grade, const std::string& type, int slotId,
                                        bool trainingMode) {
    // All refusals come before the first change, so a null result leaves parts, gold, free tries
    // and notifications as they were.
    if (GetCraftBySlot(slotId)) return nullptr;
    // Gray cannot be crafted (no parts below it) and only the three parent types have costs.
    const std::string below = GradeBelow(grade);
    if (below.empty() || !kGoldByType.count(type)) return nullptr;
    // Throws for an unknown grade or type, which is why both are checked above.
    const CraftCalculatedItem costs = CalculateCraftCosts(grade, type);
    if (GetAvailAbleCraftResources(grade) < costs.resourcesCount) return nullptr;
    if (GetGold() < costs.goldCount || GetAvailableStartCraftingSlots() <= 0) return nullptr;
    // Must run before the new craft joins the list: size() then counts the crafts already running.
    // The first two starts cost no try; a start with two or more running uses one up, unless the
    // player has premium.
    if (craftingList.size() > 1 && !HavePremium()) SetFreeCraftTry(freeCraftTry - 1);

    const eng::DateTime now = eng::Clock::Now();
    const eng::DateTime ready = now + eng::TimeSpan::FromSeconds(costs.secondNeedTime);
    auto craft = std::make_shared<CraftingItem>();
    craft->notificationId = NotificationService::Current().CreateNotification(
        "Craft is Ready!", "It's time to pick up the craft and start a new one", ready);
    craft->slotId = slotId;
    craft->type = type;
    craft->startTime = now;
    // The tutorial's craft is ready at once; its notification keeps the real time.
    craft->endTime = trainingMode ? now + eng::TimeSpan::FromSeconds(kTutorialCraftSeconds) : ready;
    // Rolled at the start and stored, so progress made while the craft runs does not change the
    // level of the finished item.
    craft->level = eng::Random::RangeInclusive(costs.minLvl, costs.maxLvl);
    craft->grade = grade;
    craftingList.push_back(craft);
    // Payment follows the push_back, so handlers of InventoryChanged and GoldChanged already see
    // the new craft in craftingList. The part count and gold were checked above against these same
    // costs.
    DecreaseResourceCount(below, costs.resourcesCount);
    SetGold(eng::AddClamped(GetGold(), -1LL * costs.goldCount));
    return GetCraftBySlot(slotId);
}

void PlayerStats::SpeedUpCraft(const CraftingItemPtr& item, const std::string& type) {
    if (!item) return;
    if (type != "crystals") {
        // The new end may lie in the past, which IsReady accepts. A blue armor started at 10:00
        // ends at 12:00, and at 11:00 after the speed-up outside debug mode.
        item->endTime =
            item->endTime - eng::TimeSpan::FromSeconds(GetCraftAdsReduceTimeSecond(item->grade, item->type));
        item->adsSpeedUpUsed = true;
        return;
    }
    const eng::DateTime now = eng::Clock::Now();
    if (item->endTime <= now) {
        eng::Log::Info("Already Finished");
        return;
    }
    // The same now serves the test above and this difference, so the time left is positive here.
    const int cost = GetCraftCrystalsFinishCost(static_cast<float>((item->endTime - now).seconds));
    if (GetCrystals() < cost) {
        eng::Log::Info("No Crystals to SpeedUp");
        return;
    }
    SetCrystals(eng::AddClamped(GetCrystals(), -1LL * cost));
    // An end before now makes IsReady true at once. The notification was scheduled for a later
    // date, so it is cancelled.
    item->endTime = now - eng::TimeSpan::FromSeconds(1);
    NotificationService::Current().RemoveNotification(item->notificationId);
}

// Does not test IsReady, so the caller decides when a craft may be opened.
ItemPtr PlayerStats::OpenCraftedSlot(int slotId, bool trainingMode) {
    CraftingItemPtr craft = GetCraftBySlot(slotId);
    if (!craft) return nullptr;
    // The local pointer keeps the craft alive after it leaves the list. Removing it first frees
    // the slot before the item is generated, and a second call for the same slot returns null. The
    // -1 passed below asks for a random template.
    std::erase(craftingList, craft);
    return GenerateItemByLvlTypeGrade(craft->type, craft->level, craft->grade, true, -1, trainingMode);
}
