/*
 * Draws every number from one global generator, so the same seed and the same order of calls
 * repeat the same results.
 */
#include "engine/base/Random.h"

namespace eng {
namespace {
// Must stay above g_gen, which is initialised from it.
std::uint64_t g_seed = std::random_device{}();
std::mt19937_64 g_gen{g_seed};
}  // namespace

void Random::Seed(std::uint64_t seed) {
    g_seed = seed;
    g_gen.seed(seed);
}
std::uint64_t Random::CurrentSeed() {
    return g_seed;
}
std::mt19937_64& Random::Generator() {
    return g_gen;
}

float Random::Value() {
    // 24 bits over [0, 2^24] inclusive so both ends can come up, as a float can hold them exactly.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    return static_cast<float>(d(g_gen)) / static_cast<float>(1u << 24);
}

float Random::Range(float lo, float hi) {
    float v = lo + (hi - lo) * Value();
    // Rounding can carry v just past a bound, so it is clamped; the second return serves reversed
    // bounds.
    if (lo <= hi) return v < lo ? lo : (v > hi ? hi : v);
    return v < hi ? hi : (v > lo ? lo : v);
}

int Random::Range(int lo, int hi) {
    // The distribution requires its lower bound not to exceed its upper one.
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(g_gen);
}

int Random::RangeInclusive(int lo, int hi) {
    if (hi < lo) return lo;
    std::uniform_int_distribution<int> d(lo, hi);
    return d(g_gen);
}

}  // namespace eng
