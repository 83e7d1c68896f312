// Item-level ranges, item generation, crafting-part stacks and disassembly.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/Fibo.h"
#include "data/ItemDatabase.h"
#include "data/Rounding.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "progression/PlayerStats.h"

namespace {

// An unknown grade throws instead of falling back to a default. GenerateItemByLvlTypeGrade calls
// this first, so a bad grade fails before an item exists or the inventory changes.
float GradeFactor(const std::string& grade) {
    auto it = PlayerStats::itemStatsByGrade.find(grade);
    if (it == PlayerStats::itemStatsByGrade.end())
        throw std::invalid_argument("unknown grade \"" + grade + "\"");
    return it->second;
}

int CeilToInt(float v) {
    return static_cast<int>(std::ceil(static_cast<double>(v)));
}

// About +-30 % around v, one decimal.
float Spread(float v) {
    // The random share is drawn as a fraction of v and rounded to one decimal before it is added:
    // v = 10 with s = 0.13 gives 10 + 1.3 = 11.3.
    const float s = eng::Random::Range(-Config::randomizeStatCoeff, Config::randomizeStatCoeff);
    v = v + Rounding::HalfEven(v * s, 1);
    return Rounding::DecimalAwayFromZero(v, 1);
}

// The roll u matters for green and purple, where 0.5 and above gives the extra stat. Gray, like a
// grade not named here, gets one.
int SecondaryStatCount(const std::string& grade, float u) {
    if (grade == "green") return u >= 0.5f ? 2 : 1;
    if (grade == "blue") return 2;
    if (grade == "purple") return u >= 0.5f ? 3 : 2;
    if (grade == "orange") return 3;
    return 1;
}

// One row per stat that can be rolled: k is the coefficient passed to the Fibo curve, m scales the
// result, and field is the member of Item that receives it. A new row joins the draw without
// further code.
struct SecondaryStat {
    const char* name;
    float k, m;
    float Item::*field;
};
const SecondaryStat kSecondaryStats[] = {
    {"crit", 0.35f, 1.f, &Item::crit},
    {"critDmg", 0.25f, 2.5f, &Item::critDmg},
    {"dodge", 0.25f, 1.f, &Item::dodge},
    {"accuracy", 0.25f, 3.f, &Item::accuracy},
    {"penetration", 0.25f, 1.f, &Item::penetration},
};

}  // namespace

void to_json(eng::Json& j, const ItemLvlRange& r) {
    j = eng::Json{{"min", r.min}, {"max", r.max}};
}

ItemLvlRange PlayerStats::CalculateMinMaxItemLvlBasedOnProgress(int progress) {
    const int c = progress / 100;
    const int r = progress - 100 * c;
    // A chapter is worth 6 levels and each started group of 5 stages one more. Progress 235 gives
    // 7 + 12 = 19, so max is 13 and min is 11.
    int s = CeilToInt(static_cast<float>(r) / 5.f) + 6 * c;
    // The start of a chapter already counts as its first group: 300 gives 18 + 1 = 19, the same as
    // 301. Chapter 1 needs no such step, since its start is lifted to 1 below.
    if (r == 0 && c > 1) s += 1;
    ItemLvlRange range;
    range.max = std::max(s - 6, 1);
    // The range spans three levels except near the bottom, where min stops at 1: a max of 2 or 3
    // gives a min of 1.
    range.min = range.max - 2 <= 0 ? 1 : range.max - 2;
    return range;
}

ItemLvlRange PlayerStats::GetMinMaxItemLvlBasedOnProgress() {
    return CalculateMinMaxItemLvlBasedOnProgress(GetMaxChapter());
}

ItemLvlRange PlayerStats::GetMinMaxItemLvlBasedLvlInteger(int lvl) {
    // The argument is a progress number, not an item level. Values under 100 must be raised first,
    // because 50 would count as ten groups in chapter 0 and give a max of 4 instead of 1.
    return CalculateMinMaxItemLvlBasedOnProgress(std::max(lvl, 100));
}

