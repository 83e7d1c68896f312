// Remote configuration: whole-number parsing, the apply step with its stop at the first bad value, the
// fetch outcomes and their log lines, throttling, and the file and URL sources.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <thread>

#include "ServicesFixture.h"
#include "engine/core/Time.h"
#include "services/AnalyticsController.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigKeys.h"
#include "services/RemoteConfigSource.h"

namespace {

// The 32-bit cases pass int32 limits through 64-bit arguments, so 2147483648 and -2147483649, one
// step outside, still fit the result type and only the bounds passed in rule them out. Space
// around the number and a leading plus are accepted, while a fraction, an exponent, a bare sign or
// an empty text gives nullopt.
TEST(ParseWholeNumber, AcceptsOnlyDecimalWholeNumbersInRange) {
    constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* text;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"42", 42},
        {" 7\n", 7},
        {"+3", 3},
        {"-5", -5},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1e3", std::nullopt},
        {"abc", std::nullopt},
        {"2.0", std::nullopt},
        {"2147483647", kMax32},
        {"2147483648", std::nullopt},
        {"-2147483648", kMin32},
        {"-2147483649", std::nullopt},
    };
    // The text is printed between quotes so that a failure on the empty string or on one with
    // spaces shows where it begins and ends.
    for (auto c : cases)
        EXPECT_EQ(ParseWholeNumber(c.text, kMin32, kMax32), c.expected) << '"' << c.text << '"';
    // With the full 64-bit range as bounds, a range check on the finished number can no longer
    // help: 9223372036854775808 does not fit the type at all, so the overflow itself must be
    // noticed.
    constexpr auto kMin64 = std::numeric_limits<std::int64_t>::min(),
                   kMax64 = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(ParseWholeNumber("9223372036854775807", kMin64, kMax64), kMax64);
    EXPECT_EQ(ParseWholeNumber("-9223372036854775808", kMin64, kMax64), kMin64);
    EXPECT_EQ(ParseWholeNumber("9223372036854775808", kMin64, kMax64), std::nullopt);
}

/// A source answering from a function; it may block until released.
class FakeSource : public RemoteConfigSource {
public:
    // Receives the one-based number of the call. It is read without a lock inside Fetch, so set it
    // before the first fetch starts.
    std::function<RemoteDocument(int call)> answer = [](int) { return RemoteDocument{}; };
    // Atomic because fetches raise it while the test's thread polls it.
    std::atomic<int> calls{0};
    // A plain bool with no lock, so it too must be set before the first fetch starts.
    bool gated = false;
    // The cancel flag is ignored, so a gated call ends only through Release. Whoever waits for the
    // fetch while the gate is shut waits forever.
    RemoteDocument Fetch(const std::atomic<bool>&) override {
        // Counted before the gate, so a test that sees calls reach n knows that call n has begun
        // and, when gated, cannot finish yet.
        int n = ++calls;
        if (gated) {
            std::unique_lock lock(mu_);
            // Call n passes once released_ has reached n. After Release(1), call 1 goes on and
            // call 2 stays held.
            cv_.wait(lock, [&] { return released_ >= n; });
        }
        return answer(n);
    }
    std::string Describe() const override { return "fake"; }
    // The argument is the highest call number let through, not an amount to add, so Release(2)
    // after Release(1) frees call 2 only.
    void Release(int upTo) {
        {
            // Changing the number under the mutex keeps a waiter from testing the old value and
            // then falling asleep after the notification has passed.
            std::lock_guard lock(mu_);
            released_ = upTo;
        }
        // Several calls may wait for different numbers. Waking just one could pick a call whose
        // turn has not come and leave the right one asleep.
        cv_.notify_all();
    }

private:
    std::mutex mu_;
    std::condition_variable cv_;
    int released_ = 0;
};

