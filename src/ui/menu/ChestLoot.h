#pragma once
// What the menu's chests and rewards put into the player's hands, each as the entry the chest popup shows:
// items rolled at the current item-level range (added to the inventory), crafting parts, gold and crystals
// (granted at once; the popup shows a display entry with the amount as its count).
#include <string>
#include <vector>

#include "progression/Item.h"

namespace ChestLoot {
/// An item of a random kind, at a level drawn from the current range (both ends included).
ItemPtr RollItem(const std::string& grade);
/// Adds the parts to their stack and returns the entry showing them.
ItemPtr Parts(const std::string& grade, int count);
/// Adds the gold and returns the entry showing it.
ItemPtr Gold(int amount);
/// Adds the crystals and returns the entry showing them.
ItemPtr Crystals(int amount);
/// `n` items of a grade, appended to `list`.
void RollItems(std::vector<ItemPtr>& list, const std::string& grade, int n);
}  // namespace ChestLoot
