// The remote configuration fetch completes on a worker thread while the frame loop keeps reading the
// configuration. Built with -fsanitize=thread (label "tsan"), any data race between the two fails here.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ServicesFixture.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsSink.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigKeys.h"

namespace {

// Each value differs from its default, for example 500 start crystals against 100, so an arrived
// value can be told from an untouched one.
constexpr const char* kEveryKey =
    R"({"interstitial_timer": 90, "next_interstitial_after_rewarded": 45, "config_dmg_coeff": 2,
        "config_hp_coeff": 3, "showInterstitialAds": "0", "reviveForCrystals": "0", "reviveCrystalsCost": "30",
        "healKitsPromoForCrystals": "0", "healKitsPromoCrystalsCost": "35", "craftSlotsForCrystals": "0",
        "craftSlotsCrystalsCost": "40", "startCrystals": "500", "promo1CrystalsCost": "400"})";

/// What game code does every frame: read the fields.
double ReadEveryField() {
    // The fields are read without a lock, so the thread sanitizer reports a write to them from
    // another thread that is not ordered against these reads.
    return Config::interstitialTimer + Config::nextInterstitialAfterRewarded + Config::configDmgCoeff +
           Config::configHpCoeff + Config::showInterstitialAds + Config::reviveForCrystals +
           Config::reviveCrystalsCost + Config::healKitsPromoForCrystals + Config::healKitsPromoCrystalsCost +
           Config::craftSlotsForCrystals + Config::craftSlotsCrystalsCost + Config::startCrystals +
           Config::promo1CrystalsCost;
}

class RemoteConfigThreadTest : public ServicesFixture {
protected:
    /// Starts analytics over a fresh fetch of `document` and runs the frame loop, reading the
    /// configuration every frame, until `applied` holds.
    template <class P>
    void FetchWhileReading(const char* document, P applied) {
        // The service has to be in place before the controller is added, because the controller
        // starts its fetch through Services.
        Services::SetRemoteConfig(std::make_unique<RemoteConfig>(
            std::make_unique<FileRemoteConfigSource>(Write("remote_config.json", document))));
        Services::SetAnalytics(std::make_unique<AnalyticsSink>(""));
        Add<AnalyticsController>("analytics");
        // Volatile keeps the compiler from dropping the sum, and with it the field reads that the
        // race check depends on.
        volatile double sink = 0;
        EXPECT_TRUE(RunUntil([&] {
            sink = sink + ReadEveryField();
            // The results are thrown away. The calls are there to touch the service's shared state
            // while the fetch may be changing it.
            Services::remoteConfig().GetValue("startCrystals");
            Services::remoteConfig().Info();
            return applied();
        }));
    }
};

TEST_F(RemoteConfigThreadTest, EveryValueArrivesWithoutARaceOnTheFields) {
    // How the two threads interleave differs from run to run, so repeating the fetch gives a race
    // more chances to appear.
    for (int round = 0; round < 20; ++round) {
        // Without this the promotion price would still be 400 from the round before, and the wait
        // below would end before the new fetch had been applied.
        globals.Restore();
        engine = std::make_unique<eng::Engine>();
        // The promotion price is applied after the start crystals and the fields checked below, so
        // once it reads 400 they have been written too.
        FetchWhileReading(kEveryKey, [] { return Config::promo1CrystalsCost == 400; });
        EXPECT_EQ(Config::interstitialTimer, 90);
        EXPECT_EQ(Config::configDmgCoeff, 2);
        EXPECT_EQ(Config::showInterstitialAds, 0);
        EXPECT_EQ(Config::startCrystals, 500);
    }
}

TEST_F(RemoteConfigThreadTest, AValueThatDoesNotParseStopsTheApplyOnTheMainThreadToo) {
    FetchWhileReading(R"({"interstitial_timer": 90, "config_dmg_coeff": 1.5, "startCrystals": "500"})",
                      [] { return Config::interstitialTimer == 90; });
    // The wait above ends as soon as the timer changes. These extra frames give a value after the
    // bad one time to show up if the apply had wrongly gone on.
    Run(0.1);
    EXPECT_EQ(Config::configDmgCoeff, 1);
    EXPECT_EQ(Config::startCrystals, 100);
}

/// A source that answers only once it is cancelled.
class HangingSource : public RemoteConfigSource {
public:
    std::atomic<bool> entered{false};
    // The loop has no other way out than the cancel flag, so an owner that waited for this fetch
    // without setting the flag first would hang.
    RemoteDocument Fetch(const std::atomic<bool>& cancel) override {
        entered = true;
        while (!cancel) std::this_thread::yield();
        RemoteDocument d;
        d.outcome = RemoteDocument::Outcome::Cancelled;
        return d;
    }
    std::string Describe() const override { return "hanging"; }
};

TEST_F(RemoteConfigThreadTest, DestroyingTheControllerCancelsItsFetchAndWaitsForIt) {
    auto src = std::make_unique<HangingSource>();
    // Taken before the pointer is moved. The object itself stays where it is, so the reference
    // remains good while the service owns the source.
    HangingSource& s = *src;
    Services::SetRemoteConfig(std::make_unique<RemoteConfig>(std::move(src)));
    Services::SetAnalytics(std::make_unique<AnalyticsSink>(""));
    Add<AnalyticsController>("analytics");
    // The fetch must really be inside the source before the engine goes away; otherwise there
    // might be nothing to cancel and the test would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return s.entered.load(); }));
    // Destroys the controller along with the engine. The service lives outside the engine, so it
    // can still be questioned below.
    engine.reset();
    EXPECT_EQ(Services::remoteConfig().runningFetches(), 0u);
    // A cancelled fetch has no status of its own here and is recorded as a failure.
    EXPECT_EQ(Services::remoteConfig().Info().lastFetchStatus, LastFetchStatus::Failure);
}

TEST(RemoteConfigThreads, ConcurrentFetchesReadsAndActivations) {
    auto dir = std::filesystem::temp_directory_path() / ("drovask-rcthreads-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "remote_config.json") << kEveryKey;
    RemoteConfig rc(std::make_unique<FileRemoteConfigSource>((dir / "remote_config.json").string()));
    RemoteConfigKeys::RegisterDefaults(rc);
    std::atomic<int> done{0};
    // All eight fetches share one source and one service, so their results may land in any order.
    for (int i = 0; i < 8; ++i)
        rc.FetchAsync({}, [&](const FetchTask&) {
            // The callback calls back into the service, which would deadlock if the service held a
            // non-recursive lock while running it.
            rc.Activate();
            RemoteConfigKeys::Read(rc);
            ++done;
        });
    while (done < 8) {
        rc.GetValue("config_dmg_coeff");
        rc.Activate();
        rc.Info();
    }
    // The counter reaches 8 inside the last callback, before that fetch has fully ended. Waiting
    // here keeps the last callback from outliving the local variables it refers to.
    rc.WaitIdle();
    // The result is not checked, because a callback or the loop may already have activated the
    // last document.
    rc.Activate();
    auto v = RemoteConfigKeys::Read(rc);
    EXPECT_TRUE(v.complete);
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
    std::filesystem::remove_all(dir);
}

}  // namespace
