/*
 * Makes the services reachable from the console. The ads and analytics commands check their words,
 * act on the objects that Services hands out and answer with JSON, while the registrations map
 * fields and methods of the service components to console names. Bad arguments end in a
 * ConsoleError before anything is changed. The singletons are given as lambdas that read Instance,
 * not as objects, so a lookup finds the component that is live at that moment.
 */
#include "services/ServicesConsole.h"

#include <cmath>

#include "engine/base/DateTime.h"
#include "engine/console/Console.h"
#include "services/AdsProvider.h"
#include "services/AdsStatic.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsSink.h"
#include "services/AppEventsManager.h"
#include "services/GameAdsManager.h"
#include "services/Notificator.h"
#include "services/Services.h"

namespace {

// A missing ad becomes JSON null, which keeps it apart from an ad that exists and reports its
// state by name.
eng::Json AdJson(const std::shared_ptr<Ad>& ad) {
    return ad ? eng::Json(ToString(ad->state())) : eng::Json(nullptr);
}

// Works without a GameAdsManager too: the provider's part is still filled in, and the two ad slots
// read null.
eng::Json AdsState() {
    AdsProvider& p = Services::ads();
    GameAdsManager* m = GameAdsManager::Instance;
    eng::Json shown = nullptr;
    // The card exists only while an ad is on screen, so "showing" stays null otherwise.
    if (const AdCard* c = p.card())
        shown = {{"format", ToString(c->format)},
                 {"title", c->title},
                 {"secondsLeft", c->secondsLeft()},
                 {"canClose", c->canClose()}};
    return {{"provider", p.name()},
            {"interstitial", m ? AdJson(m->interstitial) : eng::Json(nullptr)},
            {"rewarded", m ? AdJson(m->rewardedAd) : eng::Json(nullptr)},
            {"showing", shown},
            {"held", p.loadsHeld()},
            {"failNextShow", p.failNextShow()}};
}

// Runs at most one action and then returns the full state, so the reply already shows its effect.
// Without a word it only reports. An unknown word gets the usage line.
eng::Json AdsCommand(const std::vector<std::string>& a) {
    if (a.size() > 1) throw eng::ConsoleError("unexpected argument: " + a[1]);
    AdsProvider& p = Services::ads();
    std::string what = a.empty() ? "" : a[0];
    if (what == "ready") {
        p.ForceReady();
    } else if (what == "notready") {
        p.ForceNotReady();
    } else if (what == "fail") {
        p.FailNextShow();
    } else if (what == "finish") {
        if (!p.FinishShown()) throw eng::ConsoleError("no ad is being shown");
    } else if (what == "close-early") {
        if (!p.CloseShownEarly()) throw eng::ConsoleError("no ad is being shown");
    } else if (what == "close") {
        // The card is tested first so that the two refusals stay distinct: with a card present, a
        // false from CloseCard means that it is too early to close it.
        if (!p.card()) throw eng::ConsoleError("no ad is being shown");
        if (!p.CloseCard()) throw eng::ConsoleError("the ad cannot be closed yet");
    } else if (!what.empty()) {
        throw eng::ConsoleError("ads [ready|notready|fail|finish|close-early|close]");
    }
    return AdsState();
}

// Without arguments it reports the status, where analyticsLoaded is false when there is no
// controller; with "last N" it returns the sink's records as an array.
eng::Json AnalyticsCommand(const std::vector<std::string>& a) {
    AnalyticsSink& sink = Services::analytics();
    if (a.empty())
        return {{"analyticsLoaded",
                 AnalyticsController::Instance && AnalyticsController::Instance->analyticsLoaded},
                {"collection", sink.analyticsCollectionEnabled()},
                {"file", sink.path()}};
    // The empty case has returned above, so a[0] exists here, and the size test guarantees a[1]
    // for the parsing below.
    if (a[0] != "last" || a.size() != 2) throw eng::ConsoleError("analytics [last N]");
    eng::Json n = eng::Console::ParseToken(a[1]);
    // The sign is checked before the cast to size_t: -1 would otherwise turn into an enormous
    // count. A fraction such as 2.5 fails the integer test.
    if (!n.is_number_integer() || n.get<long long>() < 0)
        throw eng::ConsoleError("N must be a whole number >= 0, got " + a[1]);
    eng::Json out = eng::Json::array();
    for (const auto& r : sink.Last(static_cast<size_t>(n.get<long long>()))) out.push_back(r.ToJson());
    return out;
}

// For the lambdas that fetch the instance themselves: a null Instance becomes a console error
// naming the class instead of a null dereference.
template <class T>
T& Live(T* p, const char* cls) {
    if (!p) throw eng::ConsoleError(std::string(cls) + ".Instance is null");
    return *p;
}

}  // namespace

