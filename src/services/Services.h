#pragma once
// The outside services the game calls, one instance of each for the program. Before Init (and in
// tests) they are in-memory: scripted ads, analytics kept in memory, no remote values, notifications
// shown in the game. Tests may swap any of them, on the main thread and while no remote fetch runs (a
// fetch's continuation reads remoteConfig() from its worker thread).
#include <memory>
#include <string>

#include "services/ServicesSettings.h"

class AdsProvider;
class AnalyticsSink;
class RemoteConfig;
class SocialSdk;
class LocalNotifications;
class ReviewService;

class Services {
public:
    /// The program's services: house ads, analytics.jsonl and remote_config.json (or the settings' URL)
    /// in dataDir, desktop notifications when the settings allow them.
    static void Init(const std::string& dataDir, const ServicesSettings& settings);
    /// Back to the in-memory services; waits for running fetches.
    static void Reset();

    static const ServicesSettings& settings();
    static AdsProvider& ads();
    static AnalyticsSink& analytics();
    static RemoteConfig& remoteConfig();
    static SocialSdk& social();
    static LocalNotifications& notifications();
    static ReviewService& review();

    static void SetSettings(const ServicesSettings& s);
    static void SetAds(std::unique_ptr<AdsProvider> p);
    static void SetAnalytics(std::unique_ptr<AnalyticsSink> p);
    static void SetRemoteConfig(std::unique_ptr<RemoteConfig> p);
    static void SetNotifications(std::unique_ptr<LocalNotifications> p);
};

/// Init with the settings of $XDG_CONFIG_HOME/drovask/services.json; the program calls it with its data
/// directory before the start scene loads.
void InitServices(const std::string& dataDir);
