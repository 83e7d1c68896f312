// The services settings file: overrides, values of the wrong type, ranges.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "services/ServicesSettings.h"

namespace {

using SettingsTest = ServicesFixture;

// Writes small JSON texts to services.json, loads them through ServicesSettings::Load and compares
// single fields with literals or with a default-constructed ServicesSettings. A refused value
// costs only its own field, while a text that can't be used as a whole leaves the checked fields
// at their defaults.
TEST_F(SettingsTest, AFileOverridesTheDefaultsItNames) {
    auto s = ServicesSettings::Load(Write("services.json", R"({"rewardedCountdown": 8, "fillRate": 0.5,
        "remoteConfigUrl": "https://example.org/rc.json", "desktopNotifications": false,
        "testDeviceId": 42, "loadTime": "soon"})"));
    EXPECT_EQ(s.rewardedCountdown, 8);
    EXPECT_EQ(s.fillRate, 0.5f);
    EXPECT_EQ(s.remoteConfigUrl, "https://example.org/rc.json");
    EXPECT_FALSE(s.desktopNotifications);
    ServicesSettings d;
    EXPECT_EQ(s.testDeviceId, d.testDeviceId) << "wrong type: ignored";
    EXPECT_EQ(s.loadTime, d.loadTime);
    EXPECT_EQ(s.interstitialCloseAfter, 2);
}

TEST_F(SettingsTest, MissingOrMalformedFilesGiveTheDefaultsAndValuesOutOfRangeAreRefused) {
    ServicesSettings d;
    // The second text is valid JSON but an array, so parsing without an error isn't enough to be
    // accepted.
    for (const char* text : {"not json", "[1]"}) {
        auto s = ServicesSettings::Load(Write("services.json", text));
        EXPECT_EQ(s.fillRate, d.fillRate) << text;
        EXPECT_EQ(s.rewardedUnit, d.rewardedUnit) << text;
    }
    EXPECT_EQ(ServicesSettings::Load((dir / "none.json").string()).rewardedCountdown, 5);
    LogCapture log;
    auto s = ServicesSettings::Load(
        Write("services.json", R"({"fillRate": 3, "loadTime": -1, "rewardedCountdown": 0})"));
    EXPECT_EQ(s.fillRate, d.fillRate);
    EXPECT_EQ(s.loadTime, d.loadTime);
    // Zero differs from the default of 5, so it was taken from the file.
    EXPECT_EQ(s.rewardedCountdown, 0);
    EXPECT_TRUE(log.Has((dir / "services.json").string() +
                        ": setting \"fillRate\" ignored: must be between 0 and 1"));
}

}  // namespace