ItemPtr PlayerStats::GenerateItemByLvlTypeGrade(const std::string& type, int lvl, const std::string& grade,
                                                bool addToInventory, int itemDatabaseId, bool trainingMode) {
    ItemDatabase& db = ItemDatabase::Get();
    const float g = GradeFactor(grade);
    const ItemLvlRange range = GetMinMaxItemLvlBasedOnProgress();

    // A player without a current automat always gets one, so the main weapon keeps up with progress.
    bool forceAutomat = false;
    // An automat in the inventory counts whether worn or not, as long as its level reaches the
    // bottom of the current range.
    if (type == "weapon")
        forceAutomat = std::none_of(inventory.begin(), inventory.end(), [&](const ItemPtr& i) {
            return i->Type() == "automat" && i->itemLvl >= range.min;
        });

    auto item = std::make_shared<Item>();
    // An id of 1 or more picks that exact template, and then neither type nor forceAutomat affects
    // the choice. Smaller ids such as -1 ask for a random template of the type.
    item->itemDbRef = itemDatabaseId >= 1 ? db.GetItemById(itemDatabaseId)
                                          : db.GetRandomItemByType(type, trainingMode || forceAutomat);
    if (!item->itemDbRef)
        throw std::invalid_argument(itemDatabaseId >= 1
                                        ? "no item template with id " + std::to_string(itemDatabaseId)
                                        : "no item template of type \"" + type + "\"");
    item->itemLvl = trainingMode ? 1 : lvl;
    item->grade = grade;

    // The stats follow the chosen template's parent type rather than the requested type, so an
    // item picked by id gets the stats that belong to it. A parent missing from itemStatsByType
    // makes at() throw.
    const std::string parent = ItemDatabase::GetItemParentType(item->itemDbRef->type);
    const int level = item->itemLvl;
    const float byType = itemStatsByType.at(parent);
    if (parent == "weapon" || parent == "accessory") {
        float p = Fibo::GetFibo("itemPower", level) * static_cast<float>(Config::baseItemDPS);
        p = p * g;
        p = p * itemPowerByType.at(parent);
        // Level 1 loses one point after rounding up: p = 10.2 becomes 11 and then 10.
        item->power = static_cast<float>(CeilToInt(p) - (level == 1 ? 1 : 0));
    }
    if (parent == "armor") {
        float h = Fibo::GetFibo("itemHealth", level) * static_cast<float>(Config::baseItemHp);
        item->health = CeilToInt(h * g);
        float a = Config::baseItemArmor * Fibo::GetSkillPlateAddonalValue(level, 0.45f)[0];
        a = a * g;
        a = a * byType;
        // The cap comes after the random spread, so a lucky roll cannot push armor past
        // maxArmorInItem.
        item->armor = std::min(Spread(Rounding::HalfEven(a, 1)), Config::maxArmorInItem);
    }

    const int count = SecondaryStatCount(grade, eng::Random::Value());
    std::vector<const SecondaryStat*> stats;
    for (const auto& s : kSecondaryStats) stats.push_back(&s);
    // Dropping random rows until count remain leaves distinct stats: a purple item with a roll of
    // 0.7 keeps 3 of the 5.
    while (static_cast<int>(stats.size()) > count)
        stats.erase(stats.begin() + eng::Random::Range(0, static_cast<int>(stats.size())));
    for (const SecondaryStat* s : stats) {
        float v = Fibo::GetSkillPlateAddonalValue(level, s->k)[0] * s->m;
        v = v * g;
        v = v * byType;
        (*item).*(s->field) = Spread(Rounding::HalfEven(v, 1));
    }

    if (trainingMode) item->isNew = false;
    // Without addToInventory the caller has to store the item, and no event is raised.
    if (addToInventory) {
        inventory.push_back(item);
        InventoryChanged.Raise(item, false, true);
    }
    return item;
}

void PlayerStats::GenerateRandomInventory(int num) {
    AddCraftPartsToInventory("gray", 30, false);
    if (!Config::debugMode) return;
    for (const char* grade : {"gray", "green", "blue"}) AddCraftPartsToInventory(grade, 500, false);
    const ItemLvlRange range = GetMinMaxItemLvlBasedOnProgress();
    for (int i = 0; i < num; ++i) {
        int lvl = eng::Random::Range(range.min, range.max);
        // The item is created with addToInventory off and pushed here, so the fill raises no
        // InventoryChanged. Each push also counts for the next automat check.
        inventory.push_back(GenerateItemByLvlTypeGrade(ItemDatabase::GetRandomItemParentType(), lvl, "green",
                                                       false, -1, false));
    }
}

// Parts are kept as one stack per grade; AddCraftPartsToInventory relies on this lookup to grow an
// existing stack instead of starting another.
ItemPtr PlayerStats::FindPartsStack(const std::string& grade) {
    for (const ItemPtr& i : inventory)
        if (i->Type() == "parts" && i->grade == grade) return i;
    return nullptr;
}

ItemPtr PlayerStats::AddCraftPartsToInventory(const std::string& grade, int count, bool updateInventory) {
    ItemPtr stack = FindPartsStack(grade);
    if (stack) {
        stack->stack = eng::AddClamped(stack->stack, count);
    } else {
        stack = std::make_shared<Item>();
        stack->itemDbRef = ItemDatabase::Get().GetPartsItem();
        stack->isNew = false;
        stack->grade = grade;
        stack->stack = count;
        stack->itemLvl = 1;
        inventory.push_back(stack);
    }
    if (updateInventory) InventoryChanged.Raise(stack, false, true);
    return stack;
}

// Orange items yield three purple parts, other grades one part of their own grade. The result is
// the whole stack, including parts that were there before.
ItemPtr PlayerStats::GenerateDisassembledPart(const Item& item) {
    if (item.grade == "orange") return AddCraftPartsToInventory("purple", 3, false);
    return AddCraftPartsToInventory(item.grade, 1, false);
}

ItemPtr PlayerStats::Disassemble(const ItemPtr& item) {
    if (!item || !item->CanBeDisassembled()) return nullptr;
    ItemPtr stack = GenerateDisassembledPart(*item);
    // A worn item comes off as it goes, so the stats no longer count it.
    const bool worn =
        item->IsEquipped() && std::find(inventory.begin(), inventory.end(), item) != inventory.end();
    std::erase(inventory, item);
    if (worn) {
        item->UnEquip();
        // CalculateStats walks the inventory, so it runs after the item has been taken out and
        // off.
        CalculateStats();
    }
    Destroy(item);
    EquipmentChanged.Raise();
    return stack;
}

// Removal compares pointers, so another item with equal values stays. The stats are not
// recalculated here; Disassemble does that itself for a worn item.
void PlayerStats::Destroy(const ItemPtr& item) {
    std::erase(inventory, item);
    EquipmentChanged.Raise();
}
