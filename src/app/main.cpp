// drovask: the game, its console and its tools.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "BuildInfo.h"
#include "app/App.h"
#include "app/ConsoleRunner.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// A fresh temporary data directory, for scenario runs that must not touch the player's progress.
std::string TempDataDir() {
    std::string tmpl = (fs::temp_directory_path() / "drovask-scenario-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Drovask: a top-down zombie shooter with gear progression."};
    cli.set_version_flag("--version", std::string("drovask ") + eng::build::kVersion + " (" + eng::build::kCommit + ")");
    cli.fallthrough();
    AppOptions opt;
    std::uint64_t seed = 0;
    cli.add_option("--data-dir", opt.dataDir, "Where the save, preferences and logs live (default $XDG_DATA_HOME/drovask)");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random generator, for repeatable runs");
    cli.add_flag("--headless", opt.headless, "Run without a window");

    auto* console = cli.add_subcommand("console", "The game console on standard input");
    std::string checkFile;
    console->add_option("--check", checkFile, "Run a scenario file and compare every output line")->check(CLI::ExistingFile);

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
    if (*seedOpt) opt.seed = seed;

    if (console->parsed()) {
        opt.headless = true;
        std::string tempDir;
        if (!checkFile.empty()) {
            if (opt.dataDir.empty()) opt.dataDir = tempDir = TempDataDir();
            if (!opt.seed) opt.seed = 1;
        }
        int rc = kExitOk;
        {
            App app(opt);
            if (int r = app.Init(); r != kExitOk) {
                std::cerr << "drovask: " << app.lastError() << "\n";
                return r;
            }
            eng::Log::SetStderrLevel("off");  // standard output belongs to the console protocol
            app.StartGame();
            rc = checkFile.empty() ? RunConsole(app.console(), app.engine(), std::cin, std::cout)
                                   : RunScenario(app.console(), app.engine(), checkFile, std::cout);
        }
        if (!tempDir.empty()) {
            std::error_code ec;
            fs::remove_all(tempDir, ec);
        }
        return rc;
    }

    if (!opt.headless && !HasDisplay()) {
        std::cout << "No display found: running headless.\n";
        opt.headless = true;
    }
    App app(opt);
    if (int r = app.Init(); r != kExitOk) {
        std::cerr << "drovask: " << app.lastError() << "\n";
        return r;
    }
    app.StartGame();
    std::cout << "Drovask " << eng::build::kVersion << ": start-up done, scene '" << app.engine().activeSceneName() << "'.\n";
    return kExitOk;
}
