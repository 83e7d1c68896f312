#pragma once
namespace eng {
class Console;
}
/// Registers DeadPopup and CanvasHelper with the console.
void RegisterUiConsole(eng::Console& c);
