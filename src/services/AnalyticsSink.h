#pragma once
// Where analytics and social app events go on the desktop: one JSON object per line in a file of the
// data directory ({"time", "event", "params", and "social": true for app events}), plus the most recent
// events in memory for the console. An empty path keeps events in memory only.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Json.h"

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

/// A named event parameter: text, 64-bit integer or floating-point number.
struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;

    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(std::int64_t{v}) {}
    AnalyticsParameter(std::string n, long v) : name(std::move(n)), value(std::int64_t{v}) {}
    AnalyticsParameter(std::string n, long long v) : name(std::move(n)), value(std::int64_t{v}) {}
    AnalyticsParameter(std::string n, float v) : name(std::move(n)), value(static_cast<double>(v)) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
};

struct AnalyticsRecord {
    std::string time;
    std::string event;
    std::vector<AnalyticsParameter> params;
    bool social = false;

    /// The record as it is written, one line of the file.
    eng::Json ToJson() const;
};

enum class DependencyStatus { Available, UnavailablePermission, UnavailableOther };
const char* ToString(DependencyStatus s);

class AnalyticsSink {
public:
    explicit AnalyticsSink(std::string path);
    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;

    const std::string& path() const { return path_; }

    /// Makes sure the file can be written (creating its folder); safe on any thread.
    DependencyStatus CheckAndFixDependencies();
    /// Analytics events are written only while collection is on; social app events always are.
    void SetAnalyticsCollectionEnabled(bool on);
    bool analyticsCollectionEnabled() const;

    /// Main thread. The time is the local clock's.
    void LogEvent(const std::string& name, std::vector<AnalyticsParameter> params = {});
    void LogAppEvent(const std::string& name, std::vector<AnalyticsParameter> params = {});

    /// The last n events written, oldest first.
    std::vector<AnalyticsRecord> Last(size_t n) const;
    /// How many events the console can look back on.
    static constexpr size_t kRecentCapacity = 1000;

    /// Push messaging: a registration token arrived / a message arrived from a sender. Nothing on the
    /// desktop raises these except tests and the console.
    eng::Event<const std::string&> TokenReceived;
    eng::Event<const std::string&> MessageReceived;

private:
    void Write(AnalyticsRecord r);

    std::string path_;
    mutable std::mutex mu_;
    std::FILE* file_ = nullptr;
    bool collection_ = false;
    bool writeFailed_ = false;
    std::deque<AnalyticsRecord> recent_;
};
