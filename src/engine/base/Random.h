#pragma once
// The one shared random generator. Seeded from --seed so runs repeat.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    static void Seed(std::uint64_t seed);
    /// The seed last given (or drawn at start-up).
    static std::uint64_t CurrentSeed();
    /// Uniform in [lo, hi], both bounds included.
    static float Range(float lo, float hi);
    /// Uniform whole number in [lo, hi); returns lo when hi <= lo.
    static int Range(int lo, int hi);
    /// Uniform whole number in [lo, hi].
    static int RangeInclusive(int lo, int hi);
    /// Uniform in [0, 1].
    static float Value();
    static std::mt19937_64& Generator();
};

}  // namespace eng