// The error text is the same for every outcome. It comes back in the log as "Fetch failed: fake"
// when the outcome is Error.
RemoteDocument Doc(RemoteDocument::Outcome o, long retry = 0) {
    RemoteDocument d;
    d.outcome = o;
    d.retryAfterSeconds = retry;
    d.error = "fake";
    return d;
}

// A snapshot of the configuration fields. Comparing whole snapshots also catches a field that
// changed when it should have stayed, which checks on single fields would miss.
struct Fields {
    float timer, afterRewarded, dmg, hp;
    int show, revive, reviveCost, healKits, healKitsCost, craftSlots, craftSlotsCost, startCrystals, promo1;
    static Fields Now() {
        // The values are matched to the members by position. This list, the declarations above,
        // the output operator and kDefaults must keep one order, since two swapped integers would
        // still compile.
        return {Config::interstitialTimer,
                Config::nextInterstitialAfterRewarded,
                Config::configDmgCoeff,
                Config::configHpCoeff,
                Config::showInterstitialAds,
                Config::reviveForCrystals,
                Config::reviveCrystalsCost,
                Config::healKitsPromoForCrystals,
                Config::healKitsPromoCrystalsCost,
                Config::craftSlotsForCrystals,
                Config::craftSlotsCrystalsCost,
                Config::startCrystals,
                Config::promo1CrystalsCost};
    }
    // Floats are compared exactly, which works here because the expected values are small whole
    // numbers that a float holds without rounding.
    bool operator==(const Fields&) const = default;
};

// GoogleTest uses this to print both snapshots when a comparison fails; without it the message
// would show raw bytes.
std::ostream& operator<<(std::ostream& o, const Fields& f) {
    return o << f.timer << ' ' << f.afterRewarded << ' ' << f.dmg << ' ' << f.hp << ' ' << f.show << ' '
             << f.revive << ' ' << f.reviveCost << ' ' << f.healKits << ' ' << f.healKitsCost << ' '
             << f.craftSlots << ' ' << f.craftSlotsCost << ' ' << f.startCrystals << ' ' << f.promo1;
}

// By position: the two timers 60 and 30, both coefficients 1, then each switch at 1 followed by
// its cost of 25 where it has one, then 100 start crystals and 350 for the promotion. These must
// equal the initial values in Config, or the tests that compare against them fail.
const Fields kDefaults{60, 30, 1, 1, 1, 1, 25, 1, 25, 1, 25, 100, 350};

class RemoteApplyTest : public ServicesFixture {
protected:
    /// Registers the defaults, "fetches" the document, reads on this thread and applies.
    void ApplyDocument(const std::string& json) {
        // Each call builds its own service over a newly written file, so no fetched value carries
        // over from an earlier document.
        RemoteConfig rc(std::make_unique<FileRemoteConfigSource>(Write("remote_config.json", json)));
        // Registration takes the values Config holds at this moment as the defaults, so a test
        // that wants another starting value must set it before calling this helper.
        RemoteConfigKeys::RegisterDefaults(rc);
        // Atomic because the completion callback may run on another thread than the one that
        // checks it.
        std::atomic<bool> done{false};
        rc.FetchAsync({}, [&](const FetchTask& t) {
            EXPECT_FALSE(t.IsFaulted()) << t.error;
            done = true;
        });
        // Returns only when the fetch and its callback are over. The check of the flag below, and
        // the callback's reference to this local, depend on that.
        rc.WaitIdle();
        ASSERT_TRUE(done);
        // Fetched values stay hidden from the getters until they are activated, so reading before
        // this step would return the defaults. A failed ASSERT leaves only this helper; the caller
        // still goes on to its comparisons.
        ASSERT_TRUE(rc.Activate());
        // Read does the parsing and Apply the writing to Config. Keeping them apart lets the
        // parsing run on any thread while the fields are written by one.
        RemoteConfigKeys::Apply(RemoteConfigKeys::Read(rc));
    }
};

