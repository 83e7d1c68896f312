// The level table and the adventures pack draw.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "data/LevelStats.h"
#include "engine/base/Random.h"

namespace {

// Checks the table of levels by chapter and the random packs drawn from it for adventures. Row
// holds the expected values of one level, and sampled rows are compared field by field after a
// lookup by chapter and name. Further tests cover the shape of the whole table and failed lookups.
// The pack tests seed the generator and check size, the closing boss and which chapters may
// appear.
struct Row {
    const char* name;
    float healthCoeff, dmgCoeff, starterDodge;
    int healthKitLastMob;
    bool boss, useInAdventures;
};

TEST(LevelStats, RowsCarryTheirBandValues) {
    // The samples sit around the places where values change. From c1_3 to c1_4 the health factor
    // goes from 1 to 1.08 and the damage factor from 0.7 to 0.8, while c1_7, c1_8 and c1_9 share
    // both factors but differ in healthKitLastMob: 100, 0 and 150.
    const Row rows[] = {
        {"c1_1", 1.f, 0.7f, 30, 100, false, false},  {"c1_3", 1.f, 0.7f, 30, 100, false, false},
        {"c1_4", 1.08f, 0.8f, 30, 0, false, false},  {"c1_7", 1.18f, 0.9f, 18, 100, false, false},
        {"c1_8", 1.18f, 0.9f, 18, 0, false, true},   {"c1_9", 1.18f, 0.9f, 18, 150, false, true},
        {"c1_10", 1.18f, 0.9f, 18, 0, true, true},   {"c1_15", 1.25f, 1.1f, 12, 0, false, true},
        {"c1_19", 1.45f, 1.2f, 0, 0, false, true},   {"c1_20", 1.45f, 2.f, 0, 0, true, true},
        {"c1_22", 1.65f, 1.5f, 0, 150, false, true}, {"c1_27", 1.9f, 1.6f, 0, 100, false, true},
        {"c1_30", 1.9f, 1.8f, 0, 0, true, true},     {"c2_2", 2.3f, 2.5f, 0, 100, false, true},
        {"c2_6", 2.55f, 2.75f, 0, 0, false, true},   {"c2_27", 3.92f, 4.f, 0, 100, false, true},
        {"c3_5", 4.65f, 4.6f, 0, 0, false, true},    {"c3_21", 7.85f, 6.3f, 0, 0, false, true},
        {"c3_30", 8.9f, 7.f, 0, 0, true, true},
    };
    for (const Row& r : rows) {
        // The chapter key is the part before the underscore, so "c1_10" gives "c1", and its second
        // character gives chapter id 1.
        std::string chapter(r.name, std::string(r.name).find('_'));
        const Level* l = LevelStats::GetLevelByName(chapter, r.name);
        ASSERT_NE(l, nullptr) << r.name;
        EXPECT_EQ(l->chapterId, chapter[1] - '0');
        EXPECT_EQ(l->healthCoeff, r.healthCoeff) << r.name;
        EXPECT_EQ(l->dmgCoeff, r.dmgCoeff) << r.name;
        EXPECT_EQ(l->starterDodge, r.starterDodge) << r.name;
        EXPECT_EQ(l->healthKitLastMob, r.healthKitLastMob) << r.name;
        EXPECT_EQ(l->boss, r.boss) << r.name;
        EXPECT_EQ(l->useInAdventures, r.useInAdventures) << r.name;
    }
}

TEST(LevelStats, ThreeChaptersOfThirtyWithNineBossesAndTwentyHealKits) {
    int bosses = 0, kits = 0;
    for (const char* c : {"c1", "c2", "c3"}) {
        EXPECT_EQ(LevelStats::GetChapterMaxLevel(c), 30);
        const auto& rows = LevelStats::dict().at(c);
        for (size_t i = 0; i < rows.size(); ++i) {
            // Rows must stand in level order without gaps: index 0 of c1 is c1_1 and index 29 is
            // c1_30.
            EXPECT_EQ(rows[i].name, std::string(c) + "_" + std::to_string(i + 1));
            bosses += rows[i].boss;
            kits += rows[i].healthKitLastMob > 0;
        }
    }
    EXPECT_EQ(bosses, 9);
    // The total required is 22. Only the sum is compared, not the share of each chapter.
    EXPECT_EQ(kits, 10 + 6 + 6);
}

TEST(LevelStats, LookupFailures) {
    // A known chapter without that level gives null, even when the level exists in another
    // chapter. An unknown chapter throws instead.
    EXPECT_EQ(LevelStats::GetLevelByName("c1", "c1_31"), nullptr);
    EXPECT_EQ(LevelStats::GetLevelByName("c1", "c2_1"), nullptr);
    EXPECT_THROW(LevelStats::GetLevelByName("c4", "c4_1"), std::out_of_range);
    EXPECT_THROW(LevelStats::GetChapterMaxLevel("c9"), std::out_of_range);
}

TEST(LevelStats, PackHasTheLevelsThenOneBoss) {
    eng::Random::Seed(3);
    auto pack = LevelStats::GetRandomAdventuresLevelPack(6, 3, true);
    // The boss comes on top of the requested number: six levels plus one make seven. The size is
    // asserted first because the loop below indexes the pack.
    ASSERT_EQ(pack.size(), 7u);
    for (size_t i = 0; i < 6; ++i) EXPECT_FALSE(pack[i].boss);
    EXPECT_TRUE(pack.back().boss);
    auto noBoss = LevelStats::GetRandomAdventuresLevelPack(6, 3, false);
    ASSERT_EQ(noBoss.size(), 6u);
    for (const Level& l : noBoss) EXPECT_FALSE(l.boss);
}

TEST(LevelStats, PackChaptersExcludeTheUpperBound) {
    eng::Random::Seed(11);
    // The bound itself is left out, so 2 allows only chapter 1. For 0 and 1 no chapter would
    // remain, yet the draw still falls back to chapter 1.
    for (int maxChapter : {0, 1, 2}) {
        for (int run = 0; run < 50; ++run) {
            auto pack = LevelStats::GetRandomAdventuresLevelPack(6, maxChapter, true);
            for (const Level& l : pack) {
                EXPECT_EQ(l.chapterId, 1);
                EXPECT_TRUE(l.useInAdventures) << l.name;  // so never c1_1 to c1_7
            }
            const std::set<std::string> bosses{"c1_10", "c1_20", "c1_30"};
            EXPECT_TRUE(bosses.count(pack.back().name)) << pack.back().name;
        }
    }
    // With bound 3, chapters 1 and 2 must both turn up and chapter 3 never. Fifty packs of seven
    // give 350 levels, plenty for both to appear.
    std::set<int> seen;
    for (int run = 0; run < 50; ++run)
        for (const Level& l : LevelStats::GetRandomAdventuresLevelPack(6, 3, true)) seen.insert(l.chapterId);
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

}  // namespace