void RegisterServicesConsole(eng::Console& c) {
    c.AddCommand("ads", AdsCommand);
    c.AddCommand("analytics", AnalyticsCommand);

    // The interstitial time appears twice on purpose of access: nextInterstitial is the bare
    // field, while NextInterstitial goes through the manager's getter and setter. The two ads are
    // read-only and shown by state, since AdJson only converts in that direction.
    c.Singleton<GameAdsManager>("GameAdsManager", [] { return GameAdsManager::Instance; })
        .Field("nextInterstitial", &GameAdsManager::nextInterstitial)
        .Field("testDeviceId", &GameAdsManager::testDeviceId)
        .Property(
            "NextInterstitial",
            [] { return Live(GameAdsManager::Instance, "GameAdsManager").NextInterstitial(); },
            [](float t) { Live(GameAdsManager::Instance, "GameAdsManager").SetNextInterstitial(t); })
        .ReadOnly("rewardedAd",
                  [] { return AdJson(Live(GameAdsManager::Instance, "GameAdsManager").rewardedAd); })
        .ReadOnly("interstitial",
                  [] { return AdJson(Live(GameAdsManager::Instance, "GameAdsManager").interstitial); })
        .Op("ShowRewarded", &GameAdsManager::ShowRewarded)
        .Op("CanShowRewarded", &GameAdsManager::CanShowRewarded)
        .Op("ShowInterstitial", &GameAdsManager::ShowInterstitial)
        .Op("CanShowInterstitial", &GameAdsManager::CanShowInterstitial)
        .Op("CheckWatchedCount", &GameAdsManager::CheckWatchedCount);

    // These are registered as static functions, so no instance lookup is involved.
    c.Static("AdsStatic")
        .Op("InitAdMediation", &AdsStatic::InitAdMediation)
        .Op("CanShowRewarded", &AdsStatic::CanShowRewarded)
        .Op("CanShowInterstitial", &AdsStatic::CanShowInterstitial)
        .Op("ShowRewarded", &AdsStatic::ShowRewarded)
        .Op("ShowInterstitial", &AdsStatic::ShowInterstitial);

    c.Singleton<AnalyticsController>("AnalyticsController", [] { return AnalyticsController::Instance; })
        .Field("analyticsLoaded", &AnalyticsController::analyticsLoaded)
        .Field("remoteConfigSettled", &AnalyticsController::remoteConfigSettled)
        .ReadOnly("app",
                  [] {
                      // The app is a pointer that may be null even when the controller lives, so
                      // it is tested apart from the instance and shown by its path.
                      auto* app = Live(AnalyticsController::Instance, "AnalyticsController").app;
                      return app ? eng::Json(app->path()) : eng::Json(nullptr);
                  })
        .Op("InitializeRemoteConfig", &AnalyticsController::InitializeRemoteConfig)
        .Op("FetchDataAsync", &AnalyticsController::FetchDataAsync)
        .Op("WaitForRemoteConfig", &AnalyticsController::WaitForRemoteConfig)
        .Op("OnTokenReceived", &AnalyticsController::OnTokenReceived)
        .Op("OnMessageReceived", &AnalyticsController::OnMessageReceived);

    c.Singleton<AppEventsManager>("AppEventsManager", [] { return AppEventsManager::Instance; })
        .Op("InitCallback", &AppEventsManager::InitCallback)
        .Op("OnVisibilityChanged", &AppEventsManager::OnVisibilityChanged);

    c.Singleton<Notificator>("Notificator", [] { return Notificator::Instance; })
        .Op("CreateNotification",
            [](const std::string& title, const std::string& text, const std::string& time) {
                // The console hands over the time as text. It is parsed before the Notificator is
                // touched, so unreadable text creates no notification, and the caller gets back
                // what CreateNotification returns.
                auto t = eng::DateTime::Parse(time);
                if (!t) throw eng::ConsoleError("not a date and time like \"1/31/2026 9:05:00 PM\": " + time);
                return Live(Notificator::Instance, "Notificator").CreateNotification(title, text, *t);
            })
        .Op("RemoveNotification", &Notificator::RemoveNotification)
        .Op("ScheduleDailyNotifications", &Notificator::ScheduleDailyNotifications);
}
