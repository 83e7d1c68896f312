#pragma once
namespace eng {
class Console;
}
/// The inventory, heroes, skills, shop and daily rewards screens on the console: each class reads and
/// drives the screen of that kind in the current scene (the newest one when there are two).
void RegisterPagesConsole(eng::Console& c);
