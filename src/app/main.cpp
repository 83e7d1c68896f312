// drovask: the game, its console and its tools.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "BuildInfo.h"
#include "app/App.h"
#include "app/BotScreens.h"
#include "app/CampaignRunner.h"
#include "app/ConsoleRunner.h"
#include "app/HeadlessRunner.h"
#include "content/Bot.h"
#include "desktop/GameWindow.h"
#include "engine/base/Log.h"
#include "persistence/InitScript.h"
#include "persistence/SaveCommand.h"
#include "render/Screenshot.h"

namespace fs = std::filesystem;

namespace {

// Upper limit of --max-seconds: one day of game time.
constexpr double kDaySeconds = 86400;

// Either an X11 or a Wayland display will do. A variable that is set but empty counts as no
// display.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// A fresh temporary data directory, for scenario runs that must not touch the player's progress.
std::string TempDataDir() {
    std::string tmpl = (fs::temp_directory_path() / "drovask-scenario-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer. On
    // failure the result is an empty string.
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

// Starts the game for one command and runs it; the temporary data directory, when one was made, goes after.
template <class F>
int RunCommand(AppOptions opt, bool tempData, const char* stderrLevel, F&& body) {
    std::string tempDir;
    // A directory given with --data-dir wins over a temporary one. tempDir then stays empty, so
    // the removal at the end cannot touch the user's directory.
    if (tempData && opt.dataDir.empty()) opt.dataDir = tempDir = TempDataDir();
    int rc = kExitOk;
    {
        // The app lives in a block of its own: it must be destroyed, with its last writes done,
        // before the directory under it is removed.
        App app(opt);
        if (int r = app.Init(); r != kExitOk) {
            std::cerr << "drovask: " << app.lastError() << "\n";
            rc = r;
        } else {
            eng::Log::SetStderrLevel(stderrLevel);
            app.StartGame();
            // Start-up can itself decide that the program should end. The command is then not run,
            // and that code becomes the result.
            if (InitScript::exitCode) {
                std::cerr << "drovask: " << InitScript::exitReason << "\n";
                rc = InitScript::exitCode;
            } else {
                rc = body(app);
            }
        }
    }
    if (!tempDir.empty()) {
        // With an error code remove_all reports a failure there instead of throwing, so a leftover
        // directory does not change the command's result.
        std::error_code ec;
        fs::remove_all(tempDir, ec);
    }
    return rc;
}

// A number within [lo, hi], refused with a short message: CLI11's own checks print the whole range of a
// double, and let nan through.
CLI::Validator Between(double lo, double hi, bool wholeNumber = false) {
    // The %g format keeps limits short: 10000 stays "10000" and 1e9 becomes "1e+09".
    auto text = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return std::string(buf);
    };
    std::string range = text(lo) + " to " + text(hi);
    // Captures by value, because the validator is kept by the option and runs long after this
    // function has returned.
    return CLI::Validator(
        [=](std::string& s) -> std::string {
            const char* p = s.c_str();
            char* end = nullptr;
            // strtod sets errno on overflow but does not clear it on success, so an old ERANGE
            // would refuse a good number.
            errno = 0;
            double v = std::strtod(p, &end);
            // Refuses text with no number at the start, text left over after it ("12x"), values
            // out of a double's reach, and nan or infinity, which strtod accepts. For a whole
            // number "2.5" fails while "2.0" and "1e3" pass. The message quotes at most 24
            // characters of the input.
            if (end == p || *end != '\0' || errno == ERANGE || !std::isfinite(v) ||
                (wholeNumber && v != std::floor(v)))
                return std::string(wholeNumber ? "a whole number" : "a number") + " from " + range +
                       " is wanted, not " + s.substr(0, 24);
            // Both limits belong to the range.
            if (v < lo || v > hi)
                return "the value lies between " + text(lo) + " and " + text(hi) + ", not " + s.substr(0, 24);
            // To CLI11 an empty string means the value is accepted.
            return {};
        },
        (wholeNumber ? "INT in " : "NUMBER in ") + range);
}

// The seed is any 64-bit unsigned number; CLI11 would wrap a negative or too large one round.
const CLI::Validator kSeed(
    [](std::string& s) -> std::string {
        std::uint64_t v = 0;
        // from_chars takes no sign or leading space for an unsigned type and reports a value that
        // does not fit.
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // The pointer must have reached the end: "12a" parses as 12 but stops before the "a" and
        // is refused.
        if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
            return "the seed is a whole number from 0 to 18446744073709551615, not " + s.substr(0, 24);
        return {};
    },
    "UINT64");

// Declares the options, parses them and then takes one path: save, console, screenshot, the
// window, or one of the headless runs. The checks run in that order and each path returns, so a
// subcommand wins over options meant for playing. The return value is the program's exit code.
int RunProgram(int argc, char** argv) {
    CLI::App cli{"Drovask: a top-down zombie shooter with gear progression."};
    cli.set_version_flag("--version",
                         std::string("drovask ") + eng::build::kVersion + " (" + eng::build::kCommit + ")");
    // Lets a subcommand pass options it does not know up to the main program, so "drovask console
    // --seed 5" works.
    cli.fallthrough();
    AppOptions opt;
    std::uint64_t seed = 0;
    cli.add_option("--data-dir", opt.dataDir,
                   "Where the save, preferences and logs live (default $XDG_DATA_HOME/drovask)");
    // The option itself is kept, because the value alone cannot tell "--seed 0" from no seed at
    // all.
    auto* seedOpt =
        cli.add_option("--seed", seed, "Seed of the random generator, for repeatable runs")->check(kSeed);
    cli.add_flag("--headless", opt.headless, "Run without a window");
    std::string unreadable;
    cli.add_option(
           "--unreadable-save", unreadable,
           "What start-up does with a stored record it cannot read: ask, fail, restore (the newest good "
           "backup) or new (a new player; the unreadable copy is kept)")
        ->check(CLI::IsMember({"ask", "fail", "restore", "new"}));
    HeadlessOptions play;
    cli.add_flag("--autoplay", play.autoplay,
                 "Let the built-in bot play (in the window too: it fights, answers the screens and goes on)");
    cli.add_option(
        "--level", play.levels,
        "Level to play headless, e.g. c1_6 (repeatable). Plays on a scratch copy of the stored save: "
        "progress, currencies and inventory stay as they were");
    cli.add_option(
           "--gear", play.gear,
           "With --level: before each level fill every slot with new items of this grade at the level's "
           "item range (on the scratch copy)")
        ->check(CLI::IsMember({"gray", "green", "blue", "purple", "orange"}));
    cli.add_flag("--json", play.json, "Report each headless level as one JSON line");
    // 0 means no campaign run was asked for; the check below starts at 1, so it cannot be typed
    // in.
    int campaignLevels = 0;
    cli.add_option(
           "--levels", campaignLevels,
           "With --headless --autoplay: play this many campaign levels in a row from the current progress, "
           "through the level-end screens, saving as the game does")
        ->check(Between(1, 10000, true));
    cli.add_option("--max-seconds", play.maxGameSeconds,
                   "Game seconds after which a headless level ends as a timeout")
        ->check(Between(1, kDaySeconds));
    WindowOptions window;
    cli.add_option("--frames", window.frames,
                   "Close the window after this many frames (tests, start-up timing)")
        ->check(Between(0, 1e9, true));
    cli.add_flag("--software", window.software, "Draw with SDL's software renderer");
    cli.add_flag("--dev-console", window.console,
                 "Open the developers' console with the backquote key (also the settings' developerConsole)");
    cli.add_option("--scene", window.scene, "Go to this scene once the game has started (a level, MainMenu)");
    cli.add_option("--capture", window.capture, "Write the window's last frame to this PNG when it closes");

    auto* console = cli.add_subcommand("console", "The game console on standard input");
    std::string checkFile;
    console->add_option("--check", checkFile, "Run a scenario file and compare every output line")
        ->check(CLI::ExistingFile);

    auto* save = cli.add_subcommand(
        "save", "The stored save record: export (Base64), import FILE or -, decode (JSON)");
    std::vector<std::string> saveArgs;
    save->add_option("what", saveArgs, "export | import FILE|- | decode")->required();

    auto* shot = cli.add_subcommand("screenshot", "Draw a scene off-screen into a PNG (no display needed)");
    ScreenshotOptions shotOpt;
    std::string shotSize = "540x960";
    bool noBot = false;
    shot->add_option("--scene", shotOpt.scene,
                     "Scene to build (a level, MainMenu, the start scene); default: where start-up leads");
    shot->add_option("--seconds", shotOpt.seconds, "Game seconds to run before the picture")
        ->check(Between(0, 3600));
    shot->add_option("--size", shotSize, "Picture size WxH");
    shot->add_option("--console", shotOpt.console,
                     "Run this console command first (repeatable), e.g. SceneDirector.ShowDeadPopup");
    shot->add_option("--ui", shotOpt.ui,
                     "Press this button path first (repeatable; each gets a second to open)");
    shot->add_option("--out", shotOpt.out, "PNG file to write")->required();
    shot->add_flag("--no-bot", noBot, "Do not let the bot play in levels");

    // Help and version requests are exceptions too, derived from ParseError, so they must be
    // caught before it. Otherwise asking for help would end as a usage error.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "drovask: " << e.what() << "\nRun 'drovask --help' for the options.\n";
        return kExitUsage;
    }
    // Without --seed the options keep their own default, which the console check and the
    // screenshot test further down.
    if (*seedOpt) opt.seed = seed;
    // Has to be set before the game starts, since start-up is where an unreadable record is met.
    if (!unreadable.empty()) InitScript::ParsePolicy(unreadable, InitScript::unreadablePolicy);

    if (save->parsed()) {
        // No start-up: loading or creating a player could itself save.
        opt.headless = true;
        // Export and decode only read the record; import has to write, so it does not get this
        // flag.
        opt.readOnly = !saveArgs.empty() && (saveArgs[0] == "export" || saveArgs[0] == "decode");
        App app(opt);
        if (int r = app.Init(); r != kExitOk) {
            std::cerr << "drovask: " << app.lastError() << "\n";
            return r;
        }
        return RunSaveCommand(saveArgs, std::cin, std::cout, std::cerr);
    }

    if (console->parsed()) {
        opt.headless = true;
        // A scenario compares exact output, so its random numbers must repeat from run to run. An
        // interactive console gets no fixed seed.
        if (!checkFile.empty() && !opt.seed) opt.seed = 1;
        // standard output belongs to the console protocol
        return RunCommand(opt, !checkFile.empty(), "off", [&](App& app) {
            // One subcommand, two uses: with --check the file supplies the commands and the
            // expected answers, without it they come from standard input.
            return checkFile.empty() ? RunConsole(app.console(), app.engine(), std::cin, std::cout)
                                     : RunScenario(app.console(), app.engine(), checkFile, std::cout);
        });
    }

    if (shot->parsed()) {
        // The size is parsed before the app exists, so a mistyped one costs no start-up.
        if (!ParseSize(shotSize, shotOpt.width, shotOpt.height)) {
            std::cerr
                << "drovask screenshot: --size wants WxH, each side of --size lies between 16 and 8192, for "
                   "example 540x960\n";
            return kExitUsage;
        }
        shotOpt.bot = !noBot;
        opt.headless = true;
        // A fixed seed lets the same command start from the same random numbers each time; --seed
        // overrides it.
        if (!opt.seed) opt.seed = 1;
        // a picture never touches the player's save
        return RunCommand(opt, true, "warn",
                          [&](App& app) { return RunScreenshot(app.engine(), app.console(), shotOpt); });
    }

    // Refused outright, because the gear is filled in per named level and would otherwise be
    // ignored without a word.
    if (!play.gear.empty() && play.levels.empty()) {
        std::cerr
            << "drovask: --gear needs --level (it fills the slots of a single-level run's scratch copy)\n";
        return kExitUsage;
    }
    // A single-level run never changes the player's progress: it plays on a copy of the save.
    if (opt.headless && !play.levels.empty() && campaignLevels == 0) opt.scratchCopy = true;
    if (!opt.headless && !HasDisplay()) {
        std::cout << "No display found: running headless, and the bot plays the next campaign level.\n";
        opt.headless = true;
        play.autoplay = true;
    }
    App app(opt);
    if (int r = app.Init(); r != kExitOk) {
        std::cerr << "drovask: " << app.lastError() << "\n";
        return r;
    }
    // The windowed path returns from inside this block, so what follows it is for headless runs.
    if (!opt.headless) {
        // The window shows its first frame before the start-up flow runs.
        window.startGame = [&app] {
            app.StartGame();
            if (InitScript::exitCode) std::cerr << "drovask: " << InitScript::exitReason << "\n";
            return InitScript::exitCode;
        };
        // In the window the bot plays as the console's "bot on" would, and answers the screens too.
        if (play.autoplay) Bot::enabled = BotScreens::enabled = true;
        return RunWindowed(app.engine(), app.console(), window);
    }
    app.StartGame();
    if (InitScript::exitCode) {
        std::cerr << "drovask: " << InitScript::exitReason << "\n";
        return InitScript::exitCode;
    }
    // Tested before the single-level run, so --levels wins when --level is given too. The campaign
    // runner switches the bot on by itself.
    if (opt.headless && campaignLevels > 0) {
        eng::Log::SetStderrLevel("warn");  // standard output carries the report lines
        // Filled by position, so this list must follow the order of the fields in
        // CampaignRunOptions.
        return RunHeadlessCampaign(app, {campaignLevels, play.json, play.maxGameSeconds, play.frameSeconds},
                                   std::cout);
    }
    // With --autoplay and no --level the list is empty, and the runner picks the level the
    // campaign would start next.
    if (opt.headless && (play.autoplay || !play.levels.empty())) {
        eng::Log::SetStderrLevel("warn");  // standard output carries the report lines
        return RunHeadlessLevels(app, play, std::cout);
    }
    // Reached by a headless run with nothing to play: it only proves that start-up works and says
    // which scene it led to.
    std::cout << "Drovask " << eng::build::kVersion << ": start-up done, scene '"
              << app.engine().activeSceneName() << "'.\n";
    return kExitOk;
}

}  // namespace

// An error nothing else caught still unwinds through the game: its end saves the progress and the
// writer lands every save before the program says what went wrong.
int main(int argc, char** argv) {
    // The handler matters for more than the message: when an exception finds no handler, C++ may
    // end the program without unwinding, and the app's destructor would not run. Here the app is
    // already gone when the message is printed.
    try {
        return RunProgram(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "drovask: the game stopped on an error: " << e.what() << "\n";
        return kExitFailure;
    }
}
