/*
 * Feeds text commands to the game console, either from a stream until it ends or the game quits,
 * or from a scenario file whose expected answers are compared with the real ones. Both paths go
 * through Console::Execute and check for a requested quit before the next command.
 */
#include "app/ConsoleRunner.h"

#include <fstream>
#include <iostream>
// libstdc++'s regex trips a false -Wmaybe-uninitialized under the sanitizer build.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop

#include "engine/console/Console.h"
#include "engine/core/Engine.h"

// The quit test stands before getline, so after a quitting command the loop ends without waiting
// for more input. A command with no result prints nothing.
int RunConsole(eng::Console& c, eng::Engine& e, std::istream& in, std::ostream& out) {
    std::string line;
    while (!e.quitRequested() && std::getline(in, line)) {
        if (auto r = c.Execute(line)) out << *r << '\n' << std::flush;
    }
    return 0;
}

namespace {
// Three forms of expectation: "*" takes anything that does not begin with "error: ", "~ " starts a
// regular expression, and the rest is compared exactly. The expression must cover the whole
// answer: "~ [0-9]+" takes "42" but not "42 gold".
bool Matches(const std::string& expected, const std::string& got) {
    if (expected == "*") return got.rfind("error: ", 0) != 0;
    if (expected.rfind("~ ", 0) == 0) {
        try {
            return std::regex_match(got, std::regex(expected.substr(2)));
        } catch (const std::regex_error&) {
            // A malformed pattern counts as a mismatch, so the scenario goes on.
            return false;
        }
    }
    return expected == got;
}
}  // namespace

// Returns 2 when the file cannot be read, 1 after any failure and 0 otherwise.
int RunScenario(eng::Console& c, eng::Engine& e, const std::string& path, std::ostream& out) {
    std::ifstream f(path);
    if (!f) {
        out << "scenario " << path << ": cannot be read\n";
        return 2;
    }
    std::vector<std::string> lines;
    for (std::string l; std::getline(f, l);) {
        // Files with CRLF line ends would otherwise fail every exact comparison.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    int commands = 0, failed = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.rfind("> ", 0) != 0) {
            if (!l.empty() && l[0] != '#') {
                out << path << ":" << i + 1 << ": expected a command line starting with '> ', got: " << l
                    << "\n";
                ++failed;
            }
            continue;
        }
        if (e.quitRequested()) {
            out << path << ":" << i + 1 << ": the game has quit; no more commands run\n";
            ++failed;
            break;
        }
        ++commands;
        // A command without a result is compared as an empty string.
        std::string got = c.Execute(l.substr(2)).value_or("");
        if (i + 1 >= lines.size()) {
            out << path << ":" << i + 1 << ": no expected line after the command\n";
            ++failed;
            break;
        }
        // Stepping i here consumes the expected line, so it is not read as a command. It also
        // makes i the command's own line number counted from 1, as the message below prints it.
        const std::string& expected = lines[++i];
        if (!Matches(expected, got)) {
            ++failed;
            out << path << ":" << i << ": " << l << "\n  expected: " << expected << "\n  got:      " << got
                << "\n";
        }
    }
    out << (failed ? "FAILED " : "ok ") << path << ": " << commands << " commands, " << failed << " failed\n";
    return failed ? 1 : 0;
}
