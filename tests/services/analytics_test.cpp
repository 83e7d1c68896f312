// Analytics and social app events: the JSON-lines sink, readiness, the events dropped while not
// loaded, debug mode, and the catalogue's composed events.
#include <gtest/gtest.h>

#include <fstream>

#include "ServicesFixture.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsSink.h"
#include "services/AppEventsManager.h"
#include "services/RemoteConfig.h"
#include "services/SocialSdk.h"

namespace {

// Sends events through the catalogue and reads them back from the sink, either from its file or
// from its list of recent records. Start() installs the sink first, then adds the analytics and
// social objects and waits until loading has succeeded or failed. Both kinds of event land in the
// same sink and are told apart by the record's social flag. The captured log shows what leaves no
// record, such as failed start-up and push messages.
class AnalyticsTest : public ServicesFixture {
protected:
    /// Analytics and the social SDK started over a sink writing to path.
    AnalyticsController& Start(const std::string& path) {
        // Installed before the controller is added, so that the controller starts over this sink.
        // With a new sink per call, a looping test also begins each case without old records.
        Services::SetAnalytics(std::make_unique<AnalyticsSink>(path));
        auto& a = Add<AnalyticsController>("analytics");
        Add<AppEventsManager>("appEvents");
        // Failure ends the wait as well; otherwise the test with an unwritable path would sit out
        // the full 10 s and then fail here.
        EXPECT_TRUE(RunUntil([&] { return a.analyticsLoaded || log.Has(kUnavailable); }));
        return a;
    }
    /// Event names in the sink, of one kind, without the app activation.
    std::vector<std::string> Names(bool social) {
        // The social side logs an app activation at start. Leaving it out lets tests compare
        // against just the events they caused.
        std::vector<std::string> out;
        for (auto& r : Services::analytics().Last(AnalyticsSink::kRecentCapacity))
            if (r.social == social && r.event != SocialSdk::kEventActivatedApp) out.push_back(r.event);
        return out;
    }
    static constexpr const char* kUnavailable =
        "Could not resolve all analytics dependencies: UnavailableOther";
    // As a fixture member it exists before any service starts and goes after TearDown() has
    // dropped the engine and the services, which meets its rule about worker threads.
    LogCapture log;
};

TEST_F(AnalyticsTest, EventsAreJsonLinesWithTypedParameters) {
    std::string path = (dir / "analytics.jsonl").string();
    Start(path);
    AnalyticsEvents::CampaignStarted("1", "automat", 48.5f, 200, 100, 50);
    AnalyticsEvents::CampaignFirstClear("c1_1", 0);
    // The file is read while the sink is still in use, so each event has to be written out when it
    // is logged, not when the sink closes.
    std::ifstream in(path);
    std::vector<eng::Json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(eng::Json::parse(l));
    ASSERT_EQ(lines.size(), 4u);  // app activation, campaign_started, the milestone twice
    EXPECT_EQ(lines[0]["event"], SocialSdk::kEventActivatedApp);
    // The whole text is compared, so field order and number types matter: the float 200 is written
    // as 200.0 and the integer 100 as 100. The time comes from the fixture's fixed clock.
    EXPECT_EQ(
        lines[1].dump(),
        R"({"time":"3/14/2026 10:00:00 AM","event":"campaign_started","params":{"chapter":"1",)"
        R"("weapon_type":"automat","char_power":48.5,"char_hp":200.0,"char_crystals":100,"char_gold":50}})");
    // Analytics records leave the social key out altogether instead of writing false.
    EXPECT_FALSE(lines[2].contains("social"));
    EXPECT_EQ(lines[3]["social"], true);
    EXPECT_EQ(lines[3]["event"], "campaign_lvl_1_completed");
}

TEST_F(AnalyticsTest, AnUnwritableSinkLeavesAnalyticsUnloadedAndTheConfigurationAtItsDefaults) {
    // A plain file in the folder's place blocks the path for any user, whereas removed permissions
    // would not stop a test run as root.
    Write("blocker", "a file where the folder should be");
    // The source offers 2 for a setting whose default is 1, so a fetch that went ahead by mistake
    // would be visible at the end of the test.
    auto fetches = std::make_unique<RemoteConfig>(
        std::make_unique<FileRemoteConfigSource>(Write("remote_config.json", R"({"config_dmg_coeff": 2})")));
    Services::SetRemoteConfig(std::move(fetches));
    auto& a = Start((dir / "blocker" / "analytics.jsonl").string());
    EXPECT_TRUE(log.Has(kUnavailable));
    // Gives a late fetch or a late load half a second to appear before the checks.
    Run(0.5);
    EXPECT_FALSE(a.analyticsLoaded);
    EXPECT_EQ(a.app, nullptr);
    AnalyticsEvents::ShopPurchase(AnalyticsEvents::CoinsByCrystals(50));
    AnalyticsEvents::CampaignFirstClear("c1_5", 104);
    EXPECT_TRUE(Services::analytics().Last(10).empty()) << "social SDK uninitialised too";
    EXPECT_FALSE(log.Has("Fetching data..."));
    EXPECT_EQ(Config::configDmgCoeff, 1);
}

// Early events are lost, not queued: only the second one is found after loading. No
// AppEventsManager is added here, so no activation record disturbs the count of 1.
TEST_F(AnalyticsTest, EventsBeforeAnalyticsIsLoadedAreDropped) {
    Services::SetAnalytics(std::make_unique<AnalyticsSink>(""));
    auto& a = Add<AnalyticsController>("analytics");
    AnalyticsEvents::AdsShow("battle_resurrect");
    ASSERT_TRUE(RunUntil([&] { return a.analyticsLoaded; }));
    AnalyticsEvents::AdsShow("battle_double_gold");
    auto last = Services::analytics().Last(10);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].ToJson()["params"]["place"], "battle_double_gold");
}

