#pragma once
// The services' build and machine settings: ad units, the house-ad timings, the remote configuration
// source. Defaults are compiled in; $XDG_CONFIG_HOME/drovask/services.json may override any of them.
#include <string>

struct ServicesSettings {
    /// Ad units: the test ones are used in debug builds.
    std::string interstitialTestUnit = "ca-app-pub-3940256099942544/1033173712";
    std::string interstitialUnit = "drovask-house/interstitial";
    std::string rewardedTestUnit = "ca-app-pub-3940256099942544/5224354917";
    std::string rewardedUnit = "drovask-house/rewarded";
    /// Registered as a test device in every ad request (32 hexadecimal digits).
    std::string testDeviceId = "3F1A9C2E7B4D4E8A9F0C6B1D2E3A4F5B";
    /// Seconds a rewarded ad must stay open to earn its reward.
    float rewardedCountdown = 5;
    /// Seconds before an interstitial can be closed.
    float interstitialCloseAfter = 2;
    /// Share of ad loads that succeed, 0..1.
    float fillRate = 0.9f;
    /// Seconds one ad load takes.
    float loadTime = 1.5f;
    /// Where the remote configuration document is fetched from; empty means remote_config.json in the
    /// data directory.
    std::string remoteConfigUrl;
    /// Seconds before a remote configuration download gives up.
    float remoteConfigTimeout = 10;
    /// Show due notifications on the desktop when a notification service runs (else in the game).
    bool desktopNotifications = true;

    /// $XDG_CONFIG_HOME/drovask/services.json
    static std::string DefaultPath();
    /// The defaults overridden by the keys of the JSON object in path. A missing file gives the
    /// defaults; an unreadable or malformed one, or a value of the wrong type or out of its range, is
    /// logged and skipped.
    static ServicesSettings Load(const std::string& path);
};
