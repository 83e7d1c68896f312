// The bot plays real levels headless: with a new player's stats and starting weapon it wins the first
// stage on every seed, the runner reports each level in one line, and the bot keeps out of what lies on
// the floor.
#include <sstream>

#include "../enemies/LevelFixture.h"
#include "app/HeadlessRunner.h"
#include "content/EnemyTemplates.h"
#include "enemies/AcidZone.h"
#include "enemies/GrenadeBullet.h"
#include "services/AdsProvider.h"
#include "services/GameAdsManager.h"
#include "services/Services.h"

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

TEST(HeadlessReport, TheLineCountsInTheRightNumberAndGivesTheEndHealth) {
    HeadlessResult r;
    r.result = "won";
    r.report.level = "c1_10";
    r.report.gameSeconds = 55.5f;
    r.report.frames = 3330;
    r.report.kills = 1;
    r.report.goldReceived = 50;
    r.report.itemsReceived = 1;
    r.report.partsReceived = 2;
    r.report.heroHealth = 102;
    EXPECT_EQ(r.ToText(),
              "c1_10: won in 55.5 s (3330 frames), 1 kill, 50 gold, 1 item, 2 parts, hero 102 hp");
}

TEST_F(LevelFixture, BotConsoleCommandSwitchesTheBot) {
    eng::Console& c = app().console();
    EXPECT_EQ(c.Execute("bot on"), "true");
    EXPECT_TRUE(Bot::enabled);
    EXPECT_EQ(c.Execute("bot off"), "false");
    EXPECT_EQ(c.Execute("bot"), "false");
    EXPECT_EQ(c.Execute("bot maybe")->rfind("error: ", 0), 0u);
}

// A rewarded ad the player asked for while the bot fights runs to its end: the bot does not close it early.
TEST_F(LevelFixture, BotLetsARewardedAdRunToItsEnd) {
    Enter(TestLevel(eng::Json::array({Walker(0, 10)})));
    Bot::enabled = true;
    Services::ads().ForceReady();
    Run(0.5);
    std::vector<bool> earned;
    eng::Subscription sub(GameAdsManager::RewardedEarnedAction,
                          [&](bool finished) { earned.push_back(finished); });
    ASSERT_TRUE(GameAdsManager::Instance->ShowRewarded());
    Run(0.2);
    const AdCard* card = Services::ads().card();
    ASSERT_NE(card, nullptr);
    const float duration = card->duration;
    ASSERT_GT(duration, 1.f);
    Run(1.0);
    EXPECT_NE(Services::ads().card(), nullptr) << "closed before its countdown";
    EXPECT_TRUE(earned.empty());
    Run(duration + 1.0);
    EXPECT_EQ(Services::ads().card(), nullptr) << "closed once watched";
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_TRUE(earned[0]);
}

// The bot reads what lies on the floor: it walks out of a pool it stands in and off the mark where a throw
// will land, and goes back to the fight.
TEST_F(LevelFixture, BotStepsOutOfPoolsAndLandingMarks) {
    // A zombie in range and in sight that neither comes nor falls: left alone, the bot would stand and shoot.
    Enter(TestLevel(eng::Json::array({Walker(0, 10)})));
    Zombie(0).setEnabled(false);
    EnemyOf(Zombie(0)).health = EnemyOf(Zombie(0)).maxHealth = 1e9f;
    Run(2.2);  // the fight has begun
    Bot::enabled = true;
    Run(0.5);
    const eng::Vec3 standing = hero().transform().position();
    Run(0.5);
    ASSERT_LT((hero().transform().position() - standing).Length(), 0.05f);
    auto outside = [&](eng::Vec3 centre, float radius) {
        eng::Vec3 h = hero().transform().position();
        return (eng::Vec3{h.x, 0, h.z} - eng::Vec3{centre.x, 0, centre.z}).Length() > radius;
    };
    const eng::Vec3 h = hero().transform().position();
    eng::GameObject& pool =
        scene().Instantiate(EnemyTemplates::ForPool("acid_pool"), nullptr, {h.x, 0.01f, h.z});
    pool.GetComponent<AcidZone>()->Configure(1.5f, 30, 0.5f, 1);
    Run(1.5);
    EXPECT_TRUE(outside(pool.transform().position(), 1.2f * 1.5f));

    const eng::Vec3 h2 = hero().transform().position();
    eng::GameObject& tnt =
        scene().Instantiate(EnemyTemplates::ForProjectile("tnt"), nullptr, {h2.x, 6, h2.z});
    auto* charge = tnt.GetComponent<GrenadeBullet>();
    charge->landingPoint = {h2.x, 0, h2.z};
    engine().Frame(1.0 / 60);
    ASSERT_TRUE(charge->marker);
    Run(1.0);
    EXPECT_TRUE(outside(h2, charge->radius));
    Bot::enabled = false;
}
