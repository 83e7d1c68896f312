#pragma once
// The desktop's ads: the game's own promotions on a full-screen card. A load takes a set time and is
// filled at a set rate, so the game's "not ready" paths happen for real.
#include <random>
#include <string>
#include <vector>

#include "services/AdsProvider.h"
#include "services/ServicesSettings.h"

struct HousePromo {
    std::string title;
    std::string text;
};

class HouseAdsProvider : public AdsProvider {
public:
    HouseAdsProvider(const ServicesSettings& s, std::vector<HousePromo> promos, unsigned seed = 1);
    const char* name() const override { return "house"; }

    /// The promotions of content/house_ads.json ({"promos": [{"title", "text"}, ...]}); empty when the
    /// file is missing or malformed (logged).
    static std::vector<HousePromo> LoadPromos(const std::string& path);

protected:
    std::optional<bool> LoadOutcome(const Ad& ad, float elapsed) override;
    void FillCard(AdCard& card) override;

private:
    float loadTime_;
    float fillRate_;
    std::vector<HousePromo> promos_;
    size_t nextPromo_ = 0;
    std::mt19937 rng_;
};
