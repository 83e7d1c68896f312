#pragma once
// The growth series behind prices, item stats, gold scaling and adventures difficulty, and the piecewise
// level curve of skills and item secondary stats. Series grow on demand and keep what they computed.
#include <array>
#include <map>
#include <string>
#include <vector>

class Fibo {
public:
    /// Series name to its values for levels 1, 2, 3, ...
    static std::map<std::string, std::vector<float>> fiboDict;
    /// Series name to its growth per level beyond the seeds.
    static const std::map<std::string, float> coeffs;

    /// The highest level a series is computed to (prices, stats and rewards stay far below it).
    static constexpr int kMaxLevel = 1000;
    /// The value of series `type` at `level` (1-based). A level below 1 or above kMaxLevel, or an unknown
    /// series, throws std::out_of_range.
    static float GetFibo(const std::string& type, int level);
    /// [0] the total bonus at level `lvl` for scale `skillCoeff`, [1] what the next level adds; both
    /// rounded to 2 decimals, halves to even.
    static std::array<float, 2> GetSkillPlateAddonalValue(int lvl, float skillCoeff);
};
