#pragma once
// The static advertising facade of the start-up flow; it answers from GameAdsManager.Instance.
class AdsStatic {
public:
    /// The consent hook, called with the player's stored advertising consent. House ads are never
    /// personalised, so it changes nothing.
    static void InitAdMediation(bool hasConsent);
    static bool CanShowRewarded();
    static bool CanShowInterstitial();
    static bool ShowRewarded();
    static void ShowInterstitial();
};
