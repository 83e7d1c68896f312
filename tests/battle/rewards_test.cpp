// Kills and rewards: the level's gold budget shared over the enemies present at set-up, drops, the last
// kill (gate, heal kit, follow-up screen, milestones) and the adventures stops.
#include <optional>

#include "BattleFixture.h"
#include "battle/MedkitDrop.h"
#include "data/LevelStats.h"

namespace {

// Levels are filled with Enemies(n), and kills then go through Kill, hit or EnemyDead. The tallies
// on SceneDirector and PlayerStats are static and outlive a level, so tests that play several
// rounds reset the ones they compare.
class Rewards : public BattleFixture {
protected:
    // Places ten enemies per row, 2 apart from x = -9 to 9, with each further row 2 deeper. Enemy
    // 13, for example, stands at x = 3 * 2 - 9 = -3 and z = 15 + 2 = 17. The integer division i /
    // 10 is what picks the row.
    static LevelLayout Enemies(int n) {
        LevelLayout s;
        for (int i = 0; i < n; ++i)
            s.enemies.push_back({static_cast<float>(i % 10) * 2 - 9, 0, 15.f + 2 * (i / 10)});
        return s;
    }
    /// A zombie that landed from a spawner, registered with the director.
    Enemy& Spawned(eng::Vec3 at) {
        eng::GameObject& e = engine.scene().CreateObject("Spawned");
        e.tag = "Enemy";
        e.transform().setPosition(at);
        auto& h = e.AddComponent<Enemy>();
        h.maxHealth = 50;
        e.AddComponent<ZombieMeele>().isSpawned = true;
        Run(1.f / 60);  // starts, as a landed zombie has
        director().AddSpawnedEnemy(&h);
        return h;
    }
    int kits() { return static_cast<int>(engine.scene().FindObjectsOfType<MedkitDrop>().size()); }
};

// Each kill pays the budget divided by the 20 enemies, rounded down but at least 1. So 450 pays 22
// a kill (22.5 cut), 41 pays 2, and 10 still pays 1, which makes 20 in total and more than the
// budget.
TEST_F(Rewards, GoldBudgetIsSharedOverTheEnemiesPresentAtSetUp) {
    struct Case {
        int baseGold;
        int budget;
        int perKill;
    };
    // c1_11: dmgCoeff 1 and a new player's gold coefficient of 1, so the budget is the base.
    const Case cases[] = {{450, 450, 22}, {10, 10, 1}, {19, 19, 1}, {41, 41, 2}};
    for (const Case& c : cases) {
        Config::baseGoldReceiving = c.baseGold;
        PlayerStats::SetGold(0);
        PlayerStats::maxChapter = 0;  // the win below raises it, and with it the gold coefficient
        // Clears the static tallies of the previous round; goldReceived is compared with this
        // round's pay alone.
        SceneDirector::ResetStatic();
        SceneDirector::Instance.Reset();
        Load("c1_11", Enemies(20));
        Run(0.05f);
        EXPECT_EQ(director().levelGoldToReceive, c.budget);
        EXPECT_EQ(director().currentGoldReceiveMax, 20);
        EXPECT_EQ(director().currentLevelGoldSingleMobValue, c.perKill);
        for (size_t i = 0; i < 20; ++i) Kill(i);
        EXPECT_EQ(PlayerStats::GetGold(), 20 * c.perKill) << c.baseGold;
        EXPECT_EQ(SceneDirector::goldReceived, 20 * c.perKill);
        // A zombie landing after the last paid kill pays nothing.
        Enemy& late = Spawned({0, 0, 5});
        late.hit(late.health, false, true, false);
        EXPECT_EQ(PlayerStats::GetGold(), 20 * c.perKill);
        // The cap counts paid kills, so it stays at 20 while killsCount goes on to 21.
        EXPECT_EQ(director().currentGoldReceivedMobNum, 20);
        EXPECT_EQ(director().killsCount, 21);
    }
}

// Gold is divided by 2 (450 becomes 225), the drop chances by the kill speed of 3: 300 / 30 / 3 is
// about 3.33 for items and 600 / 30 / 3 about 6.67 for parts.
TEST_F(Rewards, AStrongHeroHalvesTheBudgetAndDividesTheDropChances) {
    Config::baseGoldReceiving = 450;
    // Set before Load, because the budget and chances are worked out while the level is set up.
    PlayerStats::dps = 180;  // kill speed 3 in c1_11, so health x2 and rewards / 2
    Load("c1_11", Enemies(30));
    EXPECT_EQ(director().levelGoldToReceive, 225);
    EXPECT_NEAR(director().singleMobDropItemChance, 300.f / 30 / 3, 1e-4);
    EXPECT_NEAR(director().singleMobDropPartsChance, 600.f / 30 / 3, 1e-4);
    EXPECT_EQ(director().GetLevelGoldToReceive(2), 450);
}

TEST_F(Rewards, SpawnedZombiesPayGoldButNeverDrop) {
    Load("c1_11", Enemies(3));
    Run(0.05f);
    // Overwritten after start-up, which has computed its own chances by then.
    director().singleMobDropItemChance = 100;  // every eligible kill drops both
    director().singleMobDropPartsChance = 100;
    const int perKill = director().currentLevelGoldSingleMobValue;
    Enemy& spawned = Spawned({0, 0, 5});
    spawned.hit(spawned.health, false, true, false);
    EXPECT_EQ(PlayerStats::GetGold(), perKill);
    EXPECT_EQ(SceneDirector::itemsReceived, 0);
    EXPECT_EQ(SceneDirector::partsReceived, 0);
    // Taken after the spawned zombie's death, so the growth below comes from the ordinary enemy
    // alone.
    const size_t before = PlayerStats::inventory.size();
    Kill(0);
    EXPECT_EQ(SceneDirector::itemsReceived, 1);
    EXPECT_EQ(SceneDirector::partsReceived, 1);
    EXPECT_GT(PlayerStats::inventory.size(), before);
    EXPECT_EQ(PlayerStats::GetGold(), 2 * perKill);
}

// EnemyDead is called by hand for both enemies after both are at zero health, so each call finds
// no one left alive. The gate, the heal kit and the results screen must still come once, while
// finish_game is logged by both calls.
TEST_F(Rewards, TwoLastKillsInOneFrameRunTheGateBlockOnce) {
    Load("c1_2", Enemies(2));  // c1_2 drops a heal kit at the last kill
    Run(0.1f);
    const int kitsBefore = PlayerStats::healKitsCount;
    enemy(0).health = 0;  // both fall to the same blast before either is reported
    enemy(1).health = 0;
    director().EnemyDead(&enemy(0));
    director().EnemyDead(&enemy(1));
    EXPECT_TRUE(director().levelFinished);
    EXPECT_EQ(gate().opened, 1);
    EXPECT_EQ(Logged("finish_game"), 2);
    EXPECT_EQ(PlayerStats::healKitsCount, kitsBefore + 1);
    Run(0.1f);
    EXPECT_EQ(kits(), 1);
    Run(1.f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].screen, "ShowGameResultsPopup");
    EXPECT_TRUE(reports[0].won);
    EXPECT_EQ(reports[0].kills, 2);
    // The last record carries the tallies the results popup shows, the last kill's pay included.
    std::optional<AnalyticsRecord> finish;
    for (const AnalyticsRecord& r : Services::analytics().Last(AnalyticsSink::kRecentCapacity))
        if (r.event == "finish_game") finish = r;
    ASSERT_TRUE(finish);
    const auto param = [&](const char* name) {
        for (const AnalyticsParameter& p : finish->params)
            if (p.name == name) return std::get<std::int64_t>(p.value);
        // Stands for a missing parameter; a tally is never negative, so the comparison then fails.
        return std::int64_t{-1};
    };
    EXPECT_EQ(param("gold_received"), reports[0].goldReceived);
    EXPECT_EQ(param("parts_received"), reports[0].partsReceived);
    EXPECT_EQ(param("items_received"), reports[0].itemsReceived);
    // Keeps the gold comparison above from passing with zero on both sides.
    EXPECT_GT(reports[0].goldReceived, 0);
    EXPECT_FALSE(hero().hitAble);
    EXPECT_FALSE(hero().canMove);
}

