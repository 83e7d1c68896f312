#pragma once
namespace eng {
class Console;
}
/// Registers what needs the content: `Spawner.Spawn "Zombie KIND" [x, 0, z]` drops any enemy kind of
/// content/enemies.json into the current level through its spawner, as the waves do.
void RegisterContentConsole(eng::Console& c);
