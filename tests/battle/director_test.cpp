// The director's level flow: which level a campaign start picks, adventures runs, health carried between
// the levels of a stage, the general agro, pause and the adventures timer.
#include "BattleFixture.h"
#include "data/Fibo.h"
#include "data/LevelStats.h"
#include "engine/core/Time.h"
#include "persistence/PlayerPrefsSafe.h"
#include "ui/battle/DeadPopup.h"

namespace {

// Adds scene set-ups for the tests that follow the director from one level to the next.
class Director : public BattleFixture {
protected:
    /// Every campaign level as an empty scene (for loads whose contents the test does not look at).
    void RegisterEmptyLevels() {
        for (const auto& [key, rows] : LevelStats::dict())
            for (const Level& l : rows)
                if (!engine.HasScene(l.name)) engine.RegisterScene(l.name, [](eng::Scene&) {});
    }
    // The zombies flag stays false, so this enemy has health but no brain. It is the sole enemy,
    // so killing it wins the level.
    LevelLayout OneZombie() {
        LevelLayout s;
        s.enemies = {{0, 0, 12}};
        return s;
    }
};

TEST_F(Director, CampaignStartsAtTheFirstLevelOfTheStageOfTheNextLevel) {
    struct Case {
        int maxChapter;
        int chapterId;
        const char* scene;
    };
    // maxChapter is the chapter times 100 plus the last level completed, and a stage has five
    // levels. 107 means that level 8 is next, which lies in the stage 6 to 10, so the start is
    // c1_6. 104 leads to level 5 and back to c1_1, while 105 moves on to c1_6. A chapter already
    // finished, such as chapterId 0 at 200, starts at its first level again.
    const Case cases[] = {{0, 0, "c1_1"},   {100, 0, "c1_1"},  {104, 0, "c1_1"},  {105, 0, "c1_6"},
                          {107, 0, "c1_6"}, {110, 0, "c1_11"}, {129, 0, "c1_26"}, {200, 0, "c1_1"},
                          {200, 1, "c2_1"}, {214, 1, "c2_11"}, {300, 1, "c2_1"},  {300, 2, "c3_1"}};
    for (const Case& c : cases) {
        PlayerStats::maxChapter = c.maxChapter;
        EXPECT_EQ(SceneDirector::CampaignSceneFor(c.chapterId), c.scene)
            << c.maxChapter << " " << c.chapterId;
    }
}

TEST_F(Director, PlayCampaignLoadsTheChosenOrTheSpecificLevel) {
    RegisterEmptyLevels();
    PlayerStats::maxChapter = 107;
    // Set to something other than zero to show that a campaign start clears it.
    SceneDirector::goldReceived = 40;
    SceneDirector::PlayCampaign(0, "normal", "");
    // One frame is enough for the requested level to become the active scene.
    Run(1.f / 60);
    EXPECT_EQ(engine.activeSceneName(), "c1_6");
    EXPECT_EQ(SceneDirector::goldReceived, 0);
    EXPECT_EQ(Logged("campaign_started"), 1);

    SceneDirector::PlayCampaign(0, "normal", "c1_4");
    Run(1.f / 60);
    EXPECT_EQ(engine.activeSceneName(), "c1_4");
    EXPECT_EQ(Logged("campaign_started"), 1);  // a specific level logs no start
}

TEST_F(Director, AdventuresStartOnlyAtAnUnlockedDifficulty) {
    RegisterEmptyLevels();
    // With one difficulty completed, 2 is the highest that is open: 3 is still locked and 0 is
    // below the range. Both calls must leave the mode and the level list as they were.
    PlayerStats::maxAdventuresCompleted = 1;
    SceneDirector::PlayAdventures(3);
    SceneDirector::PlayAdventures(0);
    Run(1.f / 60);
    EXPECT_EQ(SceneDirector::playMode, "campaign");
    EXPECT_TRUE(SceneDirector::currentAdventuresLvlsList.empty());

    SceneDirector::PlayAdventures(2);
    Run(1.f / 60);
    // An assertion that ends the test, because back() and front() below are undefined on an empty
    // list.
    ASSERT_EQ(SceneDirector::currentAdventuresLvlsList.size(),
              static_cast<size_t>(Config::adventuresTotalLevelsWithBoss));
    EXPECT_TRUE(SceneDirector::currentAdventuresLvlsList.back().boss);
    EXPECT_EQ(SceneDirector::playMode, "adventures");
    EXPECT_EQ(SceneDirector::currentAdventuresLvlDifficult, 2);
    EXPECT_EQ(SceneDirector::currentAdventuresTimePlayed, Config::adventuresTime);
    EXPECT_EQ(engine.activeSceneName(), SceneDirector::currentAdventuresLvlsList.front().name);
}

TEST_F(Director, HealthCarriesOverInsideAStageOnly) {
    struct Case {
        const char* from;
        const char* to;
        float expected;  // 0: full health
    };
    // Levels 3 to 4 and 7 to 8 stay inside a stage and carry the 123 over. 5 to 6 crosses into the
    // next stage and starts at full health, and so does 1 to 2, although both lie in the first
    // stage.
    const Case cases[] = {
        {"c1_3", "c1_4", 123}, {"c1_5", "c1_6", 0}, {"c1_1", "c1_2", 0}, {"c2_7", "c2_8", 123}};
    for (const Case& c : cases) {
        SceneDirector::ResetStatic();
        Load(c.from, OneZombie());
        // The second level is just registered here; the director loads it when the gate is passed.
        Register(c.to, OneZombie());
        Run(0.1f);
        hero().health = 123;
        // The level has to be won first, or the gate passage does nothing.
        Kill(0);
        director().PlayerEnteredGate();
        Run(0.1f);
        ASSERT_EQ(engine.activeSceneName(), c.to);
        // hero() looks up the current director on each call, so this is the hero of the new level
        // and not the one whose health was set above.
        EXPECT_FLOAT_EQ(hero().health, c.expected > 0 ? c.expected : hero().maxHealth) << c.from;
    }
}

TEST_F(Director, GatePassageBeforeTheLevelIsWonDoesNothing) {
    Load("c1_3", OneZombie());
    Register("c1_4", OneZombie());
    Run(0.1f);
    hero().health = 50;
    // The passage is tried in both ways, by a direct call and through the gate's event.
    director().PlayerEnteredGate();
    gate().PlayerEnteredGateEvent.Raise();
    Run(0.1f);
    EXPECT_EQ(engine.activeSceneName(), "c1_3");
    // The 50 health must not be stored either, or a later level could start with it.
    EXPECT_FLOAT_EQ(SceneDirector::crossSceneHealth, 0);
}

TEST_F(Director, AdventuresLevelsThreeAndFiveDropAHealKitAtTheEnd) {
    SceneDirector::playMode = "adventures";
    SceneDirector::currentAdventuresLvlDifficult = 3;
    // The pack is put in place directly instead of through PlayAdventures, so that the loop can
    // choose the progress itself.
    SceneDirector::currentAdventuresLvlsList = LevelStats::GetRandomAdventuresLevelPack(6, 1, true);
    // Progress counts from 0, so the kits at 3 and 5 belong to the fourth and sixth of the seven
    // levels.
    for (int p = 0; p < 7; ++p) {
        SceneDirector::currentAdventuresLvlProgress = p;
        const Level& packed = SceneDirector::currentAdventuresLvlsList[static_cast<size_t>(p)];
        SceneDirector::Instance.Reset();
        SceneDirector& d = Load(packed.name, OneZombie());
        EXPECT_EQ(d.currentLevel.healthKitLastMob, p == 3 || p == 5 ? 1 : 0) << p;
        EXPECT_EQ(d.currentLevel.name, packed.name);
        // In adventures the coefficients come from the difficulty, here 3, through the Fibo
        // tables.
        EXPECT_FLOAT_EQ(d.currentLevel.healthCoeff, Fibo::GetFibo("adventuresHp", 3));
        EXPECT_FLOAT_EQ(d.currentLevel.dmgCoeff, Fibo::GetFibo("adventuresDmg", 3));
        EXPECT_FLOAT_EQ(d.currentLevel.starterDodge, 0);
    }
}

TEST_F(Director, CoefficientsCapTheKillSpeedAtOneAndAHalf) {
    PlayerStats::dps = 180;  // 180 / 1.25 / 48 = 3 in c1_11
    SceneDirector& d = Load("c1_11", OneZombie());
    EXPECT_FLOAT_EQ(d.currentMobKillSpeedCoeff, 3);
    // The speed of 3 is divided by the cap of 1.5, and the resulting 2 goes into the enemies'
    // health instead.
    EXPECT_FLOAT_EQ(d.prepend1ndOneShotKillHealthCoeff, 2);
    EXPECT_FLOAT_EQ(d.currentHealthSpeedCoeff, 200.f / 1.f / 200.f);
}

TEST_F(Director, TheFightStartsTwoSecondsAfterTheStartWhenNoOfferOpens) {
    PlayerStats::maxChapter = 120;  // old enough for the offer roll
    // Several seeds, so that the result does not hang on one outcome of the offer roll.
    for (int seed = 1; seed <= 4; ++seed) {
        eng::Random::Seed(static_cast<std::uint64_t>(seed));
        // Static state outlives a level, so it is set again for each round.
        SceneDirector::canShowPromo = true;
        SceneDirector::Instance.Reset();
        LevelLayout s;
        s.enemies = {{0, 0, 5}, {0, 0, 25}};
        s.zombies = true;
        Load("c1_16", s);
        // 1.9 s is just before the start of the fight, and the further 0.2 s go just past it.
        Run(1.9f);
        EXPECT_FALSE(director().isMonsterAgred);
        EXPECT_FALSE(hero().canShotStart);
        Run(0.2f);
        EXPECT_TRUE(director().isMonsterAgred) << seed;
        EXPECT_TRUE(hero().canShotStart);
        // Only the zombie within its agro radius noticed the hero at once.
        EXPECT_TRUE(enemy(0).zm->isAgroTriggered);
        // The general agro starts the fight but does not by itself trigger the zombie 25 units
        // away.
        EXPECT_FALSE(enemy(1).zm->isAgroTriggered);
    }
}

TEST_F(Director, PausingTwiceMakesOneBackdrop) {
    Load("c1_2", OneZombie());
    Run(0.05f);
    int made = 0;
    // The template's function runs once for each backdrop made, which gives the count.
    director().blackBg = eng::Template("Black", [&made](eng::GameObject&) { ++made; });
    director().PauseGame();
    director().PauseGame();
    EXPECT_EQ(made, 1);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
    const float before = eng::Time::time();
    Run(1);
    EXPECT_FLOAT_EQ(eng::Time::time(), before);  // nothing runs while paused
    director().UnPauseControls();
    // A single call undoes both pauses, so pauses are not counted.
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(Director, AdventuresTimerLosesTheSecondsOfAWonLevel) {
    SceneDirector::playMode = "adventures";
    SceneDirector::currentAdventuresLvlsList = LevelStats::GetRandomAdventuresLevelPack(6, 1, true);
    // The progress has to match the level loaded below, which is entry 1 of the pack.
    SceneDirector::currentAdventuresLvlProgress = 1;
    SceneDirector::currentAdventuresTimePlayed = 100;
    Load(SceneDirector::currentAdventuresLvlsList[1].name, OneZombie());
    auto* hud = engine.scene().Find("MenuCanvas")->GetComponent<DeadPopup>();
    EXPECT_TRUE(hud->adventuresTimerEnabled);
    Run(12.5f);
    // Killing the sole enemy wins the level, and that stops the timer.
    Kill(0);
    // Of the 12.5 s played, whole seconds are taken off: 100 - 12 = 88.
    EXPECT_EQ(SceneDirector::currentAdventuresTimePlayed, 100 - 12);
    EXPECT_FALSE(hud->adventuresTimerEnabled);
    director().InactivateAdventuresTimer();  // a second stop takes nothing more
    EXPECT_EQ(SceneDirector::currentAdventuresTimePlayed, 88);
}

TEST_F(Director, TheHeroHealthIsSavedEveryTenSeconds) {
    Load("c1_3", OneZombie());
    Run(0.1f);
    // The fraction shows that the saved value is cut and not rounded: 77.9 is stored as 77.
    hero().health = 77.9f;
    Run(10.f);
    // The default of -1 tells a value that was not saved from a saved one.
    EXPECT_EQ(PlayerPrefsSafe::GetInt("not_finished_campaign_hp", -1), 77);
}

}  // namespace
