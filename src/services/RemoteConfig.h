#pragma once
// Remote configuration: defaults, a fetch of the remote document on a worker thread, activation and
// typed reads. The fetch's continuation runs on that worker thread; everything here is safe to call
// from any thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/DateTime.h"
#include "services/RemoteConfigSource.h"

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

struct ConfigInfo {
    /// When the last successful fetch was asked for.
    eng::DateTime fetchTime;
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    eng::DateTime throttledEndTime;
};

/// A value that is not the number it is read as.
struct RemoteValueParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Whole number in [lo, hi] from decimal text (surrounding white space and a sign allowed).
std::optional<std::int64_t> ParseWholeNumber(const std::string& text, std::int64_t lo, std::int64_t hi);

class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}
    const std::string& StringValue() const { return text_; }
    /// The text as a 64-bit whole number; throws RemoteValueParseError otherwise ("1.5", "").
    std::int64_t LongValue() const;
    ValueSource source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

/// How a fetch ended. As with tasks of the analytics service, IsCompleted holds for every ended task,
/// so callers test IsCanceled and IsFaulted first.
struct FetchTask {
    enum class Status { RanToCompletion, Faulted, Canceled };
    Status status = Status::RanToCompletion;
    std::string error;
    bool IsCanceled() const { return status == Status::Canceled; }
    bool IsFaulted() const { return status == Status::Faulted; }
    bool IsCompleted() const { return true; }
};

/// A registered default: floats as float, integers as 32-bit integer.
using RemoteDefault = std::variant<float, std::int32_t, std::string>;

class RemoteConfig {
public:
    explicit RemoteConfig(std::unique_ptr<RemoteConfigSource> source);
    /// Cancels fetches still running and waits for their continuations.
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;

    void SetDefaults(const std::vector<std::pair<std::string, RemoteDefault>>& defaults);
    /// Fetches unless a successful fetch is younger than cacheExpiration (zero: always fetch). Returns at
    /// once; `continuation` runs on the worker thread when the fetch ends.
    void FetchAsync(eng::TimeSpan cacheExpiration, std::function<void(const FetchTask&)> continuation);
    /// Makes the last fetched values the active ones; false when nothing new was fetched.
    bool Activate();
    /// The active remote value, else the default, else an empty static value.
    ConfigValue GetValue(const std::string& key) const;
    ConfigInfo Info() const;
    /// Running fetches end as cancelled.
    void CancelAll();
    /// Waits until no fetch and no continuation is running.
    void WaitIdle();
    size_t runningFetches() const;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> cancel;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void Run(std::uint64_t id, eng::DateTime asked, eng::TimeSpan expiration, std::atomic<bool>& cancel,
             const std::function<void(const FetchTask&)>& continuation);
    void ReapFinished();

    std::unique_ptr<RemoteConfigSource> source_;
    mutable std::mutex mu_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::optional<std::map<std::string, std::string>> fetched_;
    ConfigInfo info_;
    bool everFetched_ = false;
    std::uint64_t latest_ = 0;
    mutable std::mutex workersMu_;
    std::vector<Worker> workers_;
};

const char* ToString(LastFetchStatus s);
