#include "ui/menu/ChestLoot.h"

#include "data/ItemDatabase.h"
#include "engine/base/Random.h"
#include "progression/PlayerStats.h"

namespace {

ItemPtr Entry(InvItemRef ref, const std::string& grade, int count) {
    auto e = std::make_shared<Item>();
    e->itemDbRef = std::move(ref);
    e->itemLvl = 1;
    e->grade = grade;
    e->stack = count;
    e->isNew = false;
    return e;
}

}  // namespace

ItemPtr ChestLoot::RollItem(const std::string& grade) {
    const ItemLvlRange range = PlayerStats::GetMinMaxItemLvlBasedOnProgress();
    const int lvl = eng::Random::RangeInclusive(range.min, range.max);
    return PlayerStats::GenerateItemByLvlTypeGrade(ItemDatabase::GetRandomItemParentType(), lvl, grade, true,
                                                   -1, false);
}

void ChestLoot::RollItems(std::vector<ItemPtr>& list, const std::string& grade, int n) {
    for (int i = 0; i < n; ++i) list.push_back(RollItem(grade));
}

ItemPtr ChestLoot::Parts(const std::string& grade, int count) {
    PlayerStats::AddCraftPartsToInventory(grade, count, true);
    return Entry(ItemDatabase::Get().GetPartsItem(), grade, count);
}

ItemPtr ChestLoot::Gold(int amount) {
    PlayerStats::SetGold(PlayerStats::GetGold() + amount);
    return Entry(ItemDatabase::Get().GetGoldItem(), "gray", amount);
}

ItemPtr ChestLoot::Crystals(int amount) {
    PlayerStats::SetCrystals(PlayerStats::GetCrystals() + amount);
    return Entry(ItemDatabase::Get().GetCrystalsItem(), "purple", amount);
}
