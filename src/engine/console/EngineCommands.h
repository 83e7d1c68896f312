#pragma once
namespace eng {
class Console;
/// run, time, clock, scene, seed and quit: the console commands of the engine core.
void RegisterEngineCommands(Console& c);
}  // namespace eng