TEST_F(RemoteApplyTest, ValuesApplyInOrderUntilTheFirstThatDoesNotParse) {
    // The cases below are written as differences from kDefaults, so a mismatch here would make
    // their results meaningless.
    ASSERT_EQ(Fields::Now(), kDefaults);
    // Builds an expected snapshot by copying the defaults and letting the case change the few
    // fields it names.
    auto with = [](auto f) {
        Fields x = kDefaults;
        f(x);
        return x;
    };
    // Take the 1.5 case: 45 and 20 are stored, then 1.5 fails as a whole number, so the health
    // coefficient, the advert switch and the start crystals keep 1, 1 and 100. The order is fixed
    // by the reader and not by key name, since sorted by name config_dmg_coeff would come before
    // interstitial_timer and nothing would have been stored.
    struct Case {
        const char* name;
        const char* document;
        Fields expected;
    } cases[] = {
        {"no remote values", "{}", kDefaults},
        {"unknown keys only", R"({"something_else": 5})", kDefaults},
        {"a whole damage coefficient", R"({"config_dmg_coeff": 2})", with([](Fields& f) { f.dmg = 2; })},
        {"1.5 stops at the damage coefficient",
         R"({"interstitial_timer": 45, "next_interstitial_after_rewarded": 20, "config_dmg_coeff": 1.5,
             "config_hp_coeff": 3, "showInterstitialAds": "0", "startCrystals": "500"})",
         with([](Fields& f) { f.timer = 45, f.afterRewarded = 20; })},
        {"2.0 is not a whole number either", R"({"interstitial_timer": 2.0, "config_hp_coeff": 3})",
         kDefaults},
        {"a text for a float key", R"({"config_hp_coeff": "4"})", with([](Fields& f) { f.hp = 4; })},
        {"a bad integer text stops there",
         R"({"showInterstitialAds": "0", "reviveForCrystals": "0", "reviveCrystalsCost": "abc",
             "promo1CrystalsCost": "1"})",
         with([](Fields& f) { f.show = 0, f.revive = 0; })},
        {"an empty text", R"({"startCrystals": "", "promo1CrystalsCost": "1"})", kDefaults},
        {"an integer key given as a number", R"({"startCrystals": 500})",
         with([](Fields& f) { f.startCrystals = 500; })},
        {"every key",
         R"({"interstitial_timer": 90, "next_interstitial_after_rewarded": 45, "config_dmg_coeff": 2,
             "config_hp_coeff": 3, "showInterstitialAds": "0", "reviveForCrystals": "0", "reviveCrystalsCost": "30",
             "healKitsPromoForCrystals": "0", "healKitsPromoCrystalsCost": "35", "craftSlotsForCrystals": "0",
             "craftSlotsCrystalsCost": "40", "startCrystals": "500", "promo1CrystalsCost": "400"})",
         {90, 45, 2, 3, 0, 0, 30, 0, 35, 0, 40, 500, 400}},
    };
    for (const auto& c : cases) {
        // Must come before ApplyDocument, which registers the current fields as defaults.
        // Otherwise the values of one case would become the defaults of the next.
        globals.Restore();
        ApplyDocument(c.document);
        EXPECT_EQ(Fields::Now(), c.expected) << c.name;
    }
}

