// Base64, SHA-256, dates, the random generator and multicast events.
#include <gtest/gtest.h>

#include "engine/base/Base64.h"
#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "engine/base/Random.h"
#include "engine/base/Sha256.h"

using namespace eng;

// The plain texts run from 0 to 6 bytes, so each remainder of three, and with it each padding
// length, is met more than once.
TEST(Base64, Rfc4648VectorsAndRejects) {
    struct Case {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& k : cases) {
        EXPECT_EQ(Base64::Encode(k.plain), k.encoded);
        // A failed decode turns into a text that matches no row, so it shows as an ordinary
        // mismatch.
        EXPECT_EQ(Base64::Decode(k.encoded).value_or("<bad>"), k.plain);
    }
    // The decoder is strict: padding must be present and last, and whitespace is refused. "Zh=="
    // has the right shape, but its second character sets bits beyond the single byte it encodes.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm 9v", "Zh==", "=Zm9", "Zm9v!A==", "Zg==Zg=="})
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

TEST(Base64, EveryLengthAndByteRoundTrips) {
    std::string bytes;
    for (int n = 0; n < 600; ++n) {
        EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes) << n;
        // The check runs before the append, so lengths 0 to 599 are covered. 131 is odd, so n *
        // 131 + 7 goes through all 256 byte values in every 256 steps.
        bytes += static_cast<char>((n * 131 + 7) & 0xff);
    }
}

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(Sha256::Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Hours 0 and 12 both print as 12 and differ only in AM or PM, which is why both are in the table;
// 20 prints as 8 PM.
TEST(DateTime, GeneralPatternWritesAndReads) {
    struct Case {
        int y, mo, d, h, mi, s;
        const char* text;
    } cases[] = {
        {1, 1, 1, 0, 0, 0, "1/1/0001 12:00:00 AM"},
        {2026, 12, 22, 20, 51, 7, "12/22/2026 8:51:07 PM"},
        {2024, 2, 29, 12, 0, 0, "2/29/2024 12:00:00 PM"},
        {2025, 7, 4, 0, 5, 9, "7/4/2025 12:05:09 AM"},
        {9999, 12, 31, 23, 59, 59, "12/31/9999 11:59:59 PM"},
    };
    for (const auto& k : cases) {
        auto t = DateTime::FromParts(k.y, k.mo, k.d, k.h, k.mi, k.s);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->ToString(), k.text);
        auto back = DateTime::Parse(k.text);
        ASSERT_TRUE(back) << k.text;
        EXPECT_EQ(*back, *t);
    }
    EXPECT_EQ(DateTime::MinValue().ToString(), "1/1/0001 12:00:00 AM");
    // Parsing refuses days the calendar lacks, hours outside 1 to 12, and a text without its
    // seconds or AM/PM mark.
    for (const char* bad :
         {"", "2/30/2024 1:00:00 AM", "13/1/2024 1:00:00 AM", "1/1/2024 0:00:00 AM", "1/1/2024 13:00:00 PM",
          "1/1/2024 1:00:00", "1/1/2024 1:00 AM", "1/1/2024 1:00:00 XM", "2024-01-01 10:00:00"})
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
}

TEST(DateTime, ArithmeticAndCalendar) {
    DateTime t = *DateTime::FromParts(2024, 2, 28, 22, 0, 0);
    EXPECT_EQ(t.AddHours(4).ToString(), "2/29/2024 2:00:00 AM");
    // February has 29 days in 2024, so two days after the 28th is March 1; Date() then drops the
    // 22:00.
    EXPECT_EQ(t.AddDays(2).Date().ToString(), "3/1/2024 12:00:00 AM");
    EXPECT_EQ((t.AddMinutes(90) - t).TotalMinutes(), 90);
    EXPECT_EQ(DateTime::FromParts(2026, 12, 22)->DayOfWeek(), 2);  // a Tuesday
    // Going below the smallest date stops at it instead of wrapping or failing.
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-10), DateTime::MinValue());
}

TEST(Clock, SetAndAdvance) {
    Clock::Set(*DateTime::FromParts(2026, 1, 31, 23, 59, 30));
    Clock::Advance(45);
    EXPECT_EQ(Clock::Now().ToString(), "2/1/2026 12:00:15 AM");
    // Two half-second ticks must add up to one second, 15 to 16, so fractions have to be carried
    // between ticks.
    Clock::Tick(0.5);
    Clock::Tick(0.5);
    EXPECT_EQ(Clock::Now().Second(), 16);
    // The clock is shared by the whole process, so it goes back to system time for the tests that
    // follow.
    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsManual());
}

TEST(Random, BoundsAndRepeatability) {
    Random::Seed(42);
    bool sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        // The integer Range leaves out its upper bound while RangeInclusive can return it; sawHigh
        // proves that 3 really comes up. An empty range such as (5, 5) returns its bound.
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        int w = Random::RangeInclusive(0, 3);
        ASSERT_LE(w, 3);
        sawHigh |= w == 3;
        float f = Random::Range(2.0f, 2.5f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_TRUE(sawHigh);
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::Seed(7);
    float a = Random::Value();
    Random::Seed(7);
    EXPECT_EQ(Random::Value(), a);
}

TEST(Event, UnsubscribingDuringRaiseIsSafe) {
    Event<int> ev;
    std::vector<std::string> calls;
    SubscriptionId second = 0;
    // The ids are captured by reference because each is known only after its Subscribe returns. In
    // the second raise this handler unsubscribes an id that is already gone, which must do
    // nothing.
    ev.Subscribe([&](int) {
        calls.push_back("a");
        ev.Unsubscribe(second);  // removes a later handler while raising
    });
    second = ev.Subscribe([&](int) { calls.push_back("b"); });
    SubscriptionId self = 0;
    self = ev.Subscribe([&](int) {
        calls.push_back("c");
        ev.Unsubscribe(self);
        ev.Subscribe([&](int) { calls.push_back("d"); });  // added during the raise: from the next raise on
    });
    ev.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    calls.clear();
    ev.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "d"}));
    // The handlers left are "a" and "d": "b" was removed by "a", and "c" by itself.
    EXPECT_EQ(ev.Count(), 2u);
}

// The subscription ends with the inner scope, so the first raise counts and the second finds no
// handler.
TEST(Event, ScopedSubscriptionLeavesWithItsOwner) {
    Event<> ev;
    int n = 0;
    {
        Subscription s(ev, [&] { ++n; });
        ev.Raise();
    }
    ev.Raise();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(ev.Count(), 0u);
}
