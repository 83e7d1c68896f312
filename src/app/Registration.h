#pragma once
namespace eng {
class Console;
class Engine;
}  // namespace eng
// Every subsystem that exposes classes to the console or builds scenes adds its call in Registration.cpp.
void RegisterAllConsoleClasses(eng::Console& c);
void RegisterAllScenes(eng::Engine& e, bool headless);
