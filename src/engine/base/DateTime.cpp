/*
 * Stores a moment as a count of seconds and derives calendar fields from it when asked. The day
 * number is the count divided by 86400, and two inverse functions translate between day numbers
 * and year, month and day. Parsing and the system clock both go through FromParts, so impossible
 * dates are rejected in one place. Clock reads either the system time or a shared manual time,
 * which Advance moves while carrying the fraction of a second between calls.
 */
#include "engine/base/DateTime.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

namespace eng {
namespace {

constexpr std::int64_t kSecPerDay = 86400;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = 719162;
constexpr std::int64_t kMaxSeconds = 3155378975999;  // 12/31/9999 11:59:59 PM

// Days since 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the very end, so January and
    // February belong to the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days before the month, with March as 0: March gives 2 / 5 = 0 and April 155 / 5 = 31. Adding
    // -3 wraps in unsigned arithmetic but lands on the right value.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, 146097 days. For 1/1/1970 the era is 4 and doe is 135080, so 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int y;
    unsigned m, d;
};
constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing, so the last day of an era, 146096, gives 145999 /
    // 365 = 399 and not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February move back to the next calendar year, undoing the shift in
    // DaysFromCivil.
    return {static_cast<int>(y + (m <= 2)), m, d};
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Needs a month of 1..12; FromParts tests the month first and relies on the short circuit.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

Civil CivilOf(std::int64_t s) {
    // Expects s to be 0 or more: the division truncates towards zero, so a negative count would
    // land on the wrong day.
    return CivilFromDays(s / kSecPerDay - kUnixEpochDays);
}

struct ClockState {
    bool manual = false;
    std::int64_t manualSeconds = 0;
    // The part of a second not yet added to manualSeconds, from 0 up to 1.
    double fraction = 0;
};
ClockState g_clock;

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochDays;
    return FromSeconds(days * kSecPerDay + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::MaxValue() {
    return FromSeconds(kMaxSeconds);
}
DateTime DateTime::Clamped(std::int64_t s) {
    return FromSeconds(s < 0 ? 0 : (s > kMaxSeconds ? kMaxSeconds : s));
}

int DateTime::Year() const {
    return CivilOf(s_).y;
}
int DateTime::Month() const {
    return static_cast<int>(CivilOf(s_).m);
}
int DateTime::Day() const {
    return static_cast<int>(CivilOf(s_).d);
}
int DateTime::DayOfWeek() const {
    // Day 0 gives (0 + 1) % 7 = 1, with Sunday as 0.
    return static_cast<int>((s_ / kSecPerDay + 1) % 7);
}  // 1/1/0001 was a Monday
int DateTime::DayOfYear() const {
    Civil c = CivilOf(s_);
    return static_cast<int>(DaysFromCivil(c.y, c.m, c.d) - DaysFromCivil(c.y, 1, 1)) + 1;
}

DateTime DateTime::AddSeconds(double s) const {
    // NaN fails the comparison and ends up at 0, like minus infinity.
    if (!std::isfinite(s)) return Clamped(s > 0 ? kMaxSeconds : 0);
    // Fractions are dropped towards zero: 1.9 adds 1 and -1.9 takes away 1.
    double r = std::trunc(s);
    // Both limits are tested before the cast, since converting a double that does not fit an
    // integer is undefined.
    if (r > static_cast<double>(kMaxSeconds)) return Clamped(kMaxSeconds);
    if (r < -static_cast<double>(kMaxSeconds)) return Clamped(0);
    return Clamped(s_ + static_cast<std::int64_t>(r));
}

std::string DateTime::ToString() const {
    Civil c = CivilOf(s_);
    int h = Hour();
    // Hour 0 shows as 12 and hour 13 as 1.
    int h12 = h % 12 == 0 ? 12 : h % 12;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%u/%u/%04d %d:%02d:%02d %s", c.m, c.d, c.y, h12, Minute(), Second(),
                  h < 12 ? "AM" : "PM");
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view t) {
    size_t pos = 0;
    // Reads up to maxDigits digits and leaves pos on the first character not taken, where the next
    // step goes on.
    auto num = [&](int minDigits, int maxDigits, int& out) {
        size_t start = pos;
        while (pos < t.size() && pos - start < static_cast<size_t>(maxDigits) && t[pos] >= '0' &&
               t[pos] <= '9')
            ++pos;
        if (pos - start < static_cast<size_t>(minDigits)) return false;
        std::from_chars(t.data() + start, t.data() + pos, out);
        return true;
    };
    auto lit = [&](char ch) {
        if (pos < t.size() && t[pos] == ch) {
            ++pos;
            return true;
        }
        return false;
    };
    int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0;
    if (!(num(1, 2, mo) && lit('/') && num(1, 2, d) && lit('/') && num(1, 4, y) && lit(' ') && num(1, 2, h) &&
          lit(':') && num(2, 2, mi) && lit(':') && num(2, 2, s) && lit(' ')))
        return std::nullopt;
    // The whole rest is compared, so trailing text is refused.
    std::string_view ampm = t.substr(pos);
    if (h < 1 || h > 12) return std::nullopt;
    if (ampm == "AM")
        h = h == 12 ? 0 : h;
    else if (ampm == "PM")
        h = h == 12 ? 12 : h + 12;
    else
        return std::nullopt;
    // Dates such as 2/30 pass the pattern and are turned down here.
    return FromParts(y, mo, d, h, mi, s);
}

DateTime Clock::Now() {
    if (g_clock.manual) return DateTime::FromSeconds(g_clock.manualSeconds);
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The system may report second 60 for a leap second. FromParts would refuse it and leave an
    // empty optional to dereference, so it is held at 59.
    return *DateTime::FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                                tm.tm_sec > 59 ? 59 : tm.tm_sec);
}

void Clock::Set(DateTime t) {
    g_clock.manual = true;
    g_clock.manualSeconds = t.SecondsSinceEpoch();
    g_clock.fraction = 0;
}

void Clock::Advance(double seconds) {
    // Advancing a system clock turns it into a manual one that starts from the present time.
    if (!g_clock.manual) Set(Now());
    g_clock.fraction += seconds;
    // Two calls of 0.6 add 0 and then 1 second, keeping 0.2. Floor also serves negative steps:
    // -0.25 takes away 1 and keeps 0.75.
    double whole = std::floor(g_clock.fraction);
    g_clock.fraction -= whole;
    g_clock.manualSeconds =
        DateTime::FromSeconds(g_clock.manualSeconds).AddSeconds(whole).SecondsSinceEpoch();
}

void Clock::Tick(double seconds) {
    // Without this test the first frame would switch the system clock to manual through Advance.
    if (g_clock.manual) Advance(seconds);
}

void Clock::UseSystem() {
    g_clock = {};
}
bool Clock::IsManual() {
    return g_clock.manual;
}

}  // namespace eng
