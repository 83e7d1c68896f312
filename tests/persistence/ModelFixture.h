#pragma once
// A fresh player model, catalogue, store and clock for one test: the state of a fresh launch.
#include <gtest/gtest.h>

#include "GlobalStateGuard.h"
#include "TempStore.h"
#include "data/ItemDatabase.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/DailyRewards.h"
#include "persistence/InitScript.h"
#include "persistence/PlayerProgress.h"
#include "progression/PlayerStats.h"

inline eng::DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *eng::DateTime::FromParts(y, mo, d, h, mi, s);
}

inline void ResetModel() {
    PlayerStats::ResetState();
    DailyRewards::ResetState();
    PlayerProgress::modelReady = false;
    PlayerProgress::lastSaveError.clear();
}

class ModelTest : public ::testing::Test {
protected:
    /// The player as it was before the test, put back after it.
    GlobalStateGuard globals;

    ModelTest() {
        spdlog::set_level(spdlog::level::warn);  // the suite shows warnings and errors only
        ResetModel();
        eng::Clock::Set(At(2026, 3, 7, 10, 0, 0));
        ItemDatabase::Get();
    }
    ~ModelTest() override {
        DailyRewards::ResetState();
        PlayerProgress::modelReady = false;
        PlayerProgress::lastSaveError.clear();
        eng::Clock::UseSystem();
        spdlog::set_level(spdlog::level::info);
    }

    /// A new player as start-up makes one.
    static void MakeNewPlayer() { InitScript::CreateNewPlayer(); }

    TempStore store;
    eng::Engine engine;
};