TEST_F(AnalyticsTest, DebugModeCollectsNoAnalyticsButKeepsAppEvents) {
    Config::debugMode = true;
    auto& a = Start("");
    EXPECT_TRUE(a.analyticsLoaded);
    // Clearing level 3 is a milestone for both kinds, so the missing analytics record is due to
    // debug mode alone. Unlike the watched-ads milestones, the social event is still sent.
    AnalyticsEvents::CampaignFirstClear("c1_3", 102);
    EXPECT_TRUE(Names(false).empty());
    EXPECT_EQ(Names(true), std::vector<std::string>{"campaign_lvl_3_completed"});
}

// The number before is the progress held until now, as chapter * 100 + level. c1_5 after 104 is a
// first clear and is logged; after 105 it is a repeat and sends nothing. Names count levels across
// chapters of 30, so c2_30 becomes 30 + 30 = level 60. c1_2 is a first clear too, but not a
// milestone.
TEST_F(AnalyticsTest, FirstClearMilestones) {
    using V = std::vector<std::string>;
    const std::string tutorial = SocialSdk::kEventCompletedTutorial, level = SocialSdk::kEventAchievedLevel,
                      achievement = SocialSdk::kEventUnlockedAchievement;
    struct Case {
        const char* level;
        int before;
        V analytics, social;
        // Null where no level event is expected.
        const char* socialLevel;
    } cases[] = {
        {"c1_1", 0, {"campaign_lvl_1_completed"}, {"campaign_lvl_1_completed"}, nullptr},
        {"c1_5",
         104,
         {"campaign_lvl_5_completed", "lvl_5_reached"},
         {"campaign_lvl_5_completed", tutorial, level},
         "5"},
        {"c1_5", 105, {}, {}, nullptr},
        {"c1_10",
         109,
         {"campaign_lvl_10_completed", "lvl_10_reached"},
         {"campaign_lvl_10_completed", achievement, level},
         "10"},
        {"c2_30",
         229,
         {"campaign_lvl_60_completed", "lvl_60_reached"},
         {"campaign_lvl_60_completed", level},
         "60"},
        {"c3_30", 330, {}, {}, nullptr},
        {"c1_2", 0, {}, {}, nullptr},
    };
    for (const auto& c : cases) {
        engine = std::make_unique<eng::Engine>();
        Start("");
        AnalyticsEvents::CampaignFirstClear(c.level, c.before);
        EXPECT_EQ(Names(false), c.analytics) << c.level << " after " << c.before;
        EXPECT_EQ(Names(true), c.social) << c.level << " after " << c.before;
        if (c.socialLevel) {
            // The level event is sent last, so the newest record is the one to check. Its
            // parameter is the campaign-wide number as a string, 60 for c2_30.
            EXPECT_EQ(Services::analytics().Last(1)[0].ToJson()["params"][SocialSdk::kParameterLevel],
                      c.socialLevel);
        }
    }
}

TEST_F(AnalyticsTest, ComposedNamesAndParameters) {
    Start("");
    AnalyticsEvents::ShopPurchase(AnalyticsEvents::CoinsByCrystals(50));
    AnalyticsEvents::AdsShow(AnalyticsEvents::StartLevelPlace("campaign", "7"));
    AnalyticsEvents::LevelEnd("15", "campaign", 105, 1.25f, 0.8f);
    AnalyticsEvents::FinishGame(105, "campaign", false, 120, 2, 1);
    // Last(4) returns the records oldest first, so r[0] to r[3] follow the order of the calls
    // above.
    auto r = Services::analytics().Last(4);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].ToJson()["params"].dump(), R"({"type":"coins_by_50crystals"})");
    EXPECT_EQ(r[1].ToJson()["params"].dump(), R"({"place":"start_level_campaign_7"})");
    // LevelEnd sends its numbers as strings, 1.25 as "1.25", while FinishGame below keeps the
    // amounts received as numbers and turns false into "no".
    EXPECT_EQ(
        r[2].ToJson()["params"].dump(),
        R"({"level_name":"15","play_mode":"campaign","lvl_id":"105","power_coeff":"1.25","health_coeff":"0.8"})");
    EXPECT_EQ(r[3].ToJson()["params"].dump(),
              R"({"finished_lvl_num":"105","play_mode":"campaign","mode_finished":"no","gold_received":120,)"
              R"("parts_received":2,"items_received":1})");
}

TEST_F(AnalyticsTest, PushMessagesAreLoggedButTokensAreNot) {
    Start("");
    Services::analytics().TokenReceived.Raise("secret-token-123");
    Services::analytics().MessageReceived.Raise("news-sender");
    EXPECT_TRUE(log.Has("Received a new message from: news-sender"));
    // Searches every captured line for the token, since it could slip out inside a longer message.
    for (const auto& l : log.Lines()) EXPECT_EQ(l.find("secret-token-123"), std::string::npos) << l;
}

}  // namespace