// A value that parses but lies out of range is skipped alone, unlike one that does not parse,
// which ends the apply. The start crystals come late in the order, so seeing 500 there proves that
// the apply went on past the refused key.
TEST_F(RemoteApplyTest, ValuesThatWouldLeaveTheGameUnplayableAreRefusedAndTheRestApply) {
    auto with500 = [](auto f) {
        Fields x = kDefaults;
        x.startCrystals = 500;
        f(x);
        return x;
    };
    // For the health coefficient, 0 and -3 fall below the lower bound of 1 and 1000000000 lies
    // above the upper bound of 100, so both ends are covered. The last case refuses startCrystals
    // itself, which leaves every default in place.
    struct Case {
        const char* document;
        Fields expected;
    } cases[] = {
        {R"({"config_hp_coeff": 0, "startCrystals": "500"})", with500([](Fields&) {})},
        {R"({"config_hp_coeff": -3, "startCrystals": "500"})", with500([](Fields&) {})},
        {R"({"config_hp_coeff": 1000000000, "startCrystals": "500"})", with500([](Fields&) {})},
        {R"({"config_dmg_coeff": 0, "config_hp_coeff": 2, "startCrystals": "500"})",
         with500([](Fields& f) { f.hp = 2; })},
        {R"({"interstitial_timer": 0, "startCrystals": "500"})", with500([](Fields&) {})},
        {R"({"reviveCrystalsCost": "-25", "startCrystals": "500"})", with500([](Fields&) {})},
        {R"({"showInterstitialAds": "7", "startCrystals": "500"})", with500([](Fields&) {})},
        {R"({"startCrystals": "-100"})", kDefaults},
    };
    for (const auto& c : cases) {
        globals.Restore();
        ApplyDocument(c.document);
        EXPECT_EQ(Fields::Now(), c.expected) << c.document;
    }
    // Created after the loop, so lines logged for the cases above cannot satisfy the check. No
    // restore is needed first, because the last case left all fields at their defaults.
    LogCapture log;
    ApplyDocument(R"({"config_hp_coeff": 0})");
    // The line carries the key, the raw text, the allowed range and the value that remains, here
    // the default of 1.
    EXPECT_TRUE(
        log.Has("Remote config: \"config_hp_coeff\" = \"0\" refused: it must lie between 1 and 100; the "
                "value stays 1"));
}

TEST_F(RemoteApplyTest, KeysWithoutRemoteValuesKeepTheValueTheyHadAtRegistration) {
    Config::startCrystals = 120;  // changed before the defaults are registered
    ApplyDocument(R"({"promo1CrystalsCost": "300"})");
    // The result is 120 and not 100, which shows that the defaults come from the live fields and
    // not from a fixed table.
    EXPECT_EQ(Config::startCrystals, 120);
    EXPECT_EQ(Config::promo1CrystalsCost, 300);
}

TEST_F(RemoteApplyTest, AFetchLandingLateLeavesFieldsChangedSinceRegistrationAlone) {
    // A scenario or the game sets a field while the fetch is still on its way; the source has no value
    // for it, so the value stands however late the fetch lands.
    RemoteConfig rc(std::make_unique<FileRemoteConfigSource>(
        Write("remote_config.json", R"({"promo1CrystalsCost": "300"})")));
    RemoteConfigKeys::RegisterDefaults(rc);
    Config::reviveForCrystals = 0;
    Config::configHpCoeff = 2;
    rc.FetchAsync({}, [](const FetchTask&) {});
    rc.WaitIdle();
    ASSERT_TRUE(rc.Activate());
    RemoteConfigKeys::Apply(RemoteConfigKeys::Read(rc));
    // Both fields were registered as 1. If Apply wrote registered defaults back for keys the
    // source does not hold, they would read 1 again here.
    EXPECT_EQ(Config::reviveForCrystals, 0);
    EXPECT_EQ(Config::configHpCoeff, 2);
    EXPECT_EQ(Config::promo1CrystalsCost, 300);
}

TEST_F(RemoteApplyTest, TheDiagnosticLineNamesTheNewValueAndItsRawText) {
    LogCapture log;
    ApplyDocument(R"({"showInterstitialAds": " 0"})");
    // The raw text keeps its leading space, so two spaces stand before the last 0, while the
    // parsed value is printed as a plain 0.
    EXPECT_TRUE(log.Has("showInterstitialAds - 0 raw -  0"));
}

// ---- the fetch through AnalyticsController ----

