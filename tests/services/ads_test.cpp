// Advertising: the house-ad card's rules, loading and fill, and GameAdsManager's pacing, rewards and
// watched-count milestones.
#include <gtest/gtest.h>

#include <algorithm>

#include "ServicesFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AdsStatic.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsSink.h"
#include "services/AppEventsManager.h"
#include "services/GameAdsManager.h"
#include "services/HouseAdsProvider.h"
#include "services/Notificator.h"
#include "services/ScriptedAdsProvider.h"
#include "services/ServiceObjects.h"

namespace {

// ---- the provider on its own ----

struct Recorder {
    // The counters hold one tally per ad event. Watch() subscribes lambdas that capture this, so a
    // Recorder has to stay where it is while a watched ad can still raise events. Assigning a
    // fresh value in place is fine: it zeroes the counts and leaves the address alone.
    int loaded = 0, failedToLoad = 0, opening = 0, failedToShow = 0, earned = 0, closed = 0;
    void Watch(Ad& ad) {
        ad.OnAdLoaded.Subscribe([this] { ++loaded; });
        ad.OnAdFailedToLoad.Subscribe([this](const std::string&) { ++failedToLoad; });
        ad.OnAdOpening.Subscribe([this] { ++opening; });
        ad.OnAdFailedToShow.Subscribe([this](const std::string&) { ++failedToShow; });
        ad.OnUserEarnedReward.Subscribe([this](const AdReward&) { ++earned; });
        ad.OnAdClosed.Subscribe([this] { ++closed; });
    }
};

// A fill of 1 makes each load succeed and a fill of 0 makes it fail, so tests using these values
// do not depend on chance.
ServicesSettings HouseSettings(float fill) {
    ServicesSettings s;
    s.fillRate = fill;
    s.loadTime = 1.5f;
    return s;
}

// A load without fill takes as long as one that succeeds. With a load time of 1.5 s, both ads are
// still Loading at 1.4 s, and at 1.4 + 0.2 = 1.6 s exactly one of the two outcome events has been
// raised.
TEST(HouseAdsProvider, LoadTakesTheLoadTimeAndFailsWithoutFill) {
    for (float fill : {1.0f, 0.0f}) {
        HouseAdsProvider p(HouseSettings(fill), {{"New heroes", "Meet them in the shop"}});
        auto ad = p.CreateAd(AdFormat::Interstitial, "unit");
        Recorder r;
        r.Watch(*ad);
        ad->LoadAd({});
        p.Tick(1.4f);
        EXPECT_EQ(ad->state(), Ad::State::Loading) << fill;
        p.Tick(0.2f);
        EXPECT_EQ(r.loaded, fill > 0 ? 1 : 0);
        EXPECT_EQ(r.failedToLoad, fill > 0 ? 0 : 1);
        EXPECT_EQ(ad->IsLoaded(), fill > 0);
    }
}

// Drives a provider directly, without an engine. Time passes only through p.Tick(), so tests can
// stop just before or exactly on a limit.
class CardTest : public ::testing::Test {
protected:
    // The time scale is global and a shown card sets it to 0. A test that fails with its card
    // open, or sets a scale of its own, would otherwise slow or freeze the tests after it.
    void TearDown() override { eng::Time::setTimeScale(1); }
    // The recorder is attached before LoadAd(), so it sees the load events as well. ForceReady()
    // then completes the load at once, without ticking through the 1.5 s load time.
    std::shared_ptr<Ad> Loaded(AdFormat f) {
        auto ad = p.CreateAd(f, "unit");
        r.Watch(*ad);
        ad->LoadAd({{"3F1A9C2E7B4D4E8A9F0C6B1D2E3A4F5B"}});
        p.ForceReady();
        return ad;
    }
    HouseAdsProvider p{HouseSettings(1), {{"Chapter 2", "The docks are overrun"}}};
    Recorder r;
};

// The reward is decided at closing time and the limit is inclusive: 4.9 s earns nothing, 5.0 s
// earns one. The card may be closed at any point, so leaving early costs the reward but still
// raises the closed event.
TEST_F(CardTest, RewardOnlyWhenClosedAfterTheCountdown) {
    struct Case {
        float watched;
        int earned;
    } cases[] = {{0.5f, 0}, {4.9f, 0}, {5.0f, 1}, {9.0f, 1}};
    for (auto c : cases) {
        // Zeroes the counts for this case. Without it, closed would reach 2 in the second case and
        // the check for exactly 1 would fail.
        r = {};
        auto ad = Loaded(AdFormat::Rewarded);
        ad->Show();
        ASSERT_NE(p.card(), nullptr);
        EXPECT_EQ(p.card()->title, "Chapter 2");
        EXPECT_TRUE(p.card()->testAd);
        p.Tick(c.watched);
        EXPECT_TRUE(p.CloseCard()) << "a rewarded card can always be closed";
        EXPECT_EQ(r.earned, c.earned) << c.watched;
        EXPECT_EQ(r.closed, 1);
        EXPECT_EQ(p.card(), nullptr);
    }
}

// An interstitial can be closed from 2 s on. At 1.9 s CloseCard() returns false, raises no closed
// event and leaves the card up; the further 0.1 s reaches the limit and the same call succeeds. No
// reward is involved.
TEST_F(CardTest, InterstitialClosesOnlyAfterItsDelay) {
    auto ad = Loaded(AdFormat::Interstitial);
    ad->Show();
    p.Tick(1.9f);
    // The remaining time is rounded up: 2 - 1.9 = 0.1 s reads as 1, so the card does not show 0
    // while closing is still refused.
    EXPECT_EQ(p.card()->secondsLeft(), 1);
    EXPECT_FALSE(p.CloseCard());
    EXPECT_EQ(r.closed, 0);
    p.Tick(0.1f);
    EXPECT_TRUE(p.CloseCard());
    EXPECT_EQ(r.closed, 1);
    EXPECT_EQ(r.earned, 0);
}

TEST_F(CardTest, GameIsPausedWhileShownAndResumesAtItsOwnScale) {
    // A scale other than 1 is used on purpose: it shows that closing restores the value found when
    // the card opened, not just normal speed.
    eng::Time::setTimeScale(0.5f);
    auto ad = Loaded(AdFormat::Rewarded);
    ad->Show();
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_TRUE(p.CloseShownEarly());
    EXPECT_EQ(eng::Time::timeScale(), 0.5f);
    EXPECT_EQ(r.earned, 0);
}

// FailNextShow() affects a single show, since the second ad below opens normally. A failed show
// must leave neither a card nor a paused game behind, because there would be nothing to close to
// resume it.
TEST_F(CardTest, ScriptedFailuresAndHeldLoads) {
    auto ad = Loaded(AdFormat::Rewarded);
    p.FailNextShow();
    ad->Show();
    EXPECT_EQ(r.failedToShow, 1);
    EXPECT_EQ(p.card(), nullptr);
    EXPECT_EQ(eng::Time::timeScale(), 1);

    auto next = Loaded(AdFormat::Rewarded);
    // This takes readiness away even from an ad that had already loaded, and holds it until
    // ForceReady() is called.
    p.ForceNotReady();
    EXPECT_FALSE(next->IsLoaded());
    // 60 s is far beyond the 1.5 s load time, so only the hold can explain the ad still not being
    // loaded.
    p.Tick(60);
    EXPECT_FALSE(next->IsLoaded()) << "held loads never finish on their own";
    p.ForceReady();
    EXPECT_TRUE(next->IsLoaded());
    next->Show();
    EXPECT_TRUE(p.FinishShown());
    // The total is 1 because the failed show above earned nothing and FinishShown() counts as
    // watching to the end.
    EXPECT_EQ(r.earned, 1);
}

// Here LoadAd() was never called. Show() reports that through the failure event and does not raise
// the opening event first.
TEST_F(CardTest, ShowingAnAdThatIsNotLoadedFails) {
    auto ad = p.CreateAd(AdFormat::Rewarded, "unit");
    r.Watch(*ad);
    ad->Show();
    EXPECT_EQ(r.failedToShow, 1);
    EXPECT_EQ(r.opening, 0);
}

// ---- GameAdsManager ----

class AdsManagerTest : public ServicesFixture {
protected:
    void SetUp() override {
        // The base fixture resets the services, so it has to run before the scripted provider is
        // installed.
        ServicesFixture::SetUp();
        Services::SetAds(std::make_unique<ScriptedAdsProvider>());
    }
    /// The manager with analytics and the social SDK started and both ads loaded.
    GameAdsManager& Start() {
        auto& analytics = Add<AnalyticsController>("analytics");
        Add<AppEventsManager>("appEvents");
        auto& m = Add<GameAdsManager>("ads");
        // Events sent before analytics is loaded are dropped, so tests that count events need this
        // wait. EXPECT is used since the ASSERT macros return without a value and cannot be used
        // in a function that returns a reference.
        EXPECT_TRUE(RunUntil([&] { return analytics.analyticsLoaded; }));
        EXPECT_TRUE(RunUntil([&] { return m.CanShowRewarded() && m.CanShowInterstitial(); }));
        // The manager belongs to the current engine's scene, so the reference is dead once a test
        // replaces the engine.
        return m;
    }
    AdsProvider& provider() { return Services::ads(); }
    std::vector<std::string> Events(bool social) {
        std::vector<std::string> out;
        // rfind with a start position of 0 can match only at the beginning, which makes it a
        // prefix test. It leaves out unrelated events such as the app activation.
        for (auto& r : Services::analytics().Last(AnalyticsSink::kRecentCapacity))
            if (r.social == social && r.event.rfind("watched-", 0) == 0) out.push_back(r.event);
        return out;
    }
};

// A rewarded ad sets the next interstitial time to now + 30 s, an interstitial to now + 60 s, and
// the latest ad wins even when that moves the time forward: an interstitial at 100 gives 160, then
// a rewarded ad at 110 gives 140. The last case shows an interstitial at 110 while the limit
// stands at 130, so ShowInterstitial() does not enforce the limit itself.
TEST_F(AdsManagerTest, InterstitialPacing) {
    struct Step {
        float at;
        bool rewarded;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        float expected;
    } cases[] = {
        {"rewarded at 100", {{100, true}}, 130},
        {"interstitial at 100", {{100, false}}, 160},
        {"rewarded sooner than the interstitial's limit", {{100, false}, {110, true}}, 140},
        {"interstitial after a rewarded", {{100, true}, {110, false}}, 170},
    };
    for (const auto& c : cases) {
        // Each case needs game time to begin again, as 100 s would already have passed after the
        // previous one.
        engine = std::make_unique<eng::Engine>();
        auto& m = Start();
        for (const Step& s : c.steps) {
            // Run() takes a duration, so the time already spent loading is subtracted. The step
            // must land exactly on its mark because the expected limits are compared exactly.
            Run(s.at - eng::Time::time(), 0.25f);
            ASSERT_EQ(eng::Time::time(), s.at);
            if (s.rewarded)
                EXPECT_TRUE(m.ShowRewarded());
            else
                m.ShowInterstitial();
            EXPECT_TRUE(provider().FinishShown());
            // Waiting for the replacement ads also uses game time, and it has to finish within the
            // 10 s between two steps.
            ASSERT_TRUE(RunUntil([&] { return m.CanShowRewarded() && m.CanShowInterstitial(); }));
        }
        EXPECT_EQ(m.nextInterstitial, c.expected) << c.name;
    }
}

// The shown ad is counted first and the new totals are then compared for equality. From 19
// rewarded the count becomes 20 and is logged; from 20 it becomes 21 and is not. With 150 and 199,
// one rewarded ad reaches 200 rewarded and 350 in total, so two events are sent.
TEST_F(AdsManagerTest, WatchedMilestonesAreLoggedOnTheExactCount) {
    struct Case {
        int interstitials, rewarded;
        bool showRewarded;
        std::vector<std::string> expected;
    } cases[] = {
        {0, 19, true, {"watched-20-rewarded"}},
        {0, 20, true, {}},
        {10, 4, true, {"watched-15-total-ads"}},
        {10, 5, false, {}},
        {4, 10, false, {"watched-15-total-ads"}},
        {0, 49, true, {"watched-50-rewarded"}},
        // The rewarded count still stands at 20 when an interstitial is counted: logged again.
        {19, 20, false, {"watched-20-rewarded", "watched-40-total-ads"}},
        {150, 199, true, {"watched-200-rewarded", "watched-350-total-ads"}},
    };
    for (const auto& c : cases) {
        engine = std::make_unique<eng::Engine>();
        // Drops the events recorded by the previous case, as Events() is compared with the
        // complete expected list.
        Services::SetAnalytics(nullptr);
        auto& m = Start();
        PlayerStats::interstitialWatched = c.interstitials;
        PlayerStats::rewardedWatched = c.rewarded;
        if (c.showRewarded)
            EXPECT_TRUE(m.ShowRewarded());
        else
            m.ShowInterstitial();
        // Checked before FinishShown(): an ad counts as watched when it is shown, not when it
        // ends.
        EXPECT_EQ(PlayerStats::interstitialWatched + PlayerStats::rewardedWatched,
                  c.interstitials + c.rewarded + 1);
        EXPECT_EQ(Events(false), c.expected) << c.interstitials << "+" << c.rewarded;
        EXPECT_EQ(Events(true), c.expected) << "social, " << c.interstitials << "+" << c.rewarded;
        // An open card would keep the time scale at 0 into the next case.
        provider().FinishShown();
    }
}

TEST_F(AdsManagerTest, DebugModeUsesTestUnitsAndSendsNoSocialMilestones) {
    // Has to be set before Start(), where the manager picks the units for its ads and analytics
    // decides whether to collect.
    Config::debugMode = true;
    auto& m = Start();
    EXPECT_EQ(m.rewardedAd->unitId(), Services::settings().rewardedTestUnit);
    EXPECT_EQ(m.interstitial->unitId(), Services::settings().interstitialTestUnit);
    // One more ad makes 20, which would be logged outside debug mode, so the empty lists really
    // come from the mode.
    PlayerStats::rewardedWatched = 19;
    EXPECT_TRUE(m.ShowRewarded());
    EXPECT_TRUE(Events(true).empty());
    EXPECT_TRUE(Events(false).empty()) << "analytics collection stays off in debug mode";

    Config::debugMode = false;
    EXPECT_EQ(GameAdsManager::UnitId(AdFormat::Rewarded), Services::settings().rewardedUnit);
}

// Covers three endings: closing early raises neither event, finishing raises the earned event with
// true, and a failed show raises only the error event. After each of them the manager has to load
// a new ad by itself.
TEST_F(AdsManagerTest, RewardEventsFollowHowTheAdEnded) {
    auto& m = Start();
    std::vector<bool> earned;
    int errors = 0;
    // These actions are static and outlive the test's locals. The subscriptions are declared after
    // earned and errors, so they end before the variables they write to are destroyed.
    eng::Subscription a(GameAdsManager::RewardedEarnedAction, [&](bool f) { earned.push_back(f); });
    eng::Subscription b(GameAdsManager::RewardedErrorAction, [&] { ++errors; });

    ASSERT_TRUE(m.ShowRewarded());
    provider().CloseShownEarly();
    EXPECT_TRUE(earned.empty());

    ASSERT_TRUE(RunUntil([&] { return m.CanShowRewarded(); })) << "a closed ad is replaced";
    ASSERT_TRUE(m.ShowRewarded());
    provider().FinishShown();
    EXPECT_EQ(earned, std::vector<bool>{true});

    ASSERT_TRUE(RunUntil([&] { return m.CanShowRewarded(); }));
    provider().FailNextShow();
    // True means that a loaded ad was asked to show; the failure itself arrives through the error
    // action.
    ASSERT_TRUE(m.ShowRewarded());
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(provider().card(), nullptr);
    EXPECT_TRUE(RunUntil([&] { return m.CanShowRewarded(); })) << "a failed ad is replaced";
    // All three attempts count, including the one closed early and the one that failed to open.
    EXPECT_EQ(PlayerStats::rewardedWatched, 3);
}

TEST_F(AdsManagerTest, NothingLoadedChangesNothing) {
    auto& m = Start();
    provider().ForceNotReady();
    EXPECT_FALSE(AdsStatic::CanShowRewarded());
    EXPECT_FALSE(m.ShowRewarded());
    // This call returns nothing, so the unchanged limit, counters and card below are what prove
    // that it had no effect.
    m.ShowInterstitial();
    EXPECT_EQ(m.nextInterstitial, 0);
    EXPECT_EQ(PlayerStats::rewardedWatched + PlayerStats::interstitialWatched, 0);
    EXPECT_EQ(provider().card(), nullptr);
    provider().ForceReady();
    EXPECT_TRUE(AdsStatic::CanShowRewarded());
}

TEST_F(AdsManagerTest, HouseAdsThatFailToLoadAreRetriedUntilOneFills) {
    ServicesSettings s;
    s.fillRate = 0.3f;
    s.loadTime = 0.5f;
    // Replaces the scripted provider before the manager is added, so that its ads come from this
    // one. At a fill rate of 0.3 a load often fails, and each attempt takes 0.5 s, or 30 frames of
    // RunUntil().
    Services::SetAds(std::make_unique<HouseAdsProvider>(s, std::vector<HousePromo>{}, 7));
    auto& m = Add<GameAdsManager>("ads");
    EXPECT_TRUE(RunUntil([&] { return m.CanShowRewarded() && m.CanShowInterstitial(); }));
}

TEST_F(AdsManagerTest, TheCardsWidgetsFollowTheShownAd) {
    auto& m = Start();
    int earned = 0;
    eng::Subscription s(GameAdsManager::RewardedEarnedAction, [&](bool) { ++earned; });
    // Returns a marker when the object is missing, so a wrong path shows up as a failed comparison
    // instead of a null dereference.
    auto text = [&](const char* path) {
        auto* go = engine->scene().Find(std::string("HouseAdCanvas/Backdrop/Panel/") + path);
        return go ? go->GetComponentInChildren<eng::Text>()->text : std::string("<none>");
    };
    // The button is looked up on each use because the whole canvas goes away when a card closes.
    auto close = [&] {
        return engine->scene().Find("HouseAdCanvas/Backdrop/Panel/CloseButton")->GetComponent<eng::Button>();
    };

    ASSERT_TRUE(m.ShowRewarded());
    // One frame of half a second leaves 4.5 s of the 5, which the label rounds up to 5.
    engine->Frame(0.5);
    EXPECT_EQ(text("Countdown"), "Reward in 5 s");
    EXPECT_EQ(text("Title"), "Scripted ad");
    EXPECT_TRUE(close()->Click()) << "closing early is allowed and earns nothing";
    // The canvas is gone only after another frame has run.
    engine->Frame(0.016);
    EXPECT_EQ(earned, 0);
    EXPECT_EQ(engine->scene().Find("HouseAdCanvas"), nullptr);

    ASSERT_TRUE(RunUntil([&] { return m.CanShowRewarded(); }));
    ASSERT_TRUE(m.ShowRewarded());
    Run(5.1);  // real time: the game itself is paused under the card
    EXPECT_EQ(text("Countdown"), "Reward earned");
    EXPECT_TRUE(close()->Click());
    EXPECT_EQ(earned, 1);

    m.ShowInterstitial();
    engine->Frame(0.5);
    EXPECT_EQ(text("Countdown"), "Close in 2 s");
    EXPECT_FALSE(close()->Click());
    // Together with the earlier 0.5 s this makes 2.5 s, past the 2 s during which the button
    // refused the click.
    Run(2);
    EXPECT_TRUE(close()->Click());
}

TEST(HousePromos, TheContentFileHasPromotions) {
    auto promos = HouseAdsProvider::LoadPromos(std::string(DROVASK_SOURCE_DIR) + "/content/house_ads.json");
    // Without this check an empty list would pass, as the loop would have nothing to look at.
    ASSERT_FALSE(promos.empty());
    for (const auto& p : promos) EXPECT_FALSE(p.title.empty() || p.text.empty());
}

TEST_F(AdsManagerTest, TheStartScenesServiceObjectsOutliveSceneLoads) {
    engine->RegisterScene("start", [](eng::Scene& s) { CreateServiceObjects(s); });
    engine->RegisterScene("MainMenu", [](eng::Scene&) {});
    engine->LoadSceneNow("start");
    // Keeping the pointer lets the test tell a surviving manager from one that was destroyed and
    // created again by the second load.
    auto* ads = GameAdsManager::Instance;
    ASSERT_TRUE(ads && AnalyticsController::Instance && AppEventsManager::Instance && Notificator::Instance);
    engine->LoadSceneNow("MainMenu");
    engine->LoadSceneNow("start");  // the start scene again: its new copies go
    engine->Frame(0.016);
    EXPECT_EQ(GameAdsManager::Instance, ads);
    EXPECT_EQ(engine->scene().FindObjectsOfType<GameAdsManager>().size(), 1u);
    EXPECT_EQ(engine->scene().FindObjectsOfType<Notificator>().size(), 1u);
}

// The later manager removes its whole object, not just the component, and leaves Instance on the
// first. The removal completes within a frame, after which the second reference must not be used.
TEST_F(AdsManagerTest, ASecondManagerDestroysItself) {
    auto& first = Add<GameAdsManager>("ads");
    auto& second = engine->scene().CreateObject("ads2").AddComponent<GameAdsManager>();
    engine->Frame(0.016f);
    EXPECT_EQ(GameAdsManager::Instance, &first);
    EXPECT_EQ(engine->scene().Find("ads2"), nullptr);
    (void)second;
}

}  // namespace
