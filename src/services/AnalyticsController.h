#pragma once
// Starts analytics, listens to push messaging and fetches remote configuration, whose values replace
// thirteen configuration fields.
//
// Threads: the dependency check and the remote fetch run on worker threads. The dependency check's
// continuation and the assignment of fetched values to the configuration are handed to the main
// thread (drained in Update), so configuration fields and analyticsLoaded are only ever written there.
// FetchComplete itself runs on the fetch's worker thread and touches only thread-safe state.
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "services/AnalyticsSink.h"
#include "services/MainThreadQueue.h"
#include "services/RemoteConfig.h"

class AnalyticsController : public eng::Component {
public:
    /// The live controller (null when none).
    static inline AnalyticsController* Instance = nullptr;

    /// The analytics service's standard events and parameter.
    static constexpr const char* kEventLevelStart = "level_start";
    static constexpr const char* kEventLevelEnd = "level_end";
    static constexpr const char* kParameterLevelName = "level_name";

    /// The analytics service, kept once its dependencies are available; owned by Services.
    AnalyticsSink* app = nullptr;
    /// The service is ready; every analytics event is logged only while this is true.
    bool analyticsLoaded = false;
    /// The launch's remote configuration has settled: the fetch ended and what it brought is applied,
    /// or the service is unavailable and nothing will be fetched.
    bool remoteConfigSettled = false;

    /// Registers the remote defaults from the current configuration and fetches.
    void InitializeRemoteConfig();
    void FetchDataAsync();
    /// The fetch's continuation, on its worker thread.
    void FetchComplete(const FetchTask& fetchTask);
    /// A push-messaging token arrived; it is not used and never logged.
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const std::string& from);

    /// Blocks until the start-up dependency check and the fetch have ended, then applies their results
    /// at once, without advancing game time; returns remoteConfigSettled. Tests and console scenarios
    /// call it before they set remote fields, so a late fetch cannot land on top of their values.
    bool WaitForRemoteConfig();

    /// Logs an analytics event when a controller is live and loaded; dropped otherwise.
    static void LogEvent(const std::string& name, std::vector<AnalyticsParameter> params = {});

    ~AnalyticsController() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnDependenciesChecked(DependencyStatus status);
    void StopWorkers();

    bool duplicate_ = false;
    MainThreadQueue mainThread_;
    std::thread dependencyCheck_;
    eng::Subscription tokenSub_, messageSub_;
};
