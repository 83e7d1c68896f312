/*
 * Runs the launch sequence of analytics. Start checks the sink's dependencies on a worker thread,
 * and the result reaches OnDependenciesChecked through a queue that Update and WaitForRemoteConfig
 * drain. If the sink is available, the controller subscribes to push messages, opens the gate for
 * LogEvent and fetches remote configuration; otherwise it settles at once without a fetch.
 * Teardown joins the check and ends the fetch first, because their callbacks hold a pointer to
 * this controller.
 */
#include "services/AnalyticsController.h"

#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "services/RemoteConfigKeys.h"
#include "services/Services.h"
#include "services/SingletonComponent.h"

void AnalyticsController::Awake() {
    // Remembered because a duplicate must not start a check of its own, nor cancel the live
    // controller's fetch on the shared service in StopWorkers.
    duplicate_ = !ClaimInstance(Instance, *this);
}

void AnalyticsController::Start() {
    if (duplicate_) return;
    AnalyticsSink* sink = &Services::analytics();
    dependencyCheck_ = std::thread([this, sink] {
        DependencyStatus status = sink->CheckAndFixDependencies();
        // Posting is the thread's last step, so once the thread is joined the continuation is
        // known to be in the queue.
        mainThread_.Post([this, status] { OnDependenciesChecked(status); });
    });
}

void AnalyticsController::Update() {
    mainThread_.Drain();
}

void AnalyticsController::OnDependenciesChecked(DependencyStatus status) {
    AnalyticsSink& sink = Services::analytics();
    // Debug mode leaves the sink's collection flag as it was, and it starts off, so LogEvent is
    // then stopped in the sink even when analyticsLoaded is true.
    if (!Config::debugMode) sink.SetAnalyticsCollectionEnabled(true);
    if (status != DependencyStatus::Available) {
        eng::Log::Error("Could not resolve all analytics dependencies: {}", ToString(status));
        // No fetch will follow, so this is the only place that can settle the flag on this path.
        remoteConfigSettled = true;
        return;
    }
    app = &sink;
    tokenSub_ = eng::Subscription(sink.TokenReceived, [this](const std::string& t) { OnTokenReceived(t); });
    messageSub_ =
        eng::Subscription(sink.MessageReceived, [this](const std::string& f) { OnMessageReceived(f); });
    analyticsLoaded = true;
    InitializeRemoteConfig();
}

void AnalyticsController::InitializeRemoteConfig() {
    RemoteConfigKeys::RegisterDefaults(Services::remoteConfig());
    eng::Log::Info("Remote config ready!");
    FetchDataAsync();
}

void AnalyticsController::FetchDataAsync() {
    eng::Log::Info("Fetching data...");
    Services::remoteConfig().FetchAsync(eng::TimeSpan{}, [this](const FetchTask& t) { FetchComplete(t); });
}

void AnalyticsController::FetchComplete(const FetchTask& fetchTask) {
    if (fetchTask.IsCanceled())
        eng::Log::Info("Fetch canceled.");
    else if (fetchTask.IsFaulted())
        eng::Log::Info("Fetch encountered an error.");
    else if (fetchTask.IsCompleted())
        eng::Log::Info("Fetch completed successfully!");

    RemoteConfig& rc = Services::remoteConfig();
    ConfigInfo info = rc.Info();
    // The outcome is chosen from the service's last fetch status; the task's own state above only
    // picks a log line.
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success: {
            rc.Activate();
            eng::Log::Info("Remote data loaded and ready (last fetch time {}).", info.fetchTime.ToString());
            RemoteConfigKeys::Values values = RemoteConfigKeys::Read(rc);
            // Apply and the flag share one queued step, so the main thread sees the flag set only
            // after the values are in place.
            mainThread_.Post([this, values = std::move(values)] {
                RemoteConfigKeys::Apply(values);
                remoteConfigSettled = true;
            });
            return;
        }
        case LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case FetchFailureReason::Error:
                    // The source's own words (the path or address and what went wrong) say why.
                    if (fetchTask.IsFaulted() && !fetchTask.error.empty())
                        eng::Log::Warn("Fetch failed: {}", fetchTask.error);
                    else
                        eng::Log::Info("Fetch failed for unknown reason");
                    break;
                case FetchFailureReason::Throttled:
                    eng::Log::Info("Fetch throttled until {}", info.throttledEndTime.ToString());
                    break;
                case FetchFailureReason::Invalid:
                    break;
            }
            break;
        case LastFetchStatus::Pending:
            eng::Log::Info("Latest Fetch call still pending.");
            break;
    }
    // Failed and pending fetches settle too, leaving the configuration fields as they are.
    mainThread_.Post([this] { remoteConfigSettled = true; });
}

bool AnalyticsController::WaitForRemoteConfig() {
    if (duplicate_) return false;
    if (dependencyCheck_.joinable()) dependencyCheck_.join();
    mainThread_.Drain();  // the dependency check's continuation starts the fetch
    Services::remoteConfig().WaitIdle();
    mainThread_.Drain();  // the fetch's result
    return remoteConfigSettled;
}

void AnalyticsController::OnTokenReceived(const std::string&) {}

void AnalyticsController::OnMessageReceived(const std::string& from) {
    eng::Log::Info("Received a new message from: {}", from);
}

void AnalyticsController::LogEvent(const std::string& name, std::vector<AnalyticsParameter> params) {
    // A missing controller or an unfinished check drops the event; it is not kept for later.
    if (!Instance || !Instance->analyticsLoaded) return;
    Services::analytics().LogEvent(name, std::move(params));
}

void AnalyticsController::StopWorkers() {
    // Destroying a std::thread that is still joinable terminates the program. OnDestroy and the
    // destructor both come here, and the second call finds nothing to join.
    if (dependencyCheck_.joinable()) dependencyCheck_.join();
    // Continuations call back into this controller; none may outlive it.
    if (!duplicate_) {
        Services::remoteConfig().CancelAll();
        Services::remoteConfig().WaitIdle();
    }
}

void AnalyticsController::OnDestroy() {
    StopWorkers();
    tokenSub_.Reset();
    messageSub_.Reset();
    // The comparison keeps a duplicate from clearing the live controller's pointer.
    if (Instance == this) Instance = nullptr;
}

AnalyticsController::~AnalyticsController() {
    StopWorkers();
    if (Instance == this) Instance = nullptr;
}