class FetchTest : public ServicesFixture {
protected:
    // Ownership moves into the service, so a raw pointer is kept for steering the source
    // afterwards. Another call installs a new service and points fake_ at the new source, so a
    // reference from an earlier call must not be used any more.
    FakeSource& UseFake() {
        auto f = std::make_unique<FakeSource>();
        fake_ = f.get();
        Services::SetRemoteConfig(std::make_unique<RemoteConfig>(std::move(f)));
        return *fake_;
    }
    void TearDown() override {
        if (fake_) fake_->Release(1 << 20);  // a failed check must not leave a fetch waiting
        ServicesFixture::TearDown();
    }
    // Stays null in tests that use a file source, which is why TearDown checks it.
    FakeSource* fake_ = nullptr;
    // Runs frames until the controller reports itself loaded. That does not wait for the fetch,
    // which may still be under way or held at the gate when this returns.
    AnalyticsController& StartAnalytics() {
        auto& a = Add<AnalyticsController>("analytics");
        EXPECT_TRUE(RunUntil([&] { return a.analyticsLoaded; }));
        return a;
    }
    /// Waits for every fetch to end and runs the frames that apply its values.
    void Settle() {
        // The wait has to come first: frames run before the result has arrived would find nothing
        // to apply.
        Services::remoteConfig().WaitIdle();
        Run(0.1);
    }
    // Being a member, it already records when the controller starts, so the lines of the first
    // fetch are in it.
    LogCapture log;
};

TEST_F(FetchTest, ASuccessfulFetchFromTheDataDirectoryIsAppliedOnTheMainThread) {
    Services::SetRemoteConfig(std::make_unique<RemoteConfig>(std::make_unique<FileRemoteConfigSource>(
        Write("remote_config.json", R"({"config_dmg_coeff": 2, "startCrystals": "150"})"))));
    StartAnalytics();
    // The fetch is over after this, yet Config still holds the old value, because handing the
    // result to the fields takes a frame.
    Services::remoteConfig().WaitIdle();
    EXPECT_EQ(Config::configDmgCoeff, 1) << "written only by the frame loop";
    Run(0.1);
    EXPECT_EQ(Config::configDmgCoeff, 2);
    EXPECT_EQ(Config::startCrystals, 150);
    std::vector<std::string> expected = {
        "Remote config ready!", "Fetching data...", "Fetch completed successfully!",
        "Remote data loaded and ready (last fetch time 3/14/2026 10:00:00 AM).",
        "showInterstitialAds - 1 raw - 1"};
    auto lines = log.Lines();
    // Lines that are not expected are dropped, so other log output does not matter. The order
    // still does, and so does repetition: an expected line logged twice would fail the comparison.
    std::erase_if(lines, [&](const std::string& l) {
        return std::find(expected.begin(), expected.end(), l) == expected.end();
    });
    EXPECT_EQ(lines, expected);
}

TEST_F(FetchTest, WaitingForTheRemoteConfigurationAppliesItWithoutAFrame) {
    Services::SetRemoteConfig(std::make_unique<RemoteConfig>(
        std::make_unique<FileRemoteConfigSource>(Write("remote_config.json", R"({"config_dmg_coeff": 3})"))));
    auto& a = Add<AnalyticsController>("analytics");
    Run(0.02);  // started: the dependency check is under way
    // An unchanged count after the wait proves that the values were applied inside the call and
    // not by a frame that it ran.
    long long frames = eng::Time::frameCount();
    EXPECT_TRUE(a.WaitForRemoteConfig());
    EXPECT_EQ(eng::Time::frameCount(), frames);
    EXPECT_EQ(Config::configDmgCoeff, 3);
    // A failed fetch settles too: nothing more is on its way.
    engine = std::make_unique<eng::Engine>();
    FakeSource& src = UseFake();
    src.answer = [&](int) { return Doc(RemoteDocument::Outcome::Error, 120); };
    auto& b = Add<AnalyticsController>("analytics");
    Run(0.02);
    // True means that the fetch has settled, not that it succeeded, so a caller cannot read
    // success from it.
    EXPECT_TRUE(b.WaitForRemoteConfig());
}

