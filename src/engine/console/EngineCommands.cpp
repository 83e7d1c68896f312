/*
 * Gives a Console the commands that drive the engine from text. The lambdas check their tokens,
 * act on the running Engine or the static Time, Clock and Random, and answer with Json; bad input
 * leaves as a ConsoleError whose text tells the user what was expected. Commands that go through
 * Engine::Get need an engine to exist, since it throws std::logic_error without one. Frames
 * advance only through run, so the other commands act between frames when typed one after another.
 */
#include "engine/console/EngineCommands.h"

#include <cmath>

#include "engine/base/DateTime.h"
#include "engine/base/Random.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// Faster than this, a frame's step is longer than any timer of the game.
constexpr double kMaxTimeScale = 100;

// Reads token i as a finite number; `what` names the argument in the error texts. Range checks are
// left to the caller, so a negative value passes here.
double NumberArg(const std::vector<std::string>& a, size_t i, const char* what) {
    if (i >= a.size()) throw ConsoleError(std::string("missing ") + what);
    Json j = Console::ParseToken(a[i]);
    if (!j.is_number()) throw ConsoleError(std::string(what) + " must be a number, got " + a[i]);
    double v = j.get<double>();
    if (!std::isfinite(v)) throw ConsoleError(std::string(what) + " must be finite");
    return v;
}

// Rejects tokens past the first n and names the first extra one: with n = 1, "5 6 7" reports 6.
void NoMore(const std::vector<std::string>& a, size_t n) {
    if (a.size() > n) throw ConsoleError("unexpected argument: " + a[n]);
}

Json TimeJson() {
    return Json{{"time", Time::time()},
                {"unscaledTime", Time::unscaledTime()},
                {"timeScale", Time::timeScale()},
                {"frame", Time::frameCount()}};
}

}  // namespace

void RegisterEngineCommands(Console& c) {
    // run SECONDS [until EXPR]: with until, stops at the first frame where the console expression reads true.
    c.AddCommand("run", [&c](const std::vector<std::string>& a) {
        // The range check also bounds the frame count: at the default 60 frames a second, 86400
        // seconds is already 5,184,000 frames.
        double s = NumberArg(a, 0, "seconds");
        if (s < 0 || s > 86400) throw ConsoleError("seconds must be between 0 and 86400");
        if (a.size() == 1) {
            Engine::Get().Run(s);
            return TimeJson();
        }
        if (a[1] != "until" || a.size() < 3) throw ConsoleError("run SECONDS [until EXPRESSION]");
        std::string expr;
        // The expression arrives split into tokens and is joined again with single spaces, so
        // everything after "until" belongs to it.
        for (size_t i = 2; i < a.size(); ++i) expr += (i > 2 ? " " : "") + a[i];
        auto holds = [&] {
            // Execute reports failure as text, so the 7-character "error: " prefix is turned back
            // into an exception here; otherwise a mistyped expression would just read as not true
            // and the run would use up its whole time. No output also counts as not true.
            std::string out = c.Execute(expr).value_or("");
            if (out.rfind("error: ", 0) == 0) throw ConsoleError("until " + expr + ": " + out.substr(7));
            return out == "true";
        };
        // The condition is tested before the first frame too, so met can be true with no time
        // passed.
        bool met = Engine::Get().RunUntil(holds, s);
        Json j = TimeJson();
        j["met"] = met;
        return j;
    });
    c.AddCommand("time", [](const std::vector<std::string>& a) {
        NoMore(a, 0);
        return TimeJson();
    });
    c.AddCommand("clock", [](const std::vector<std::string>& a) -> Json {
        if (a.empty()) return Clock::Now().ToString();
        if (a[0] == "set") {
            NoMore(a, 2);
            if (a.size() < 2) throw ConsoleError("clock set \"M/d/yyyy h:mm:ss tt\"");
            Json j = Console::ParseToken(a[1]);
            // A quoted date parses to a string and loses its quotes; any other token is taken as
            // typed.
            std::string text = j.is_string() ? j.get<std::string>() : a[1];
            auto t = DateTime::Parse(text);
            if (!t) throw ConsoleError("not a date and time like \"1/31/2026 9:05:00 PM\": " + text);
            Clock::Set(*t);
            return Clock::Now().ToString();
        }
        if (a[0] == "advance") {
            double s = NumberArg(a, 1, "seconds");
            NoMore(a, 2);
            Clock::Advance(s);
            return Clock::Now().ToString();
        }
        if (a[0] == "system") {
            Clock::UseSystem();
            return Clock::Now().ToString();
        }
        throw ConsoleError("clock [set \"M/d/yyyy h:mm:ss tt\" | advance SECONDS | system]");
    });
    c.AddCommand("scene", [](const std::vector<std::string>& a) -> Json {
        Engine& e = Engine::Get();
        if (a.empty()) return e.activeSceneName();
        if (a[0] == "load" && a.size() == 2) {
            // Needs to be called between frames: LoadSceneNow throws std::logic_error inside one.
            // An unknown name leaves the current scene in place.
            if (!e.LoadSceneNow(a[1])) throw ConsoleError("no scene named " + a[1]);
            return e.activeSceneName();
        }
        if (a[0] == "list") return e.SceneNames();
        throw ConsoleError("scene [load NAME | list]");
    });
    c.AddCommand("seed", [](const std::vector<std::string>& a) -> Json {
        if (a.empty()) throw ConsoleError("missing seed");
        NoMore(a, 1);
        Json j = Console::ParseToken(a[0]);
        // Checked as an unsigned integer rather than through NumberArg, because a double can't
        // hold every whole number above 2^53 and would change large seeds.
        if (!j.is_number_unsigned())
            throw ConsoleError("the seed is a whole number from 0 to 18446744073709551615");
        Random::Seed(j.get<std::uint64_t>());
        return j.get<std::uint64_t>();
    });
    c.AddCommand("timescale", [](const std::vector<std::string>& a) -> Json {
        if (!a.empty()) {
            double scale = NumberArg(a, 0, "scale");
            NoMore(a, 1);
            // 0 is allowed and halts game time: frames still run, but their scaled step is 0.
            if (scale < 0 || scale > kMaxTimeScale)
                throw ConsoleError("the time scale lies between 0 and " +
                                   std::to_string(static_cast<int>(kMaxTimeScale)));
            Time::setTimeScale(static_cast<float>(scale));
        }
        // Answers with the stored float, so a scale set as a double can read back slightly
        // rounded.
        return Time::timeScale();
    });
    c.AddCommand("help", [&c](const std::vector<std::string>& a) -> Json {
        NoMore(a, 1);
        return c.Help(a.empty() ? std::string() : a[0]);
    });
    c.AddCommand("quit", [](const std::vector<std::string>& a) -> Json {
        NoMore(a, 0);
        // Only raises the quit flag after telling the components, so the reply below still gets
        // out.
        Engine::Get().Quit();
        return "the game quits";
    });
}

}  // namespace eng
