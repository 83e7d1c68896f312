// The spawner's drop-in and the wave director: when spawning may happen, how waves are counted, and
// when a spawned zombie joins the fight.
#include <map>

#include "LevelFixture.h"
#include "battle/LevelEnvBase.h"
#include "battle/MobsSpawnDirectorAssistant.h"
#include "battle/Spawner.h"
#include "content/EnemyTemplates.h"

namespace {

eng::Json WaveLevel(float firstWaveDelay) {
    eng::Json doc = TestLevel(eng::Json::array({Walker(0, 26), Walker(3, 26)}));
    doc["waves"] = {{"doors", {{-9, 20}, {9, 20}}},
                    {"minEnemiesPerWave", 2},
                    {"maxEnemiesPerWave", 4},
                    {"timeBetweenWaves", 10},
                    {"firstWaveDelay", firstWaveDelay},
                    {"timeBetweenEmenyInWave", 1.1},
                    {"enemiesToSpawn", {"walker", "runner", "shield"}}};
    return doc;
}

int Portals(eng::Scene& s) {
    int n = 0;
    for (eng::GameObject* go : s.RootObjects()) n += go->name == "Portal";
    return n;
}

}  // namespace

TEST_F(LevelFixture, NoSpawnBeforeTheGeneralAgroAndNoneAfterTheLevelIsWon) {
    Enter(WaveLevel(0.5f));
    auto* waves = scene().FindObjectOfType<MobsSpawnDirectorAssistant>();
    ASSERT_NE(waves, nullptr);
    Run(1.5);  // past the first-wave delay, before the fight begins (2 s)
    EXPECT_FALSE(director().isMonsterAgred);
    EXPECT_EQ(director().spawner->spawnsInFlight(), 0);
    EXPECT_EQ(Portals(scene()), 0);
    Run(0.7);
    ASSERT_TRUE(director().isMonsterAgred);
    EXPECT_EQ(director().spawner->spawnsInFlight(), 1);
    EXPECT_EQ(Portals(scene()), 1);

    director().levelFinished = true;
    // The registry never shrinks: after the spawn under way has landed it holds every zombie ever made.
    const size_t expected = director().enemiesList->size() + director().spawner->spawnsInFlight();
    Run(15);  // more than a wave's time
    EXPECT_EQ(director().spawner->spawnsInFlight(), 0);
    EXPECT_EQ(Portals(scene()), 0);
    EXPECT_EQ(director().enemiesList->size(), expected);
}

// With waves of 2 to 4 the count 1 is below every draw, and the fourth spawn is above every draw.
TEST_F(LevelFixture, AWavesFirstSpawnIsNeverItsLastAndTheFourthAlwaysEndsIt) {
    Enter(WaveLevel(100));
    auto* waves = scene().FindObjectOfType<MobsSpawnDirectorAssistant>();
    waves->spawnFromStart = false;  // driven by hand below
    std::map<int, int> waveLengths;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        eng::Random::Seed(seed);
        int length = 0;
        for (int spawn = 1; spawn <= 5; ++spawn) {
            waves->SpawnNext();
            ++length;
            if (waves->currentMovInWave == 0) break;
            ASSERT_EQ(waves->currentMovInWave, length);
            ASSERT_LT(length, 4) << "seed " << seed;
        }
        ASSERT_EQ(waves->currentMovInWave, 0) << "seed " << seed;
        ++waveLengths[length];
    }
    EXPECT_EQ(waveLengths.count(1), 0u);
    EXPECT_GT(waveLengths[2] + waveLengths[3], 0);
    for (auto& [len, n] : waveLengths) EXPECT_TRUE(len >= 2 && len <= 4) << len;
}

TEST_F(LevelFixture, SpawnedZombieJoinsOnlyWhenItLands) {
    Enter(TestLevel(eng::Json::array({Walker(0, 26)})));
    Run(2.1);  // the fight is on
    ASSERT_TRUE(director().isMonsterAgred);
    const size_t registered = director().enemiesList->size();
    director().spawner->Spawn(EnemyTemplates::ForKind("runner"), {5, 0, 20});
    Run(0.5);
    EXPECT_EQ(Portals(scene()), 1);
    EXPECT_EQ(scene().FindObjectsOfType<ZombieMeele>().size(), 1u);  // only the portal so far

    Run(0.6);  // 1.1 s: the zombie rises, inactive and not counted
    auto zombies = scene().FindObjectsOfType<ZombieMeele>();
    ASSERT_EQ(zombies.size(), 2u);
    ZombieMeele& spawned = *zombies[1];
    EXPECT_FALSE(spawned.isActive);
    EXPECT_TRUE(spawned.isSpawned);
    EXPECT_LT(spawned.transform().position().y, 2.f);
    EXPECT_EQ(director().enemiesList->size(), registered);

    Run(1.4);  // 2.5 s: landed
    EXPECT_TRUE(spawned.isActive);
    EXPECT_TRUE(spawned.isAgroTriggered);
    EXPECT_TRUE(spawned.isKnocking);  // knocked back once on landing
    EXPECT_NEAR(spawned.transform().position().y, 0, 0.05);
    EXPECT_EQ(director().enemiesList->size(), registered + 1);
    EXPECT_EQ(director().spawner->spawnsInFlight(), 0);
    EXPECT_EQ(Portals(scene()), 0);
}
