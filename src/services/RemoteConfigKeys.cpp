#include "services/RemoteConfigKeys.h"

#include <cstdint>
#include <limits>

#include "data/Config.h"
#include "engine/base/Log.h"
#include "services/RemoteConfig.h"

namespace {

struct FloatKey {
    const char* key;
    float* field;
};
struct IntKey {
    const char* key;
    int* field;
};

const FloatKey kFloatKeys[] = {
    {"interstitial_timer", &Config::interstitialTimer},
    {"next_interstitial_after_rewarded", &Config::nextInterstitialAfterRewarded},
    {"config_dmg_coeff", &Config::configDmgCoeff},
    {"config_hp_coeff", &Config::configHpCoeff},
};
const IntKey kIntKeys[] = {
    {"showInterstitialAds", &Config::showInterstitialAds},
    {"reviveForCrystals", &Config::reviveForCrystals},
    {"reviveCrystalsCost", &Config::reviveCrystalsCost},
    {"healKitsPromoForCrystals", &Config::healKitsPromoForCrystals},
    {"healKitsPromoCrystalsCost", &Config::healKitsPromoCrystalsCost},
    {"craftSlotsForCrystals", &Config::craftSlotsForCrystals},
    {"craftSlotsCrystalsCost", &Config::craftSlotsCrystalsCost},
    {"startCrystals", &Config::startCrystals},
    {"promo1CrystalsCost", &Config::promo1CrystalsCost},
};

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
            v.floats.emplace_back();
            continue;
        }
        try {
            v.floats.push_back(static_cast<float>(cv.LongValue()));
        } catch (const RemoteValueParseError&) {
            v.failedKey = k.key;
            v.failedText = cv.StringValue();
            return v;
        }
    }
    for (const auto& k : kIntKeys) {
        ConfigValue cv = rc.GetValue(k.key);
        if (cv.source() != ValueSource::RemoteValue) {
            v.ints.emplace_back();
            continue;
        }
        auto n = ParseWholeNumber(cv.StringValue(), std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max());
        if (!n) {
            v.failedKey = k.key;
            v.failedText = cv.StringValue();
            return v;
        }
        v.ints.push_back(static_cast<int>(*n));
    }
    v.showInterstitialAdsRaw = rc.GetValue("showInterstitialAds").StringValue();
    v.complete = true;
    return v;
}

void RemoteConfigKeys::Apply(const Values& v) {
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