TEST_F(FetchTest, FailedFetchesLogTheirOutcomeAndKeepTheConfiguration) {
    struct Case {
        RemoteDocument::Outcome outcome;
        std::vector<std::string> lines;
    } cases[] = {
        {RemoteDocument::Outcome::Error, {"Fetch encountered an error.", "Fetch failed: fake"}},
        {RemoteDocument::Outcome::Throttled,
         {"Fetch encountered an error.", "Fetch throttled until 3/14/2026 10:02:00 AM"}},
        {RemoteDocument::Outcome::Cancelled, {"Fetch canceled."}},
    };
    for (const auto& c : cases) {
        // A new engine for each case gives it a new controller, whose start triggers exactly the
        // fetch being examined.
        engine = std::make_unique<eng::Engine>();
        // The fixture's log collects across all cases, so each case needs its own to compare
        // complete output.
        LogCapture caseLog;
        FakeSource& src = UseFake();
        // The wait of 120 seconds counts from 10:00:00, which gives the 10:02:00 in the expected
        // throttling line. The other two outcomes carry the number too, but their log lines do not
        // show it.
        src.answer = [&](int) { return Doc(c.outcome, 120); };
        StartAnalytics();
        Settle();
        auto lines = caseLog.Lines();
        auto first = std::find(lines.begin(), lines.end(), "Fetching data...");
        // Checked with ASSERT because the next step advances this iterator, which is not allowed
        // at the end of the list.
        ASSERT_NE(first, lines.end());
        // Start-up lines before the fetch are left out, but everything after it must match, so a
        // stray extra line fails the case.
        EXPECT_EQ(std::vector<std::string>(first + 1, lines.end()), c.lines);
        EXPECT_EQ(Fields::Now(), kDefaults);
    }
}

TEST_F(FetchTest, AFetchThatEndsWhileANewerOneRunsReportsPendingAndAppliesNothing) {
    FakeSource& src = UseFake();
    // The gate has to be shut before the controller starts, since starting it launches the first
    // fetch.
    src.gated = true;
    src.answer = [](int) { return RemoteDocument::Parse(R"({"config_hp_coeff": 5})"); };
    auto& a = StartAnalytics();
    ASSERT_TRUE(RunUntil([&] { return src.calls == 1; }));  // the first fetch is under way, held by the gate
    a.FetchDataAsync();
    // Both calls must be inside the source before the gate opens. Otherwise the first could end
    // while it was still the latest and its value would be applied.
    ASSERT_TRUE(RunUntil([&] { return src.calls == 2; }));
    src.Release(1);
    ASSERT_TRUE(RunUntil([&] { return log.Has("Latest Fetch call still pending."); }));
    // Gives a wrongly applied result some frames to show up. Both calls answer 5, so a value still
    // at 1 means that the older result was dropped.
    Run(0.1);
    EXPECT_EQ(Config::configHpCoeff, 1);
    src.Release(2);
    Settle();
    EXPECT_EQ(Config::configHpCoeff, 5);
}

