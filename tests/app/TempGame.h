#pragma once
// The game started headless on a temporary data directory, as `drovask --headless` starts it; the
// directory goes with the object. Launch again for the next launch of the same player.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/App.h"
#include "engine/base/Log.h"
#include "persistence/DailyRewards.h"
#include "persistence/PlayerProgress.h"
#include "progression/PlayerStats.h"

class TempGame {
public:
    TempGame() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "drovask-game-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir = tmpl;
    }
    ~TempGame() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    /// Closes the running launch, if any, and starts the game again on the same directory, as far as its
    /// start-up flow goes. A new launch is a new process: nothing of the player model before it stays.
    void Launch(std::uint64_t seed = 5) {
        app.reset();
        PlayerStats::ResetState();
        DailyRewards::ResetState();
        PlayerProgress::modelReady = false;
        AppOptions o;
        o.dataDir = dir.string();
        o.seed = seed;
        o.headless = true;
        o.logToStderr = false;
        app = std::make_unique<App>(o);
        ASSERT_EQ(app->Init(), kExitOk) << app->lastError();
        eng::Log::SetStderrLevel("off");
        app->StartGame();
        PlayerProgress::WaitForSaves();  // start-up's own save (a new player's first) has landed
    }
    std::string Line(const std::string& l) { return app->console().Execute(l).value_or(""); }

    std::filesystem::path dir;
    std::unique_ptr<App> app;
};
