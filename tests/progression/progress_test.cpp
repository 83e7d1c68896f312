// Progress encoding, item-level ranges and the gold coefficient.
#include <cmath>
#include <stdexcept>

#include "PlayerFixture.h"

namespace {

using P = PlayerStats;
using Progress = PlayerFixture;

// A name becomes chapter * 100 + level, so c2_15 is 215. Level 30 rolls over to the start of the
// next chapter: c1_30 is 200, not 130.
TEST(ProgressEncoding, LevelNames) {
    const std::pair<const char*, int> cases[] = {{"c1_1", 101},  {"c1_9", 109},  {"c1_29", 129},
                                                 {"c1_30", 200}, {"c2_15", 215}, {"c3_30", 400},
                                                 {"c2_1", 201},  {"c3_10", 310}};
    for (auto [name, v] : cases) EXPECT_EQ(P::CalculateChapterInt(name), v) << name;
    // The last name has the right shape but is refused too, so the form alone is not enough.
    for (const char* bad : {"c1", "cx_5", "c1_", "c1_5a", "c999_10"})
        EXPECT_THROW(P::CalculateChapterInt(bad), std::invalid_argument) << bad;
}

// Each row holds the progress, then the lowest and highest item level. The range stops at 1 from
// below and moves up six levels per chapter: 129 gives 4 to 6, and 229 gives 10 to 12.
TEST(ProgressEncoding, ItemLevelRanges) {
    const std::tuple<int, int, int> cases[] = {
        {0, 1, 1},   {100, 1, 1}, {101, 1, 1},   {106, 1, 2},   {110, 1, 2},   {111, 1, 3},   {129, 4, 6},
        {200, 5, 7}, {201, 5, 7}, {229, 10, 12}, {300, 11, 13}, {301, 11, 13}, {330, 16, 18}, {400, 17, 19}};
    for (auto [p, min, max] : cases)
        EXPECT_EQ(P::CalculateMinMaxItemLvlBasedOnProgress(p), (ItemLvlRange{min, max})) << p;
    // Values below 100 get the same range as the start of chapter 1.
    EXPECT_EQ(P::GetMinMaxItemLvlBasedLvlInteger(50), P::CalculateMinMaxItemLvlBasedOnProgress(100));
    EXPECT_EQ(P::GetMinMaxItemLvlBasedLvlInteger(229), (ItemLvlRange{10, 12}));
}

TEST_F(Progress, NewPlayer) {
    EXPECT_EQ(P::GetMaxChapter(), 100);
    EXPECT_EQ(P::GetMaxChapterNumber(), 1);
    EXPECT_EQ(P::CountAvailableAccessorySlots(), 1);
    EXPECT_EQ(P::GetMinMaxItemLvlBasedOnProgress(), (ItemLvlRange{1, 1}));
    EXPECT_EQ(P::GetProgressGoldCoeff(), 1.f);
    EXPECT_EQ(P::GetGoldBasedOnLvlCoeff(), 50);
}

TEST_F(Progress, SetMaxChapterNeverLowersButResetDoes) {
    P::SetMaxChapter("c1_5");
    // 103 is below the stored 105, so this call changes nothing.
    P::SetMaxChapter("c1_3");
    EXPECT_EQ(P::maxChapter, 105);
    P::SetMaxChapter("c1_30");
    EXPECT_EQ(P::maxChapter, 200);
    EXPECT_EQ(P::GetMaxChapterNumber(), 2);
    P::ResetMaxChapter("c1_2");
    EXPECT_EQ(P::maxChapter, 102);
}

// Progress 229 has a top item level of 12, which gives 1.12 to the power 12 - 1, about 3.4786. The
// gold is 50 times that, 173.93, cut down to 173.
TEST_F(Progress, GoldScalesWithTheTopOfTheItemRange) {
    P::ResetMaxChapter("c2_29");
    EXPECT_NEAR(P::GetProgressGoldCoeff(), std::pow(1.12, 11), 1e-4);
    EXPECT_NEAR(P::GetProgressGoldCoeff(), 3.48, 0.005);
    EXPECT_EQ(P::GetGoldBasedOnLvlCoeff(), 173);
}

}  // namespace
