#pragma once
namespace eng {
class Console;
}
/// Registers Config, ItemDatabase, LevelStats, Level, Fibo and Helpers with the console.
void RegisterDataConsole(eng::Console& c);
