// Formatting, conversions, the grade roll and the throw velocity.
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/Config.h"
#include "data/Helpers.h"
#include "engine/base/Random.h"

namespace {

// Checks the small helpers with tables of inputs and expected results: time and number formatting,
// rounding to tens, grade rolls, Base64, capitals and throw velocity. Most cases sit on either
// side of a limit, so moving a limit or changing a rounding rule fails a named input. The tests
// share no fixture; the one that draws random grades seeds the generator first.
TEST(Helpers, SecondsToTimeLeft) {
    const std::pair<int, const char*> cases[] = {{3600, "1h 0m"}, {3900, "1h 5m"},  {90000, "25h 0m"},
                                                 {59, "59s"},     {0, "0s"},        {60, "1m 0s"},
                                                 {127, "2m 7s"},  {3599, "59m 59s"}};
    for (auto [s, text] : cases) EXPECT_EQ(Helpers::SecondsToTimeLeft(s), text) << s;
}

TEST(Helpers, KFormatDigit) {
    // Shortening starts at 100000 and cuts instead of rounding: 2500999 gives 2500k, not 2501k.
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {99999, "99999"}, {100000, "100k"}, {123456, "123k"}, {2500999, "2500k"}};
    for (auto [d, text] : cases) EXPECT_EQ(Helpers::KFormatDigit(d), text) << d;
}

TEST(Helpers, Calculate10endValueRoundsHalvesToEven) {
    // The value is rounded in units of ten: 45 is 4.5 tens and goes to the even 4, giving 40,
    // while 55 is 5.5 tens and goes to 6, giving 60.
    const std::pair<float, int> cases[] = {{45, 40}, {55, 60}, {44, 40},     {65, 60},
                                           {46, 50}, {4, 0},   {123.4f, 120}};
    for (auto [v, r] : cases) EXPECT_EQ(Helpers::Calculate10endValue(v), r) << v;
}

TEST(Helpers, GradeThresholdsAreNotCumulative) {
    // Each limit is compared with the roll itself and belongs to the rarer grade: up to 0.1
    // purple, up to 0.3 blue, up to 1.6 green, then gray. Blue therefore covers only 0.2 of the
    // range, not 0.3.
    const std::pair<float, const char*> cases[] = {{0.001f, "purple"}, {0.1f, "purple"}, {0.11f, "blue"},
                                                   {0.3f, "blue"},     {0.31f, "green"}, {1.6f, "green"},
                                                   {1.61f, "gray"},    {100.f, "gray"}};
    for (auto [roll, grade] : cases) EXPECT_EQ(Helpers::GradeForRoll(roll, 1), grade) << roll;
    // With coeff 2 the limits become 0.2 for purple and 0.6 for blue, so 0.5 is blue; with coeff 1
    // it would be green.
    EXPECT_EQ(Helpers::GradeForRoll(0.5f, 2), "blue");  // coeff scales each threshold
}

TEST(Helpers, OrangeNeverRollsWithDefaultWeightsAndCoeffZeroIsAlwaysGray) {
    eng::Random::Seed(7);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(Helpers::GetDropGradeBasedOnCoeff(0), "gray");
        EXPECT_NE(Helpers::GetDropGradeBasedOnCoeff(50), "orange");
    }
}

TEST(Helpers, Base64RoundTripAndBadInput) {
    // The name holds a letter outside ASCII, so the round trip also covers bytes above 127.
    const std::string text = "{\"gold\":100,\"name\":\"Łukasz\"}";
    EXPECT_EQ(Helpers::Base64Encode("hi"), "aGk=");
    EXPECT_EQ(Helpers::Base64Decode(Helpers::Base64Encode(text)), text);
    EXPECT_THROW(Helpers::Base64Decode("not base64!"), std::invalid_argument);
}

TEST(Helpers, CapitalizeEachFirstChar) {
    EXPECT_EQ(Helpers::CapitalizeEachFirstChar("blue automat"), "Blue Automat");
    EXPECT_EQ(Helpers::CapitalizeEachFirstChar("  two\tspaced words"), "  Two\tSpaced Words");
    EXPECT_EQ(Helpers::CapitalizeEachFirstChar("-dash 9mm"), "-dash 9mm");
}

TEST(Helpers, VelocityLandsOnTargetAfterTheTime) {
    const eng::Vec3 origin{1, 0.5f, -2}, target{5, 2.5f, 1};
    const float t = 1.5f;
    eng::Vec3 v = Helpers::CalculateVelocity(target, origin, t);
    // Puts the velocity back into the motion formula, start + v * t + g * t * t / 2, so the test
    // does not repeat the helper's own calculation.
    eng::Vec3 landed = origin + v * t + Helpers::gravity * (0.5f * t * t);
    EXPECT_NEAR(landed.x, target.x, 1e-4);
    EXPECT_NEAR(landed.y, target.y, 1e-4);
    EXPECT_NEAR(landed.z, target.z, 1e-4);
}

}  // namespace