// With googleBuild on, levels 4, 9 and 29 lead to the wheel and 10 to the results. With it off, 10
// leads to the wheel while 9 and 30 lead to the results.
TEST_F(Rewards, TheFollowUpScreenDependsOnTheLevelAndTheBuild) {
    struct Case {
        bool googleBuild;
        const char* level;
        const char* screen;
    };
    const Case cases[] = {{true, "c1_9", "StartFortuneWheel"},     {true, "c1_10", "ShowGameResultsPopup"},
                          {true, "c1_4", "StartFortuneWheel"},     {true, "c2_29", "StartFortuneWheel"},
                          {false, "c1_10", "StartFortuneWheel"},   {false, "c1_9", "ShowGameResultsPopup"},
                          {false, "c1_30", "ShowGameResultsPopup"}};
    for (const Case& c : cases) {
        Config::googleBuild = c.googleBuild;
        // Reports pile up over the whole test, and each round expects exactly one.
        reports.clear();
        SceneDirector::Instance.Reset();
        Load(c.level, Enemies(1));
        Run(0.1f);
        Kill(0);
        Run(0.95f);
        EXPECT_TRUE(reports.empty()) << c.level;  // after 1 s, not before
        Run(0.1f);
        ASSERT_EQ(reports.size(), 1u) << c.level;
        EXPECT_EQ(reports[0].screen, c.screen) << c.level << " " << c.googleBuild;
    }
}

