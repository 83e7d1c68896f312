/*
 * Supplies the timing, the fill decision and the card texts that the AdsProvider base asks for
 * through its virtual methods. LoadPromos reads the texts beforehand, and the constructor takes
 * them over.
 */
#include "services/HouseAdsProvider.h"

#include <fstream>

#include "engine/base/Json.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"

HouseAdsProvider::HouseAdsProvider(const ServicesSettings& s, std::vector<HousePromo> promos, unsigned seed)
    : AdsProvider(Timings{s.rewardedCountdown, s.interstitialCloseAfter}),
      loadTime_(s.loadTime),
      fillRate_(s.fillRate),
      promos_(std::move(promos)),
      rng_(seed) {
    thisDevice = s.testDeviceId;
}

// No value means still loading. Once loadTime_ has passed, one draw between 0 and 1 decides: a
// fillRate_ of 0.8 fills about eight loads in ten, 0 fills none.
std::optional<bool> HouseAdsProvider::LoadOutcome(const Ad&, float elapsed) {
    if (elapsed < loadTime_) return std::nullopt;
    // Its own generator: ad fill must not shift the game's seeded draws.
    return std::uniform_real_distribution<float>(0, 1)(rng_) < fillRate_;
}

void HouseAdsProvider::FillCard(AdCard& card) {
    if (promos_.empty()) {
        card.title = "Drovask";
        card.text = "Keep fighting!";
        return;
    }
    // Takes the promotions in turn: with three, the indexes run 0, 1, 2, 0.
    const HousePromo& p = promos_[nextPromo_++ % promos_.size()];
    card.title = p.title;
    card.text = p.text;
}

std::vector<HousePromo> HouseAdsProvider::LoadPromos(const std::string& path) {
    std::vector<HousePromo> out;
    try {
        eng::Json j = eng::LoadJsonFile(path);
        for (const auto& p : j.at("promos"))
            out.push_back({p.at("title").get<std::string>(), p.at("text").get<std::string>()});
    } catch (const std::exception& e) {
        eng::Log::Warn("house ads ignored: {}", e.what());
        // Drops entries read before the bad one, so a file counts whole or not at all.
        out.clear();
    }
    return out;
}
