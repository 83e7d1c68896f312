// What a console line can pass: numbers outside a parameter's range and positions off the world are
// errors, never wrapped or run; null is no text; and nothing a line passes aborts the game. The suite's
// sanitizer run covers this file: there any signed overflow stops it.
#include <string>

#include <gtest/gtest.h>

#include "TempGame.h"
#include "content/Bot.h"
#include "engine/core/Engine.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/PlayerProgress.h"
#include "persistence/SaveData.h"

namespace {

// Plays a headless game through its console and compares the text each line answers with the text
// expected. Each test gets its own fixture, so it starts from a new temporary directory launched
// with seed 3, but the lines within a test share one player state and run in order. The fixed
// tables pin exact answers at the edges of ranges. PassExtremes instead walks the list of
// operations the console reports and asks only that the game is still running afterwards.
class ConsoleExtremes : public ::testing::Test {
protected:
    void SetUp() override {
        game.Launch(3);
        // Comes after Launch, so each test body starts with the flag off whatever start-up left in
        // it.
        Bot::enabled = false;
    }
    std::string Line(const std::string& l) { return game.Line(l); }
    void PassExtremes();

    TempGame game;
    // Refers to the pointer inside `game`, not to the App, so it still works after a Launch
    // replaces the App. It must be declared after `game`, because members are initialised in
    // declaration order.
    std::unique_ptr<App>& app_ = game.app;
};

TEST_F(ConsoleExtremes, LinesAtTheEdgesAreErrorsOrHold) {
    ASSERT_EQ(Line("scene"), "\"c1_1\"");
    // 120,000 characters of balanced brackets, so the depth alone is at fault, not the syntax.
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    // 1e308 is a valid double but too large for a float, while 3e38 fits a float and is stopped
    // only by the limits of the world, hence their different messages. The last seed is 2^64 - 1,
    // the largest a 64-bit unsigned number holds.
    const struct {
        std::string line;
        std::string expected;  // the whole output, or its start when it ends in "..."
    } cases[] = {
        {"PlayerStats.gold = 4294967296", "error: 4294967296 is out of range (-2147483648 to 2147483647)"},
        {"PlayerStats.gold = -2147483649", "error: -2147483649 is out of range (-2147483648 to 2147483647)"},
        {"PlayerStats.gold = 1.5", "error: expected a whole number, got 1.5"},
        {"PlayerStats.gold = 2147483647", "2147483647"},
        {"PlayerStats.gold = " + deep, "error: an argument nested deeper than 64 levels"},
        {"SceneDirector.SpawnHealKit 1e308 -1 1", "error: 1e+308 is out of range"},
        {"SceneDirector.SpawnHealKit 3e38 -1 1", "error: x must lie between -10000 and 10000"},
        {"SceneDirector.SpawnHealKit 2 -1e30 1", "error: z must lie between -10000 and 10000"},
        {"SceneDirector.SpawnHealKit 2 3 40", "null"},
        {"LevelStats.GetRandomAdventuresLevelPack 2147483647 -1 2147483647",
         "error: LevelStats.GetRandomAdventuresLevelPack: argument 1 must lie between 0 and 100, got "
         "2147483647"},
        {"LevelStats.GetRandomAdventuresLevelPack 1 -1 false",
         "error: LevelStats.GetRandomAdventuresLevelPack: argument 2 must lie between 1 and 4, got -1"},
        {"DailyRewards.CompleteDailyQuestById 2147483647",
         "error: DailyRewards.CompleteDailyQuestById: argument 1 must lie between 0 and 4, got 2147483647"},
        {"Fibo.GetFibo craftGold 2147483647", "error: Fibo level 2147483647 is above 1000"},
        {"SceneDirector.CampaignSceneFor 2147483647",
         "error: SceneDirector.CampaignSceneFor: argument 1 must lie between 0 and 2, got 2147483647"},
        {"DeadPopup.SetSceneCampaignProgress -2147483648",
         "error: DeadPopup.SetSceneCampaignProgress: argument 1 must lie between 1 and 30, got -2147483648"},
        {"PlayerBullet.SplitDamage 100 2147483647", "0.0"},
        {"Helpers.Calculate10endValue 3e38", "2147483647"},
        {"timescale 1e308", "error: the time scale lies between 0 and 100"},
        {"seed -1", "error: the seed is a whole number from 0 to 18446744073709551615"},
        {"seed 18446744073709551615", "18446744073709551615"},
    };
    for (const auto& c : cases) {
        std::string got = Line(c.line);
        // The case is named by its first 80 characters, as the deeply nested line would otherwise
        // flood the report.
        EXPECT_EQ(got, c.expected) << c.line.substr(0, 80);
    }
}

TEST_F(ConsoleExtremes, GoldAtTheTopOfItsRangeStaysThere) {
    // Leaves room for just 47 more gold: 2147483600 + 47 = 2147483647. The purchase below succeeds
    // and gold stops at that limit instead of wrapping to a negative number.
    ASSERT_EQ(Line("PlayerStats.gold = 2147483600"), "2147483600");
    ASSERT_EQ(Line("PlayerStats.crystals = 1000"), "1000");
    EXPECT_EQ(Line("PlayerStats.BuyCoinsByCrystals 500"), "true");
    EXPECT_EQ(Line("PlayerStats.gold"), "2147483647");
    EXPECT_EQ(Line("DailyRewards.FinishQuestZombiesKilled100"), "null");
    EXPECT_EQ(Line("PlayerStats.gold"), "2147483647");
    ASSERT_TRUE(PlayerProgress::SaveProgress(true)) << PlayerProgress::lastSaveError;
    // Decodes the stored record itself, so the top value is checked in what was saved as well as
    // in memory.
    EXPECT_EQ(SaveData::Decode(CloudSaveStore::Get()).gold, 2147483647);
}

TEST_F(ConsoleExtremes, NullIsNoText) {
    // With progress at c1_5, the campaign of chapter 0 goes on at c1_6; the text "null" named no level.
    ASSERT_EQ(Line("PlayerStats.maxChapter = 105"), "105");
    EXPECT_EQ(Line("SceneDirector.PlayCampaign 0 \"normal\" null"), "null");
    // The scene is read only after the game has run on, since PlayCampaign itself answers null and
    // says nothing of the level chosen.
    Line("run 0.5");
    EXPECT_EQ(Line("scene"), "\"c1_6\"");
}

// Every operation taking numbers gets the extremes of their types, in a level and in the menu (where
// the screens' operations have their instances); whatever it answers, the game goes on.
TEST_F(ConsoleExtremes, EveryOperationTakesTheExtremesOfItsNumbers) {
    for (const char* scene : {"c1_1", "MainMenu"}) {
        ASSERT_EQ(Line(std::string("scene load ") + scene), std::string("\"") + scene + "\"");
        PassExtremes();
    }
}

void ConsoleExtremes::PassExtremes() {
    // Names tried in turn for a reference parameter. A new kind of reference has to be added here,
    // or the operations that need it are refused for each name and never counted.
    const char* kinds[] = {"inventory",      "heroes",      "skills",      "crafts",     "enemies",
                           "zombies",        "bullets",     "drops",       "medkits",    "enemyControls",
                           "meleeAttackers", "barHandlers", "faceCameras", "healthBars", "labels",
                           "numbers",        "skins",       "smoothness"};
    // Each line uses one pair throughout, so its numbers are all at the top or all at the bottom.
    // 3.4e38 lies just inside the largest float, about 3.4028e38, so it gets past a check for
    // float overflow.
    const struct {
        const char* whole;
        const char* number;
    } extremes[] = {{"2147483647", "3.4e38"}, {"-2147483648", "-3.4e38"}};
    int lines = 0;
    // What earlier operations did stays in effect, so later ones run on whatever state those
    // extremes left behind.
    for (const auto& [name, params] : app_->console().Operations()) {
        bool numeric = false;
        for (eng::ParamKind k : params) numeric |= k == eng::ParamKind::Whole || k == eng::ParamKind::Number;
        if (!numeric) continue;
        for (const auto& e : extremes) {
            // The first reference kind the operation takes; none when it takes no reference.
            for (const char* ref : kinds) {
                // Parameters of kinds Reference, Whole and Number give, on the first try, the
                // operation's name followed by "@inventory/0 2147483647 3.4e38".
                std::string line = name;
                bool takesRef = false;
                for (eng::ParamKind k : params) {
                    switch (k) {
                        case eng::ParamKind::Whole:
                            line += std::string(" ") + e.whole;
                            break;
                        case eng::ParamKind::Number:
                            line += std::string(" ") + e.number;
                            break;
                        case eng::ParamKind::Flag:
                            line += " true";
                            break;
                        case eng::ParamKind::Text:
                            line += " gray";
                            break;
                        case eng::ParamKind::Reference:
                            line += std::string(" @") + ref + "/0";
                            takesRef = true;
                            break;
                        case eng::ParamKind::Other:
                            line += " null";
                            break;
                    }
                }
                std::string out = Line(line);
                // Only a reference of the wrong kind leads to another try. Any other answer, an
                // error included, counts as a line passed and ends the search.
                if (takesRef && out.find("does not name the expected kind") != std::string::npos) continue;
                ++lines;
                // One frame after each accepted line lets trouble that shows only in the update
                // come out next to the operation that caused it.
                app_->engine().Frame(1.0 / 60);
                break;
            }
            if (app_->engine().quitRequested()) break;
        }
    }
    // Keeps the test from passing on nothing, as it would if the list were empty or the references
    // were all refused.
    EXPECT_GT(lines, 50);
    EXPECT_FALSE(app_->engine().quitRequested());
}

}  // namespace