TEST_F(Rewards, MilestonesAreLoggedOnTheFirstClearOnly) {
    // Chapter and level are packed as chapter * 100 + level, so 104 is c1_4 and winning c1_5 is a
    // first clear that raises it to 105.
    PlayerStats::maxChapter = 104;
    Load("c1_5", Enemies(1));
    Run(0.05f);
    Kill(0);
    EXPECT_EQ(Logged("campaign_lvl_5_completed"), 1);
    EXPECT_EQ(Logged("lvl_5_reached"), 1);
    EXPECT_EQ(PlayerStats::GetMaxChapter(), 105);
    SceneDirector::Instance.Reset();
    Load("c1_5", Enemies(1));
    Run(0.05f);
    Kill(0);
    // Logged counts over the whole test, so still 1 means the second clear added nothing.
    EXPECT_EQ(Logged("campaign_lvl_5_completed"), 1);
}

class AdventuresRewards : public Rewards {
protected:
    // Sets the static run state before loading, since the level reads it on the way in. Each level
    // of the random pack is registered, because the gate may lead on to the next one. Progress is
    // a zero-based index into the pack, and the tests go up to 6, so the pack must hold at least
    // seven levels.
    void StartAt(int progress, int timeLeft) {
        SceneDirector::playMode = "adventures";
        SceneDirector::currentAdventuresLvlDifficult = 2;
        SceneDirector::currentAdventuresLvlsList = LevelStats::GetRandomAdventuresLevelPack(6, 1, true);
        SceneDirector::currentAdventuresLvlProgress = progress;
        SceneDirector::currentAdventuresTimePlayed = timeLeft;
        for (const Level& l : SceneDirector::currentAdventuresLvlsList) Register(l.name, Enemies(1));
        engine.LoadSceneNow(SceneDirector::currentAdventuresLvlsList[static_cast<size_t>(progress)].name);
        // Random drops would blur the parts count in the bonus test; this needs the loaded level's
        // director, so it comes after the load.
        director().singleMobDropItemChance = 0;
        director().singleMobDropPartsChance = 0;
        Run(0.1f);
    }
};

// The gate opens, but the level waits for the wheel: after 2 s the scene and the progress are
// unchanged, whereas an ordinary level has moved on within 1.2 s.
TEST_F(AdventuresRewards, LevelTwoShowsTheWheelAndStaysForIt) {
    StartAt(2, 500);
    const std::string level = engine.activeSceneName();
    Kill(0);
    Run(2.f);
    EXPECT_EQ(gate().opened, 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].screen, "StartFortuneWheel");
    EXPECT_EQ(engine.activeSceneName(), level);
    EXPECT_EQ(SceneDirector::currentAdventuresLvlProgress, 2);
}

TEST_F(AdventuresRewards, AnOrdinaryLevelPassesTheGateByItself) {
    StartAt(1, 500);
    Kill(0);
    Run(1.2f);
    EXPECT_EQ(SceneDirector::currentAdventuresLvlProgress, 2);
    EXPECT_EQ(engine.activeSceneName(), SceneDirector::currentAdventuresLvlsList[2].name);
    EXPECT_TRUE(reports.empty());
}

// Time left of 0 still counts as in time and pays 2 parts; only a negative value loses the bonus.
// The run counts as completed either way.
TEST_F(AdventuresRewards, TheLastLevelPaysBonusPartsOnlyWithinTheTime) {
    struct Case {
        int timeLeft;
        int parts;
    };
    for (const Case c : {Case{-5, 0}, Case{0, 2}, Case{300, 2}}) {
        reports.clear();
        SceneDirector::Instance.Reset();
        // Every round's win raises this to 2, so it is put back for the next.
        PlayerStats::maxAdventuresCompleted = 1;
        StartAt(6, c.timeLeft);
        // Cleared after loading and just before the kill, so only the bonus is measured.
        SceneDirector::partsReceived = 0;
        Kill(0);
        EXPECT_EQ(SceneDirector::partsReceived, c.parts) << c.timeLeft;
        EXPECT_TRUE(director().chapterFinished);
        EXPECT_EQ(PlayerStats::maxAdventuresCompleted, 2);
        Run(1.1f);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].screen, "ShowGameResultsPopup");
    }
}

}  // namespace
