/*
 * Keeps the program's outside services in one function-local static and hands out references to
 * them. Init fills the main slots with the configured implementations, while an accessor that
 * finds its slot empty creates an in-memory default there, so callers get a working object whether
 * or not Init has run. Reset, Init and the Set functions destroy the objects they replace, so a
 * reference from an accessor must not be kept across them.
 */
#include "services/Services.h"

#include <filesystem>

#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "services/AdsProvider.h"
#include "services/AnalyticsSink.h"
#include "services/HouseAdsProvider.h"
#include "services/LibnotifyPresenter.h"
#include "services/LocalNotifications.h"
#include "services/RemoteConfig.h"
#include "services/ReviewService.h"
#include "services/ScriptedAdsProvider.h"
#include "services/SocialSdk.h"

namespace {

struct All {
    ServicesSettings settings;
    std::unique_ptr<AdsProvider> ads;
    std::unique_ptr<AnalyticsSink> analytics;
    std::unique_ptr<RemoteConfig> remote;
    std::unique_ptr<SocialSdk> social;
    std::unique_ptr<LocalNotifications> notifications;
    std::unique_ptr<ReviewService> review;
    // The members are still alive while this body runs, so Reset can reach them through Get and
    // destroy them in its own order instead of the reverse of their declaration.
    ~All() { Services::Reset(); }
};

All& Get() {
    static All a;
    return a;
}

// Calls make only for an empty slot, so whatever make reads from the settings is fixed at the
// first use.
template <class T, class Make>
T& Lazy(std::unique_ptr<T>& p, Make make) {
    if (!p) p = make();
    return *p;
}

}  // namespace

void Services::Init(const std::string& dataDir, const ServicesSettings& s) {
    // Slots that are not assigned below, social and review, are left empty by this and get created
    // on first use.
    Reset();
    All& a = Get();
    a.settings = s;
    auto dir = std::filesystem::path(dataDir);
    a.ads = std::make_unique<HouseAdsProvider>(
        s, HouseAdsProvider::LoadPromos(eng::Paths::Content("house_ads.json")),
        static_cast<unsigned>(eng::Random::CurrentSeed()));
    a.analytics = std::make_unique<AnalyticsSink>((dir / "analytics.jsonl").string());
    if (!s.remoteConfigUrl.empty())
        a.remote = std::make_unique<RemoteConfig>(
            std::make_unique<UrlRemoteConfigSource>(s.remoteConfigUrl, s.remoteConfigTimeout));
    else
        a.remote = std::make_unique<RemoteConfig>(
            std::make_unique<FileRemoteConfigSource>((dir / "remote_config.json").string()));
    // Stays null when the settings turn desktop notifications off, the same presenter the
    // in-memory default gets.
    std::unique_ptr<NotificationPresenter> desktop;
    if (s.desktopNotifications) desktop = std::make_unique<LibnotifyPresenter>();
    a.notifications = std::make_unique<LocalNotifications>(std::move(desktop));
}

void Services::Reset() {
    All& a = Get();
    // Remote configuration first: its continuations may still be running.
    a.remote.reset();
    a.ads.reset();
    a.social.reset();
    a.notifications.reset();
    a.review.reset();
    a.analytics.reset();
    // A scripted ads provider created after this takes the compiled-in timings again, 5 and 2
    // seconds.
    a.settings = ServicesSettings{};
}

const ServicesSettings& Services::settings() {
    return Get().settings;
}

AdsProvider& Services::ads() {
    // The timings are copied into the provider here, so SetSettings has to come before the first
    // ads() call to affect them.
    return Lazy(Get().ads, [] {
        const auto& s = Get().settings;
        return std::make_unique<ScriptedAdsProvider>(s.rewardedCountdown, s.interstitialCloseAfter);
    });
}

AnalyticsSink& Services::analytics() {
    return Lazy(Get().analytics, [] { return std::make_unique<AnalyticsSink>(""); });
}

RemoteConfig& Services::remoteConfig() {
    return Lazy(Get().remote,
                [] { return std::make_unique<RemoteConfig>(std::make_unique<FileRemoteConfigSource>("")); });
}

SocialSdk& Services::social() {
    return Lazy(Get().social, [] { return std::make_unique<SocialSdk>(); });
}

LocalNotifications& Services::notifications() {
    return Lazy(Get().notifications, [] { return std::make_unique<LocalNotifications>(nullptr); });
}

ReviewService& Services::review() {
    return Lazy(Get().review, [] { return std::make_unique<ReviewService>(); });
}

void Services::SetSettings(const ServicesSettings& s) {
    Get().settings = s;
}
// Passing null empties the slot, and the next ads() call builds the scripted provider again; the
// other Set functions work the same way.
void Services::SetAds(std::unique_ptr<AdsProvider> p) {
    Get().ads = std::move(p);
}
void Services::SetAnalytics(std::unique_ptr<AnalyticsSink> p) {
    Get().analytics = std::move(p);
}
void Services::SetRemoteConfig(std::unique_ptr<RemoteConfig> p) {
    Get().remote = std::move(p);
}
void Services::SetNotifications(std::unique_ptr<LocalNotifications> p) {
    Get().notifications = std::move(p);
}

void InitServices(const std::string& dataDir) {
    Services::Init(dataDir, ServicesSettings::Load(ServicesSettings::DefaultPath()));
}
