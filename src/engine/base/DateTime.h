#pragma once
// Local date and time to the whole second, counted from 1/1/0001 00:00:00. There is no time zone:
// values are the device's local wall clock, as the game shows and saves them.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// A signed length of time in whole seconds.
struct TimeSpan {
    std::int64_t seconds = 0;
    static constexpr TimeSpan FromSeconds(std::int64_t s) { return {s}; }
    static constexpr TimeSpan FromMinutes(std::int64_t m) { return {m * 60}; }
    static constexpr TimeSpan FromHours(std::int64_t h) { return {h * 3600}; }
    static constexpr TimeSpan FromDays(std::int64_t d) { return {d * 86400}; }
    constexpr double TotalSeconds() const { return static_cast<double>(seconds); }
    constexpr double TotalMinutes() const { return seconds / 60.0; }
    constexpr double TotalHours() const { return seconds / 3600.0; }
    constexpr double TotalDays() const { return seconds / 86400.0; }
    /// Components as a clock shows them (truncated towards zero, sign on each).
    constexpr int Days() const { return static_cast<int>(seconds / 86400); }
    constexpr int Hours() const { return static_cast<int>((seconds / 3600) % 24); }
    constexpr int Minutes() const { return static_cast<int>((seconds / 60) % 60); }
    constexpr int Seconds() const { return static_cast<int>(seconds % 60); }
    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr TimeSpan operator+(TimeSpan o) const { return {seconds + o.seconds}; }
    constexpr TimeSpan operator-(TimeSpan o) const { return {seconds - o.seconds}; }
    constexpr TimeSpan operator-() const { return {-seconds}; }
};

class DateTime {
public:
    constexpr DateTime() = default;
    static constexpr DateTime FromSeconds(std::int64_t s) {
        DateTime d;
        d.s_ = s;
        return d;
    }
    /// Month 1..12, day 1..31; invalid parts give nullopt.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    static constexpr DateTime MinValue() { return {}; }
    static DateTime MaxValue();

    /// Seconds since 1/1/0001 00:00:00.
    constexpr std::int64_t SecondsSinceEpoch() const { return s_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((s_ / 3600) % 24); }
    int Minute() const { return static_cast<int>((s_ / 60) % 60); }
    int Second() const { return static_cast<int>(s_ % 60); }
    /// 0 = Sunday.
    int DayOfWeek() const;
    int DayOfYear() const;
    /// Midnight of the same day.
    DateTime Date() const { return FromSeconds(s_ - s_ % 86400); }

    DateTime AddSeconds(double s) const;
    DateTime AddMinutes(double m) const { return AddSeconds(m * 60.0); }
    DateTime AddHours(double h) const { return AddSeconds(h * 3600.0); }
    DateTime AddDays(double d) const { return AddSeconds(d * 86400.0); }
    DateTime operator+(TimeSpan t) const { return Clamped(s_ + t.seconds); }
    DateTime operator-(TimeSpan t) const { return Clamped(s_ - t.seconds); }
    TimeSpan operator-(DateTime o) const { return {s_ - o.s_}; }
    constexpr auto operator<=>(const DateTime&) const = default;

    /// The en-US general pattern with seconds: "M/d/yyyy h:mm:ss tt", e.g. "1/1/0001 12:00:00 AM".
    std::string ToString() const;
    /// Reads exactly the pattern ToString writes; nullopt for anything else.
    static std::optional<DateTime> Parse(std::string_view text);

private:
    static DateTime Clamped(std::int64_t s);
    std::int64_t s_ = 0;
};

/// Every read of the local clock goes through here, so tests and the console can set it.
class Clock {
public:
    /// The local date and time now.
    static DateTime Now();
    /// Freezes the clock at t; from then on it moves only by Advance (and the frame loop's time).
    static void Set(DateTime t);
    static void Advance(double seconds);
    /// Back to the system clock.
    static void UseSystem();
    static bool IsManual();
    /// Called by the frame loop with real seconds so a manual clock keeps moving with the game.
    static void Tick(double seconds);
};

}  // namespace eng
