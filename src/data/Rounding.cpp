#include "data/Rounding.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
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
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(v));
    const char* p = buf;
    bool negative = *p == '-';
    if (negative) ++p;
    std::int64_t m = 0;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') m = m * 10 + (*p - '0');
    int e = std::atoi(p + 1);
    int scale = e - 6 + digits;  // m * 10^scale is the value times 10^digits
    if (scale >= 0) return static_cast<float>(std::strtod(buf, nullptr));
    std::int64_t n = 0;
    if (-scale <= 18) {
        std::int64_t div = 1;
        for (int i = 0; i < -scale; ++i) div *= 10;
        n = (m + div / 2) / div;
    }
    if (negative) n = -n;
    std::snprintf(buf, sizeof buf, "%lldE-%d", static_cast<long long>(n), digits);
    return static_cast<float>(std::strtod(buf, nullptr));
}
