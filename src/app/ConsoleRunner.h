#pragma once
#include <iosfwd>
#include <string>

namespace eng {
class Console;
class Engine;
}  // namespace eng

/// Reads commands until end of input or `quit`; one output line per command, flushed at once.
int RunConsole(eng::Console& c, eng::Engine& e, std::istream& in, std::ostream& out);

/// Runs a scenario file ("> command" lines, each followed by its expected line) and reports mismatches.
/// Returns 0 when every line matched.
int RunScenario(eng::Console& c, eng::Engine& e, const std::string& path, std::ostream& out);
