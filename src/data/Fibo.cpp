/*
 * Supplies level-based numbers in two ways: named series that grow geometrically from hand-set
 * seeds, and a bonus curve computed directly in five-level bands. GetFibo extends the shared
 * static vectors in fiboDict when a higher level is asked for, so later calls just index them. The
 * band curve keeps no state.
 */
#include "data/Fibo.h"

#include <stdexcept>

#include "data/Rounding.h"

std::map<std::string, std::vector<float>> Fibo::fiboDict{
    {"craftGold", {100.f}},
    {"skillsCosts", {100.f, 300.f, 500.f, 750.f}},
    {"receivingGoldBasedOnProgressLvl", {1.f}},
    {"itemPower",
     {1.15f, 1.3f, 1.4f, 1.6f, 1.8f, 2.f, 2.1f, 2.3f, 2.55f, 2.85f, 3.15f, 3.5f, 3.6f, 3.8f, 4.3f, 4.8f, 5.4f,
      6.f}},
    {"itemHealth",
     {0.5f, 0.9f, 1.4f, 1.8f, 2.f, 2.2f, 2.4f, 2.6f, 2.8f, 3.1f, 3.3f, 3.6f, 3.9f, 4.3f, 4.75f, 5.3f, 5.9f,
      6.6f}},
    {"adventuresDmg", {1.7f}},
    {"adventuresHp", {2.55f}},
};

// Keys must match those of fiboDict, because GetFibo throws for a name found in just one of the
// two maps.
const std::map<std::string, float> Fibo::coeffs{
    {"craftGold", 0.12f},    {"skillsCosts", 0.25f}, {"receivingGoldBasedOnProgressLvl", 0.12f},
    {"itemPower", 0.1f},     {"itemHealth", 0.1f},   {"adventuresDmg", 0.07f},
    {"adventuresHp", 0.07f},
};

float Fibo::GetFibo(const std::string& type, int level) {
    if (level < 1) throw std::out_of_range("Fibo level " + std::to_string(level) + " is below 1");
    // The cache grows to the level asked for; no level of the game comes near this.
    if (level > kMaxLevel)
        throw std::out_of_range("Fibo level " + std::to_string(level) + " is above " +
                                std::to_string(kMaxLevel));
    auto series = fiboDict.find(type);
    auto growth = coeffs.find(type);
    if (series == fiboDict.end() || growth == coeffs.end()) throw std::out_of_range("no Fibo series " + type);
    std::vector<float>& values = series->second;
    const float g = growth->second;
    // Each new value is the last one times 1 + g: skillsCosts level 5 is 750 + 750 * 0.25 = 937.5.
    // Every series needs a seed, since back() on an empty vector is undefined.
    while (static_cast<int>(values.size()) < level) {
        const float last = values.back();
        const float step = last * g;
        values.push_back(last + step);
    }
    return values[static_cast<size_t>(level - 1)];
}

std::array<float, 2> Fibo::GetSkillPlateAddonalValue(int lvl, float k) {
    const float a = 0.3f * k, b = 0.5f * k, d = 0.2f * k, e = 0.1f * k;
    float total, next;
    // At the last level of a band the next gain already uses the following rate: with k = 1, level
    // 5 gives 2.5 and next 0.3, while level 7 gives 2.5 + 0.6 = 3.1.
    if (lvl <= 5) {
        total = b * static_cast<float>(lvl);
        next = lvl == 5 ? a : b;
    } else if (lvl <= 10) {
        total = 5 * b + a * static_cast<float>(lvl - 5);
        next = lvl == 10 ? d : a;
    } else if (lvl <= 15) {
        total = 5 * b + 5 * a + d * static_cast<float>(lvl - 10);
        next = lvl == 15 ? e : d;
    } else {
        total = 5 * b + 5 * a + 5 * d + e * static_cast<float>(lvl - 15);
        next = e;
    }
    return {Rounding::HalfEven(total, 2), Rounding::HalfEven(next, 2)};
}
