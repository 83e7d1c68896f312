// The services on the console: the ads and analytics engine commands and the registered classes.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/console/Console.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsEvents.h"
#include "services/AppEventsManager.h"
#include "services/GameAdsManager.h"
#include "services/Notificator.h"
#include "services/ScriptedAdsProvider.h"
#include "services/ServicesConsole.h"

namespace {

// Runs console lines against live services and compares the printed text. SetUp() registers the
// commands and classes, adds the service objects and waits until analytics and both ads are
// loaded, so each test starts from the same known state. The commands act on the objects directly
// and no frames run between them, which keeps states such as "loading" stable from one line to the
// next.
class ServicesConsoleTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Services::SetAds(std::make_unique<ScriptedAdsProvider>());
        RegisterServicesConsole(console);
        auto& a = Add<AnalyticsController>("analytics");
        Add<AppEventsManager>("appEvents");
        Add<Notificator>("notificator");
        auto& m = Add<GameAdsManager>("ads");
        // ASSERT is possible here because SetUp() returns nothing; if it fails, the test body is
        // skipped and does not run against services that are not ready.
        ASSERT_TRUE(
            RunUntil([&] { return a.analyticsLoaded && m.CanShowRewarded() && m.CanShowInterstitial(); }));
    }
    std::string Run(const std::string& line) { return console.Execute(line).value_or("<none>"); }
    eng::Console console;
};

// The steps form one sequence, each starting from the state the last one left. After "ads finish"
// the rewarded ad reads "loading" because its replacement is requested at once. "ads close" is
// refused since no time has passed on the interstitial, while "ads close-early" gets round that
// delay.
TEST_F(ServicesConsoleTest, AdsCommandsDriveTheShownAd) {
    struct Step {
        const char* command;
        const char* expected;  // a prefix of the output
    } steps[] = {
        {"ads notready",
         R"({"provider":"scripted","interstitial":"loading","rewarded":"loading","showing":null,"held":true)"},
        {"GameAdsManager.CanShowRewarded", "false"},
        {"GameAdsManager.ShowRewarded", "false"},
        {"ads ready",
         R"({"provider":"scripted","interstitial":"loaded","rewarded":"loaded","showing":null,"held":false)"},
        {"GameAdsManager.ShowRewarded", "true"},
        {"ads",
         R"({"provider":"scripted","interstitial":"loaded","rewarded":"showing","showing":{"format":"rewarded")"},
        {"timescale", "0"},
        {"ads finish",
         R"({"provider":"scripted","interstitial":"loaded","rewarded":"loading","showing":null)"},
        {"timescale", "1"},
        {"ads finish", "error: no ad is being shown"},
        {"ads close-early", "error: no ad is being shown"},
        {"AdsStatic.ShowInterstitial", "null"},
        {"ads close", "error: the ad cannot be closed yet"},
        {"ads close-early", R"({"provider":"scripted","interstitial":"loading")"},
        {"ads fail",
         R"({"provider":"scripted","interstitial":"loading","rewarded":"loading","showing":null,"held":false,"failNextShow":true})"},
        {"ads sideways", "error: ads [ready|notready|fail|finish|close-early|close]"},
    };
    int earned = 0;
    eng::Subscription s(GameAdsManager::RewardedEarnedAction, [&](bool) { ++earned; });
    // Added by the test so the pause can be checked in between: 0 while the ad is shown, 1 once it
    // has finished.
    console.AddCommand("timescale",
                       [](const std::vector<std::string>&) { return eng::Json(eng::Time::timeScale()); });
    for (const auto& st : steps) {
        std::string out = Run(st.command);
        // Only the beginning is compared, which leaves out the details that follow. substr() stops
        // at the end of a shorter output, so that case is a mismatch and not an exception.
        EXPECT_EQ(out.substr(0, std::string(st.expected).size()), st.expected) << st.command << " -> " << out;
    }
    // Only the finished rewarded ad pays; the interstitial closed early adds nothing.
    EXPECT_EQ(earned, 1);
}

TEST_F(ServicesConsoleTest, AnalyticsLastPrintsTheMostRecentEvents) {
    AnalyticsEvents::AdsShow("battle_resurrect");
    AnalyticsEvents::ShopPurchase("mega_chest");
    // Of the records in the sink only the newest two are printed, the older one first.
    EXPECT_EQ(Run("analytics last 2"),
              R"([{"time":"3/14/2026 10:00:00 AM","event":"ads_show","params":{"place":"battle_resurrect"}},)"
              R"({"time":"3/14/2026 10:00:00 AM","event":"shop_purchase","params":{"type":"mega_chest"}}])");
    // Zero is a valid request with an empty result, a negative count is an error, and a missing
    // count prints the usage.
    EXPECT_EQ(Run("analytics last 0"), "[]");
    EXPECT_EQ(Run("analytics last -1").rfind("error:", 0), 0u);
    EXPECT_EQ(Run("analytics last"), "error: analytics [last N]");
    EXPECT_EQ(Run("AnalyticsController.analyticsLoaded"), "true");
}

TEST_F(ServicesConsoleTest, ClassesAreRegistered) {
    // The value is written to the field and read back below under its other spelling, which shows
    // that both reach the same number.
    EXPECT_EQ(Run("GameAdsManager.nextInterstitial = 12.5"), "12.5");
    EXPECT_EQ(Run("GameAdsManager.NextInterstitial"), "12.5");
    EXPECT_EQ(Run("GameAdsManager.rewardedAd"), R"("loaded")");
    EXPECT_EQ(Run("GameAdsManager.CheckWatchedCount"), "null");
    EXPECT_EQ(Run("AdsStatic.InitAdMediation true"), "null");
    EXPECT_EQ(Run("AdsStatic.CanShowInterstitial"), "true");
    EXPECT_EQ(Run("AppEventsManager.OnVisibilityChanged false"), "null");
    // Quotes keep a text with spaces as one argument. The result is the new identifier, 1 in a
    // fresh store.
    EXPECT_EQ(Run(R"(Notificator.CreateNotification "Craft is Ready!" "Pick it up" "3/14/2026 10:02:00 AM")"),
              "1");
    EXPECT_EQ(Run("Notificator.RemoveNotification 1"), "null");
    // An unreadable date is reported as an error and nothing is scheduled.
    EXPECT_EQ(Run(R"(Notificator.CreateNotification a b "tomorrow")").rfind("error: not a date", 0), 0u);
    EXPECT_EQ(Run("Notificator.ScheduleDailyNotifications"), "null");
}

}  // namespace
