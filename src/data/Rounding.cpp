#include "data/Rounding.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
double ParseDouble(const char* text) {
    double d = 0;
    std::from_chars(text, text + std::strlen(text), d);
    return d;
}

double Pow10(int n) {
    double p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}
}  // namespace

float Rounding::HalfEven(float v, int digits) {
    double p = Pow10(digits);
    double x = static_cast<double>(v) * p;
    if (std::fabs(x) >= 1e16) return v;
    return static_cast<float>(std::nearbyint(x) / p);
}

float Rounding::DecimalAwayFromZero(float v, int digits) {
    if (v == 0 || !std::isfinite(v)) return v;
    // Seven significant digits, as the decimal type takes a float: mantissa m times 10^(e - 6).
    char buf[40];
    *std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, 6).ptr = '\0';
    const char* p = buf;
    bool negative = *p == '-';
    if (negative) ++p;
    std::int64_t m = 0;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') m = m * 10 + (*p - '0');
    int e = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), buf + std::strlen(buf), e);
    int scale = e - 6 + digits;  // m * 10^scale is the value times 10^digits
    if (scale >= 0) return static_cast<float>(ParseDouble(buf));
    std::int64_t n = 0;
    if (-scale <= 18) {
        std::int64_t div = 1;
        for (int i = 0; i < -scale; ++i) div *= 10;
        n = (m + div / 2) / div;
    }
    if (negative) n = -n;
    char* end = std::to_chars(buf, buf + 24, n).ptr;
    *end++ = 'e';
    *end++ = '-';
    *std::to_chars(end, end + 8, digits).ptr = '\0';
    // Decimal back to float through double, as the decimal type converts.
    return static_cast<float>(ParseDouble(buf));
}
