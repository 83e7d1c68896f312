// The bot plays real levels headless: with a new player's stats and starting weapon it wins the first
// stage on every seed, and the runner reports each level in one line.
#include <sstream>

#include "../enemies/LevelFixture.h"
#include "app/HeadlessRunner.h"

namespace {

class BotRuns : public LevelFixture, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(BotRuns, WinsTheLevelOnTwentySeeds) {
    const std::string level = "c1_" + std::to_string(GetParam());
    HeadlessOptions o;
    o.autoplay = true;
    o.maxGameSeconds = 600;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        eng::Random::Seed(seed);
        HeadlessResult r = PlayHeadlessLevel(app(), level, o);
        EXPECT_TRUE(r.won()) << "seed " << seed << ": " << r.ToText();
        EXPECT_GT(r.report.kills, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(FirstStage, BotRuns, ::testing::Values(1, 2, 3, 4, 5));

TEST_F(LevelFixture, HeadlessRunnerPrintsOneJsonLinePerLevel) {
    HeadlessOptions o;
    o.autoplay = true;
    o.json = true;
    o.levels = {"c1_1", "c9_1"};
    std::ostringstream out;
    EXPECT_EQ(RunHeadlessLevels(app(), o, out), kExitFailure);  // c9_1 is no level
    std::istringstream lines(out.str());
    std::string first, second;
    ASSERT_TRUE(std::getline(lines, first));
    ASSERT_TRUE(std::getline(lines, second));
    eng::Json a = eng::Json::parse(first), b = eng::Json::parse(second);
    for (const char* key : {"name", "result", "won", "kills", "goldReceived", "itemsDropped", "partsDropped",
                            "heroHealth", "gameSeconds", "frames"})
        EXPECT_TRUE(a.contains(key)) << key;
    EXPECT_EQ(a["name"], "c1_1");
    EXPECT_EQ(a["result"], "won");
    EXPECT_GT(a["goldReceived"].get<int>(), 0);
    EXPECT_GT(a["frames"].get<long long>(), 60);
    EXPECT_EQ(b["result"], "error");
    EXPECT_FALSE(Bot::enabled);
}

TEST_F(LevelFixture, BotConsoleCommandSwitchesTheBot) {
    eng::Console& c = app().console();
    EXPECT_EQ(c.Execute("bot on"), "true");
    EXPECT_TRUE(Bot::enabled);
    EXPECT_EQ(c.Execute("bot off"), "false");
    EXPECT_EQ(c.Execute("bot"), "false");
    EXPECT_EQ(c.Execute("bot maybe")->rfind("error: ", 0), 0u);
}