// A refused fetch still runs its callback, with a faulted task, but leaves the source's call count
// unchanged.
TEST(RemoteConfigThrottle, AThrottledServiceIsNotAskedAgainUntilTheWaitIsOver) {
    // The clock stands still from here and moves only through Advance, so the end of the wait can
    // be hit to the second.
    eng::Clock::Set(*eng::DateTime::FromParts(2026, 3, 14, 10, 0, 0));
    auto f = std::make_unique<FakeSource>();
    FakeSource& src = *f;
    // The first call asks for a wait of 60 seconds. Later calls return a default-built document,
    // which the service counts as a success.
    src.answer = [](int n) {
        return n == 1 ? Doc(RemoteDocument::Outcome::Throttled, 60) : RemoteDocument{};
    };
    RemoteConfig rc(std::move(f));
    std::vector<FetchTask> tasks;
    std::mutex mu;
    auto fetch = [&] {
        rc.FetchAsync({}, [&](const FetchTask& t) {
            std::lock_guard lock(mu);
            tasks.push_back(t);
        });
        // The test reads the task list without the mutex further down. That works because no
        // callback is running any more once this returns.
        rc.WaitIdle();
    };
    fetch();
    EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(rc.Info().throttledEndTime.ToString(), "3/14/2026 10:01:00 AM");
    // Now 10:00:59, one second before the end, so the service has to turn the fetch down by
    // itself.
    eng::Clock::Advance(59);
    fetch();
    EXPECT_EQ(src.calls, 1);
    EXPECT_TRUE(tasks.back().IsFaulted());
    // Now exactly 10:01:00. The end time no longer belongs to the wait, so the source is asked
    // again.
    eng::Clock::Advance(1);
    fetch();
    EXPECT_EQ(src.calls, 2);
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
    // The clock is shared by the whole process, so a clock left frozen would reach the tests that
    // run after this one.
    eng::Clock::UseSystem();
}

TEST(RemoteConfigValues, RemoteThenDefaultThenStatic) {
    auto f = std::make_unique<FakeSource>();
    f->answer = [](int) { return RemoteDocument::Parse(R"({"a": 7})"); };
    RemoteConfig rc(std::move(f));
    rc.SetDefaults({{"a", 1.5f}, {"b", std::int32_t{3}}});
    EXPECT_EQ(rc.GetValue("a").StringValue(), "1.5");
    // The integer getter accepts whole numbers only: the default 1.5 reads well as text but throws
    // here instead of being cut to 1.
    EXPECT_THROW(rc.GetValue("a").LongValue(), RemoteValueParseError);
    EXPECT_FALSE(rc.Activate()) << "nothing fetched yet";
    // The callback is optional; a caller may pass null and rely on WaitIdle alone.
    rc.FetchAsync({}, nullptr);
    rc.WaitIdle();
    ASSERT_TRUE(rc.Activate());
    // The same key gave 1.5 before the activation, so the remote value now covers the default
    // without the default being set again.
    EXPECT_EQ(rc.GetValue("a").LongValue(), 7);
    EXPECT_EQ(rc.GetValue("a").source(), ValueSource::RemoteValue);
    EXPECT_EQ(rc.GetValue("b").source(), ValueSource::DefaultValue);
    // The key is known neither to the document nor to the defaults, and asking for it is no error.
    EXPECT_EQ(rc.GetValue("c").source(), ValueSource::StaticValue);
}

// ---- sources ----

