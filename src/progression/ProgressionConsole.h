#pragma once
namespace eng {
class Console;
}
/// Registers PlayerStats, Item, CraftingItem, HeroItem and SkillItem, and the references @inventory/N,
/// @heroes/N, @skills/N and @crafts/N.
void RegisterProgressionConsole(eng::Console& c);
