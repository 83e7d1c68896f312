#pragma once
// Ads for tests and scripted runs: every load is filled on the next tick unless loads are held
// (ForceNotReady); nothing is random and nothing depends on time.
#include "services/AdsProvider.h"

class ScriptedAdsProvider : public AdsProvider {
public:
    explicit ScriptedAdsProvider(float rewardedCountdown = 5, float interstitialCloseAfter = 2)
        : AdsProvider(Timings{rewardedCountdown, interstitialCloseAfter}) {}
    const char* name() const override { return "scripted"; }

protected:
    std::optional<bool> LoadOutcome(const Ad&, float) override { return true; }
    void FillCard(AdCard& card) override {
        card.title = "Scripted ad";
        card.text = card.unitId;
    }
};
