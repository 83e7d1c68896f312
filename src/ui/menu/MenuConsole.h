#pragma once
namespace eng {
class Console;
}
/// The menu's classes on the console: each reads and drives the one of its kind in the current scene
/// (the newest popup when there are two).
void RegisterMenuConsole(eng::Console& c);
