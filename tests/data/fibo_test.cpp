// Growth series, the skill curve and the two roundings behind every price and stat.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "data/Fibo.h"
#include "data/Rounding.h"

namespace {

struct FiboCase {
    const char* series;
    int level;
    float expected;
};

TEST(Fibo, SeedsAndGrowth) {
    const FiboCase cases[] = {
        {"skillsCosts", 1, 100.f},
        {"skillsCosts", 4, 750.f},
        {"skillsCosts", 5, 937.5f},
        {"skillsCosts", 6, 1171.875f},
        {"receivingGoldBasedOnProgressLvl", 1, 1.f},
        {"receivingGoldBasedOnProgressLvl", 2, 1.12f},
        {"receivingGoldBasedOnProgressLvl", 3, 1.2544f},
        {"itemPower", 18, 6.f},
        {"itemPower", 19, 6.6f},
        {"itemPower", 20, 7.26f},
        {"itemHealth", 19, 7.26f},
        {"craftGold", 2, 112.f},
        {"adventuresHp", 1, 2.55f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Fibo::GetFibo(c.series, c.level), c.expected) << c.series << " " << c.level;
}

TEST(Fibo, GrowsInSinglePrecisionOneStepAtATime) {
    // Each value is last + last * g in float, so level 12 of the gold series is 1.12f applied 11 times.
    float v = 1.f;
    for (int level = 2; level <= 12; ++level) v = v + v * 0.12f;
    EXPECT_EQ(Fibo::GetFibo("receivingGoldBasedOnProgressLvl", 12), v);
    EXPECT_NEAR(v, std::pow(1.12, 11), 1e-4);
}

TEST(Fibo, CachesOnlyAsFarAsAsked) {
    Fibo::GetFibo("adventuresDmg", 9);
    EXPECT_EQ(Fibo::fiboDict.at("adventuresDmg").size(), 9u);
    Fibo::GetFibo("adventuresDmg", 3);
    EXPECT_EQ(Fibo::fiboDict.at("adventuresDmg").size(), 9u);
}

TEST(Fibo, RejectsLevelsBelowOneAndUnknownSeries) {
    EXPECT_THROW(Fibo::GetFibo("skillsCosts", 0), std::out_of_range);
    EXPECT_THROW(Fibo::GetFibo("nope", 1), std::out_of_range);
}

struct CurveCase {
    int lvl;
    float k;
    float total, next;
};

TEST(Fibo, SkillPlateCurve) {
    const CurveCase cases[] = {
        {0, 1, 0.f, 0.5f},
        {1, 1, 0.5f, 0.5f},
        {5, 1, 2.5f, 0.3f},
        {6, 1, 2.8f, 0.3f},
        {10, 1, 4.f, 0.2f},
        {11, 1, 4.2f, 0.2f},
        {15, 1, 5.f, 0.1f},
        {16, 1, 5.1f, 0.1f},
        {30, 1, 6.5f, 0.1f},
        {15, 1.5f, 7.5f, 0.15f},
        // 0.125 is a half at the second decimal and goes to the even neighbour; 0.375 likewise goes up.
        {1, 0.25f, 0.12f, 0.12f},
        {3, 0.25f, 0.38f, 0.12f},
        // 0.5 * 0.35f is 0.17499999..: no half, so it goes down.
        {1, 0.35f, 0.17f, 0.17f},
    };
    for (const auto& c : cases) {
        auto v = Fibo::GetSkillPlateAddonalValue(c.lvl, c.k);
        EXPECT_FLOAT_EQ(v[0], c.total) << c.lvl << " x " << c.k;
        EXPECT_FLOAT_EQ(v[1], c.next) << c.lvl << " x " << c.k;
    }
}

struct RoundCase {
    float in;
    int digits;
    float halfEven, awayFromZero;
};

TEST(Rounding, HalvesToEvenAndDecimalHalvesAwayFromZero) {
    const RoundCase cases[] = {
        {2.25f, 1, 2.2f, 2.3f},  // an exact binary half
        {-2.25f, 1, -2.2f, -2.3f},
        {2.35f, 1, 2.3f, 2.4f},  // 2.34999990..
        // 0.35f is 0.34999999..: as a double it rounds down, as a 7-digit decimal it is a half.
        {0.35f, 1, 0.3f, 0.4f},
        {1.05f, 1, 1.0f, 1.1f},
        {12345.65f, 1, 12345.7f, 12345.7f},
        {0.125f, 2, 0.12f, 0.13f},
        {7.f, 1, 7.f, 7.f},
        {0.04f, 1, 0.f, 0.f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Rounding::HalfEven(c.in, c.digits), c.halfEven) << c.in;
        EXPECT_FLOAT_EQ(Rounding::DecimalAwayFromZero(c.in, c.digits), c.awayFromZero) << c.in;
    }
}

TEST(Rounding, LargeValuesKeepTheirSevenDigits) {
    EXPECT_EQ(Rounding::DecimalAwayFromZero(123456789.f, 1), 123456800.f);
    EXPECT_EQ(Rounding::DecimalAwayFromZero(0.f, 1), 0.f);
}

}  // namespace
