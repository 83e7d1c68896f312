/*
 * Copies activated remote values into the static Config fields through two tables that pair each
 * key with a field and its accepted range. RegisterDefaults hands the current fields to
 * RemoteConfig, Read turns remote text into a Values object, and Apply writes that object back to
 * the fields. Slot i of Values belongs to row i of the matching table, so both steps depend on the
 * same table order.
 */
#include "services/RemoteConfigKeys.h"

#include <cstdint>
#include <limits>

#include "data/Config.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "services/RemoteConfig.h"

namespace {

// Each key with the range a value must lie in to be used: a value outside it would leave the game
// unplayable (a health coefficient of 0 makes every zombie unkillable) and is refused, keeping the field.
struct FloatKey {
    const char* key;
    float* field;
    std::int64_t min, max;
};
struct IntKey {
    const char* key;
    int* field;
    std::int64_t min, max;
};

constexpr std::int64_t kDay = 86400, kMaxCost = 1000000;

// Row order matters beyond the slots: a value that does not parse stops the update there, so
// moving a row changes which keys still get applied. The bounds are whole numbers because float
// keys are also read as whole numbers.
const FloatKey kFloatKeys[] = {
    {"interstitial_timer", &Config::interstitialTimer, 1, kDay},
    {"next_interstitial_after_rewarded", &Config::nextInterstitialAfterRewarded, 1, kDay},
    {"config_dmg_coeff", &Config::configDmgCoeff, 1, 100},
    {"config_hp_coeff", &Config::configHpCoeff, 1, 100},
};
const IntKey kIntKeys[] = {
    {"showInterstitialAds", &Config::showInterstitialAds, 0, 1},
    {"reviveForCrystals", &Config::reviveForCrystals, 0, 1},
    {"reviveCrystalsCost", &Config::reviveCrystalsCost, 0, kMaxCost},
    {"healKitsPromoForCrystals", &Config::healKitsPromoForCrystals, 0, 1},
    {"healKitsPromoCrystalsCost", &Config::healKitsPromoCrystalsCost, 0, kMaxCost},
    {"craftSlotsForCrystals", &Config::craftSlotsForCrystals, 0, 1},
    {"craftSlotsCrystalsCost", &Config::craftSlotsCrystalsCost, 0, kMaxCost},
    {"startCrystals", &Config::startCrystals, 0, kMaxCost},
    {"promo1CrystalsCost", &Config::promo1CrystalsCost, 0, kMaxCost},
};

template <class Key>
bool InRange(const Key& k, std::int64_t v, const std::string& text, RemoteConfigKeys::Values& out) {
    // Both bounds are accepted. For "config_hp_coeff" with bounds 1 and 100, the text "1" passes,
    // while "0" parses but is recorded as refused and the caller leaves its slot empty.
    if (v >= k.min && v <= k.max) return true;
    out.refused.push_back({k.key, text, k.min, k.max});
    return false;
}

}  // namespace

namespace {
// The current value of a key's field, for the log.
std::string FieldText(const std::string& key) {
    for (const auto& k : kFloatKeys)
        if (key == k.key) return eng::FloatToString(*k.field);
    for (const auto& k : kIntKeys)
        if (key == k.key) return std::to_string(*k.field);
    return "";
}
}  // namespace

std::vector<std::string> RemoteConfigKeys::Keys() {
    std::vector<std::string> out;
    for (const auto& k : kFloatKeys) out.push_back(k.key);
    for (const auto& k : kIntKeys) out.push_back(k.key);
    return out;
}

void RemoteConfigKeys::RegisterDefaults(RemoteConfig& rc) {
    std::vector<std::pair<std::string, RemoteDefault>> defaults;
    for (const auto& k : kFloatKeys) defaults.emplace_back(k.key, *k.field);
    for (const auto& k : kIntKeys) defaults.emplace_back(k.key, std::int32_t{*k.field});
    rc.SetDefaults(defaults);
}

RemoteConfigKeys::Values RemoteConfigKeys::Read(const RemoteConfig& rc) {
    Values v;
    for (const auto& k : kFloatKeys) {
        ConfigValue cv = rc.GetValue(k.key);
        if (cv.source() != ValueSource::RemoteValue) {
            // An empty slot keeps later slots lined up with their rows and tells Apply to leave
            // the field alone.
            v.floats.emplace_back();
            continue;
        }
        std::int64_t n;
        try {
            n = cv.LongValue();
        } catch (const RemoteValueParseError&) {
            // Returning early leaves the vectors short, and their length marks where Apply stops.
            // If "config_dmg_coeff" holds "1.5", floats has two slots and ints none, so at most
            // the first two fields change.
            v.failedKey = k.key;
            v.failedText = cv.StringValue();
            return v;
        }
        if (InRange(k, n, cv.StringValue(), v))
            v.floats.push_back(static_cast<float>(n));
        else
            v.floats.emplace_back();
    }
    for (const auto& k : kIntKeys) {
        ConfigValue cv = rc.GetValue(k.key);
        if (cv.source() != ValueSource::RemoteValue) {
            v.ints.emplace_back();
            continue;
        }
        // The 32-bit limits decide which kind of failure this is. For "startCrystals",
        // "3000000000" does not fit and ends the read, while "1000001" fits but exceeds kMaxCost,
        // so it is only refused and reading goes on.
        auto n = ParseWholeNumber(cv.StringValue(), std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max());
        if (!n) {
            v.failedKey = k.key;
            v.failedText = cv.StringValue();
            return v;
        }
        if (InRange(k, *n, cv.StringValue(), v))
            v.ints.push_back(static_cast<int>(*n));
        else
            v.ints.emplace_back();
    }
    // GetValue falls back to the default, so this text may be the registered default rather than a
    // remote value.
    v.showInterstitialAdsRaw = rc.GetValue("showInterstitialAds").StringValue();
    // Refused values do not prevent this; it means only that no key failed to parse.
    v.complete = true;
    return v;
}

void RemoteConfigKeys::Apply(const Values& v) {
    // A refused key has an empty slot, so the value printed here is also the one the field holds
    // after the assignments below.
    for (const Refused& r : v.refused)
        eng::Log::Warn(
            "Remote config: \"{}\" = \"{}\" refused: it must lie between {} and {}; the value stays {}",
            r.key, r.text, r.min, r.max, FieldText(r.key));
    for (size_t i = 0; i < v.floats.size() && i < std::size(kFloatKeys); ++i)
        if (v.floats[i]) *kFloatKeys[i].field = *v.floats[i];
    for (size_t i = 0; i < v.ints.size() && i < std::size(kIntKeys); ++i)
        if (v.ints[i]) *kIntKeys[i].field = *v.ints[i];
    if (v.failedKey) {
        // The remaining keys keep their values; say which one stopped the update so a bad remote value
        // does not go unnoticed.
        eng::Log::Warn(
            "Remote config: \"{}\" = \"{}\" is not a whole number; it and the later keys were not applied",
            *v.failedKey, v.failedText);
        return;
    }
    if (v.complete)
        eng::Log::Info("showInterstitialAds - {} raw - {}", Config::showInterstitialAds,
                       v.showInterstitialAdsRaw);
}
