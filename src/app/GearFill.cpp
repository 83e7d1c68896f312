/*
 * Equips the player with freshly generated items of one grade, slot by slot, at item levels taken
 * from the progress the given level stands for. Templates and item levels come from the engine's
 * random generator, so the outcome follows its state.
 */
#include "app/GearFill.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "data/ItemDatabase.h"
#include "engine/base/Random.h"
#include "progression/Item.h"
#include "progression/PlayerStats.h"

void FillSlotsWithGear(const std::string& grade, const std::string& level) {
    const auto& grades = ItemDatabase::gradesTypes;
    // Checked before anything is equipped, so a refused grade leaves the player as he was.
    if (std::find(grades.begin(), grades.end(), grade) == grades.end())
        throw std::invalid_argument("unknown grade '" + grade + "' (gray, green, blue, purple, orange)");
    ItemDatabase& db = ItemDatabase::Get();
    // One range serves all slots, but each slot rolls its own item level in it.
    const ItemLvlRange range =
        PlayerStats::CalculateMinMaxItemLvlBasedOnProgress(PlayerStats::CalculateChapterInt(level));
    // Read before the loop replaces the gun, which keeps the player's kind of weapon.
    std::string gunType = "automat";
    if (ItemPtr gun = PlayerStats::GetEquippedItem("gun")) gunType = gun->Type();
    struct Slot {
        const char* slot;
        std::string type;
    };
    // First the slot's name, then the item type that fills it; the three accessory slots draw from
    // one list.
    const Slot slots[] = {{"gun", gunType},      {"head", "head"},      {"body", "body"},
                          {"legs", "legs"},      {"shoes", "shoes"},    {"filler", "filler"},
                          {"acc1", "accessory"}, {"acc2", "accessory"}, {"acc3", "accessory"}};
    auto listFor = [&db](const std::string& type) -> const std::vector<InvItemRef>* {
        if (type == "automat") return &db.automat;
        if (type == "pistol") return &db.pistol;
        if (type == "snipe") return &db.snipe;
        if (type == "shotgun") return &db.shotgun;
        if (type == "head") return &db.head;
        if (type == "body") return &db.body;
        if (type == "legs") return &db.legs;
        if (type == "shoes") return &db.shoes;
        if (type == "filler") return &db.filler;
        if (type == "accessory") return &db.accessory;
        return nullptr;
    };
    for (const Slot& s : slots) {
        const std::vector<InvItemRef>* list = listFor(s.type);
        // A type with no list or no templates is skipped, and that slot keeps what it had.
        if (!list || list->empty()) continue;
        // The upper bound is exclusive: a list of 5 templates gives an index from 0 to 4.
        const InvItemRef& templ =
            (*list)[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(list->size())))];
        // The item levels a kill of this level drops.
        const int lvl = eng::Random::Range(range.min, range.max);
        // The template's id pins the item to the one just picked.
        ItemPtr item = PlayerStats::GenerateItemByLvlTypeGrade(ItemDatabase::GetItemParentType(s.type), lvl,
                                                               grade, true, templ->id, false);
        PlayerStats::Equip(item, s.slot);
    }
    // Once the loop is done, the stats are worked out from the whole new set.
    PlayerStats::CalculateStats();
}