TEST(RemoteDocumentSources, FileDocuments) {
    // The process number in the name keeps test processes that run side by side out of each
    // other's files.
    auto dir = std::filesystem::temp_directory_path() / ("drovask-rcfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::atomic<bool> no{false};
    auto fetch = [&](const char* text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the source opens the file.
        std::ofstream(dir / "remote_config.json") << text;
        return FileRemoteConfigSource((dir / "remote_config.json").string()).Fetch(no);
    };
    auto d = fetch(R"({"config_dmg_coeff": 2, "startCrystals": "150", "x": 1.5})");
    EXPECT_EQ(d.outcome, RemoteDocument::Outcome::Ok);
    // Values are kept as text, so the number 2 and the string "150" end up in the same form, and a
    // parser later needs to handle just one.
    EXPECT_EQ(d.values, (std::map<std::string, std::string>{
                            {"config_dmg_coeff", "2"}, {"startCrystals", "150"}, {"x", "1.5"}}));
    // An array is valid JSON but has no keys, so it counts as an error just like the broken text
    // in the next check.
    EXPECT_EQ(fetch("[1, 2]").outcome, RemoteDocument::Outcome::Error);
    EXPECT_EQ(fetch("{nope").outcome, RemoteDocument::Outcome::Error);
    EXPECT_EQ(FileRemoteConfigSource((dir / "missing.json").string()).Fetch(no).outcome,
              RemoteDocument::Outcome::Ok)
        << "no file: the service holds no values";
    std::atomic<bool> yes{true};
    // The file still holds the broken text from the check above. Getting Cancelled and not Error
    // shows that the flag takes precedence over the content.
    EXPECT_EQ(FileRemoteConfigSource((dir / "remote_config.json").string()).Fetch(yes).outcome,
              RemoteDocument::Outcome::Cancelled);
    std::filesystem::remove_all(dir);
}

/// Answers one HTTP request on 127.0.0.1 with a fixed response.
class OneShotServer {
public:
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns; the system queues the connection until accept takes it.
    explicit OneShotServer(std::string response) : response_(std::move(response)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing leaves the port at 0, which asks the system for a free one, so parallel runs do
        // not collide.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // The chosen port is known only after bind, so it is read back here for use in the
        // address.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 1);
        thread_ = std::thread([this] {
            int c = ::accept(fd_, nullptr, nullptr);
            // Reached when the destructor shuts the socket down before a client has connected; the
            // thread then ends and can be joined.
            if (c < 0) return;
            std::string req;
            char buf[1024];
            // Reads up to the blank line that ends the request headers. The header may arrive in
            // several pieces, so the search runs over all the text collected so far.
            while (req.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            (void)!::write(c, response_.data(), response_.size());
            ::close(c);
        });
    }
    // The shutdown comes before the join so that a thread still blocked in accept wakes up;
    // without it the join could wait forever. The join itself is needed because destroying a
    // running std::thread ends the program.
    ~OneShotServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    // The path has no effect, since the server sends the same response to whatever is asked.
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/remote_config.json"; }

private:
    std::string response_;
    int fd_;
    int port_ = 0;
    std::thread thread_;
};

TEST(RemoteDocumentSources, UrlDocuments) {
    std::atomic<bool> no{false};
    // The length of 23 counts the bytes of the JSON body in the first response and must change
    // along with it. The Retry-After header of 30 is expected back as the retry seconds.
    struct Case {
        const char* response;
        RemoteDocument::Outcome outcome;
        long retry;
        const char* dmg;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 23\r\nConnection: close\r\n\r\n{\"config_dmg_coeff\": 2}",
         RemoteDocument::Outcome::Ok, 0, "2"},
        {"HTTP/1.1 429 Too Many Requests\r\nRetry-After: 30\r\nContent-Length: 0\r\nConnection: "
         "close\r\n\r\n",
         RemoteDocument::Outcome::Throttled, 30, nullptr},
        {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
         RemoteDocument::Outcome::Error, 0, nullptr},
    };
    for (auto c : cases) {
        // One server per case, since each answers a single connection and its thread then ends.
        OneShotServer server(c.response);
        auto d = UrlRemoteConfigSource(server.url(), 5).Fetch(no);
        EXPECT_EQ(d.outcome, c.outcome) << c.response << d.error;
        EXPECT_EQ(d.retryAfterSeconds, c.retry);
        // Null for the responses without a body. It must not reach the comparison, which would
        // read it as a string.
        if (c.dmg) {
            EXPECT_EQ(d.values["config_dmg_coeff"], c.dmg);
        }
    }
    auto path =
        std::filesystem::temp_directory_path() / ("drovask-rcurl-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << R"({"startCrystals": "150"})";
    auto d = UrlRemoteConfigSource("file://" + path.string(), 5).Fetch(no);
    EXPECT_EQ(d.values["startCrystals"], "150");
    std::filesystem::remove(path);
    EXPECT_EQ(UrlRemoteConfigSource("ftp://127.0.0.1/x", 5).Fetch(no).outcome, RemoteDocument::Outcome::Error)
        << "only http, https and file";
}

}  // namespace
