/*
 * Stores events as JSON lines in an append-only file and keeps the latest ones in memory.
 * CheckAndFixDependencies opens the file, and LogEvent and LogAppEvent both end in Write, which
 * serialises, flushes and then remembers the record. One mutex guards the file, the flags and the
 * deque, so the check may run on a worker while the main thread logs.
 */
#include "services/AnalyticsSink.h"

#include <cerrno>
#include <filesystem>

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"

eng::Json AnalyticsRecord::ToJson() const {
    eng::Json p = eng::Json::object();
    // Each value keeps its stored type, so integers remain JSON numbers. If two parameters share a
    // name, the later one replaces the earlier.
    for (const auto& a : params) std::visit([&](const auto& v) { p[a.name] = v; }, a.value);
    eng::Json j{{"time", time}, {"event", event}, {"params", std::move(p)}};
    if (social) j["social"] = true;
    return j;
}

const char* ToString(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

AnalyticsSink::AnalyticsSink(std::string path) : path_(std::move(path)) {}

AnalyticsSink::~AnalyticsSink() {
    if (file_) std::fclose(file_);
}

DependencyStatus AnalyticsSink::CheckAndFixDependencies() {
    std::lock_guard lock(mu_);
    if (path_.empty()) return DependencyStatus::Available;
    // A repeated call keeps the open handle instead of opening a second one.
    if (file_) return DependencyStatus::Available;
    std::error_code ec;
    auto dir = std::filesystem::path(path_).parent_path();
    // The error code is not examined, because a folder that could not be made shows up as a failed
    // fopen below. A bare file name has no parent to create.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_)
        return errno == EACCES || errno == EROFS ? DependencyStatus::UnavailablePermission
                                                 : DependencyStatus::UnavailableOther;
    return DependencyStatus::Available;
}

void AnalyticsSink::SetAnalyticsCollectionEnabled(bool on) {
    std::lock_guard lock(mu_);
    collection_ = on;
}

bool AnalyticsSink::analyticsCollectionEnabled() const {
    std::lock_guard lock(mu_);
    return collection_;
}

void AnalyticsSink::LogEvent(const std::string& name, std::vector<AnalyticsParameter> params) {
    // The getter locks and releases the mutex before Write locks it again; std::mutex is not
    // recursive, so it must not be held across this call.
    if (!analyticsCollectionEnabled()) return;
    Write({eng::Clock::Now().ToString(), name, std::move(params), false});
}

void AnalyticsSink::LogAppEvent(const std::string& name, std::vector<AnalyticsParameter> params) {
    Write({eng::Clock::Now().ToString(), name, std::move(params), true});
}

void AnalyticsSink::Write(AnalyticsRecord r) {
    std::lock_guard lock(mu_);
    if (!path_.empty()) {
        std::string line = r.ToJson().dump() + "\n";
        // A file that has not been opened counts as a failed write. The warning appears once, and
        // the record still goes into memory.
        bool ok = file_ && std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                  std::fflush(file_) == 0;
        if (!ok && !writeFailed_) {
            writeFailed_ = true;
            eng::Log::Warn("analytics: cannot write {}; events are kept in memory only", path_);
        }
    }
    recent_.push_back(std::move(r));
    if (recent_.size() > kRecentCapacity) recent_.pop_front();
}

std::vector<AnalyticsRecord> AnalyticsSink::Last(size_t n) const {
    std::lock_guard lock(mu_);
    // Clamped so the iterator cannot move before the start: asking for 5 of 3 records returns all
    // 3.
    n = std::min(n, recent_.size());
    return {recent_.end() - static_cast<std::ptrdiff_t>(n), recent_.end()};
}
