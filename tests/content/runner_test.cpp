// Single-level runs: they play on a scratch copy of the stored save, so winning a level never changes
// the player's progress, currencies or inventory, and --gear fills the slots of that copy.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/App.h"
#include "app/GearFill.h"
#include "app/HeadlessRunner.h"
#include "content/Bot.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "persistence/DailyRewards.h"
#include "progression/Item.h"
#include "progression/PlayerStats.h"

namespace fs = std::filesystem;

namespace {

struct Snapshot {
    int maxChapter;
    int gold;
    size_t items;
};

Snapshot Now() {
    return {PlayerStats::GetMaxChapter(), PlayerStats::GetGold(), PlayerStats::inventory.size()};
}

// Runs `body` in a started game on `dir`, with a scratch copy or without.
// Each as its own process would: the player model starts empty.
template <class F>
void WithGame(const std::string& dir, bool scratch, F&& body) {
    PlayerStats::ResetState();
    DailyRewards::ResetState();
    AppOptions o;
    o.dataDir = dir;
    o.seed = 5;
    o.headless = true;
    o.logToStderr = false;
    o.scratchCopy = scratch;
    App app(o);
    ASSERT_EQ(app.Init(), kExitOk) << app.lastError();
    eng::Log::SetStderrLevel("off");
    app.StartGame();
    body(app);
}

}  // namespace

TEST(SingleLevelRun, PlaysOnAScratchCopyAndLeavesTheSaveAlone) {
    std::string tmpl = (fs::temp_directory_path() / "drovask-runner-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string dir = tmpl;
    Snapshot before{};
    WithGame(dir, false, [&](App&) { before = Now(); });  // a new player, saved

    std::string scratchDir;
    WithGame(dir, true, [&](App& app) {
        scratchDir = app.dataDir();
        EXPECT_NE(fs::path(scratchDir), fs::path(dir));
        EXPECT_EQ(Now().maxChapter, before.maxChapter);  // the copy holds the stored player
        FillSlotsWithGear("purple", "c1_4");
        for (const char* slot : {"gun", "head", "body", "legs", "shoes", "filler", "acc1", "acc2", "acc3"}) {
            ItemPtr item = PlayerStats::GetEquippedItem(slot);
            ASSERT_TRUE(item) << slot;
            EXPECT_EQ(item->grade, "purple");
        }
        HeadlessOptions o;
        o.autoplay = true;
        HeadlessResult r = PlayHeadlessLevel(app, "c1_4", o);
        ASSERT_TRUE(r.won()) << r.ToText();
        EXPECT_GT(PlayerStats::GetMaxChapter(), before.maxChapter);  // the copy moved on
        Bot::enabled = false;
    });
    EXPECT_FALSE(fs::exists(scratchDir));

    WithGame(dir, false, [&](App&) {
        const Snapshot after = Now();
        EXPECT_EQ(after.maxChapter, before.maxChapter);
        EXPECT_EQ(after.gold, before.gold);
        EXPECT_EQ(after.items, before.items);
    });
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST(SingleLevelRun, GearOfAnUnknownGradeIsRefused) {
    EXPECT_THROW(FillSlotsWithGear("golden", "c1_4"), std::invalid_argument);
}
