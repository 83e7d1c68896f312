/*
 * Fetches remote key/value text on worker threads, holds it back until activation, and answers
 * reads from the active values first, then the defaults. FetchAsync numbers each request and
 * starts a thread; Run decides there whether to ask the source, records the outcome and calls the
 * continuation. Values move from fetched_ to active_ only through Activate. mu_ guards the values
 * and the fetch record, workersMu_ the thread list, and no function here holds both at once.
 */
#include "services/RemoteConfig.h"

#include <cctype>
#include <limits>

#include "engine/base/Json.h"

std::optional<std::int64_t> ParseWholeNumber(const std::string& text, std::int64_t lo, std::int64_t hi) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    bool negative = false;
    if (b < e && (text[b] == '+' || text[b] == '-')) negative = text[b++] == '-';
    // Catches empty text, blank text and a lone sign, which would otherwise skip the loop and read
    // as 0.
    if (b == e) return std::nullopt;
    // Accumulate towards the sign so the most negative value fits.
    std::int64_t v = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (size_t i = b; i < e; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        int d = c - '0';
        // Tested before multiplying, since signed overflow is undefined. Division rounds towards
        // zero, so for v = -922337203685477580 the digit 8 passes and lands exactly on kMin, while
        // 9 gives the bound -922337203685477579 and is refused.
        if (v < (kMin + d) / 10) return std::nullopt;
        v = v * 10 - d;
    }
    if (!negative) {
        // Without a minus sign, 9223372036854775808 accumulates to kMin, which has no positive
        // counterpart in 64 bits, so negating it would overflow.
        if (v == kMin) return std::nullopt;
        v = -v;
    }
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

std::int64_t ConfigValue::LongValue() const {
    auto v = ParseWholeNumber(text_, std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max());
    if (!v) throw RemoteValueParseError("\"" + text_ + "\" is not a whole number");
    return *v;
}

const char* ToString(LastFetchStatus s) {
    switch (s) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    return "?";
}

RemoteConfig::RemoteConfig(std::unique_ptr<RemoteConfigSource> source) : source_(std::move(source)) {}

// Workers use this object's members, so they must be joined before any member is destroyed.
RemoteConfig::~RemoteConfig() {
    CancelAll();
    WaitIdle();
}

void RemoteConfig::SetDefaults(const std::vector<std::pair<std::string, RemoteDefault>>& defaults) {
    std::lock_guard lock(mu_);
    for (const auto& [key, value] : defaults) {
        std::string text;
        if (auto* f = std::get_if<float>(&value))
            text = eng::FloatToString(*f);
        else if (auto* i = std::get_if<std::int32_t>(&value))
            text = std::to_string(*i);
        else
            text = std::get<std::string>(value);
        defaults_[key] = std::move(text);
    }
}

void RemoteConfig::FetchAsync(eng::TimeSpan cacheExpiration,
                              std::function<void(const FetchTask&)> continuation) {
    // The clock is read here, on the caller's thread; workers never touch it.
    eng::DateTime asked = eng::Clock::Now();
    std::uint64_t id;
    {
        std::lock_guard lock(mu_);
        // The highest id marks the newest request. Run compares against it so that an older fetch
        // ending late does not overwrite the newer one's status.
        id = ++latest_;
        info_.lastFetchStatus = LastFetchStatus::Pending;
    }
    ReapFinished();
    Worker w{{}, std::make_shared<std::atomic<bool>>(false), std::make_shared<std::atomic<bool>>(false)};
    auto cancel = w.cancel;
    auto done = w.done;
    w.thread = std::thread([this, id, asked, cacheExpiration, cancel, done, cont = std::move(continuation)] {
        Run(id, asked, cacheExpiration, *cancel, cont);
        // Set only after the continuation has returned, so a continuation that calls FetchAsync
        // does not have ReapFinished try to join the very thread it runs on.
        done->store(true);
    });
    std::lock_guard lock(workersMu_);
    workers_.push_back(std::move(w));
}

void RemoteConfig::Run(std::uint64_t id, eng::DateTime asked, eng::TimeSpan expiration,
                       std::atomic<bool>& cancel, const std::function<void(const FetchTask&)>& continuation) {
    FetchTask task;
    bool fetch = true;
    {
        std::lock_guard lock(mu_);
        // Freshness is tested before throttling, so fresh values count as success even during a
        // throttle. With an expiration of 3600 s, a request 3599 s after fetchTime skips the
        // source and one at 3600 s does not. Zero bypasses this test but not the throttle test.
        if (everFetched_ && expiration.seconds > 0 && asked < info_.fetchTime + expiration) {
            fetch = false;  // the last fetch is fresh enough
            if (id == latest_) info_.lastFetchStatus = LastFetchStatus::Success;
        } else if (asked < info_.throttledEndTime) {
            fetch = false;  // still throttled: the service is not asked again
            task = {FetchTask::Status::Faulted, "fetch throttled"};
            if (id == latest_) {
                info_.lastFetchStatus = LastFetchStatus::Failure;
                info_.lastFetchFailureReason = FetchFailureReason::Throttled;
            }
        }
    }
    if (fetch) {
        RemoteDocument doc;
        if (cancel)
            doc.outcome = RemoteDocument::Outcome::Cancelled;
        else
            doc = source_->Fetch(cancel);
        std::lock_guard lock(mu_);
        bool latest = id == latest_;
        switch (doc.outcome) {
            case RemoteDocument::Outcome::Ok:
                // Stored even when a newer request exists; only the fetch time and status are
                // reserved for the latest one.
                fetched_ = std::move(doc.values);
                everFetched_ = true;
                task = {};
                if (latest) {
                    info_.fetchTime = asked;
                    info_.lastFetchStatus = LastFetchStatus::Success;
                }
                break;
            case RemoteDocument::Outcome::Error:
                task = {FetchTask::Status::Faulted, doc.error};
                if (latest) {
                    info_.lastFetchStatus = LastFetchStatus::Failure;
                    info_.lastFetchFailureReason = FetchFailureReason::Error;
                }
                break;
            case RemoteDocument::Outcome::Throttled:
                task = {FetchTask::Status::Faulted, doc.error};
                // Recorded for older requests too, and counted from the asking time: asked at
                // 12:00:00 with 60 seconds to wait gives 12:01:00.
                info_.throttledEndTime = asked + eng::TimeSpan::FromSeconds(doc.retryAfterSeconds);
                if (latest) {
                    info_.lastFetchStatus = LastFetchStatus::Failure;
                    info_.lastFetchFailureReason = FetchFailureReason::Throttled;
                }
                break;
            case RemoteDocument::Outcome::Cancelled:
                task = {FetchTask::Status::Canceled, "fetch cancelled"};
                if (latest) {
                    info_.lastFetchStatus = LastFetchStatus::Failure;
                    info_.lastFetchFailureReason = FetchFailureReason::Invalid;
                }
                break;
        }
    }
    // mu_ is released by now, so the continuation may call Activate or GetValue, which lock it;
    // std::mutex is not recursive.
    if (continuation) continuation(task);
}

bool RemoteConfig::Activate() {
    std::lock_guard lock(mu_);
    if (!fetched_) return false;
    // Replaces the whole map: a key absent from the new document falls back to its default even if
    // it was active before.
    active_ = std::move(*fetched_);
    // A moved-from optional still holds a value, so without the reset the next call would activate
    // the leftover map.
    fetched_.reset();
    return true;
}

ConfigValue RemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mu_);
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::RemoteValue};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::DefaultValue};
    return {};
}

ConfigInfo RemoteConfig::Info() const {
    std::lock_guard lock(mu_);
    return info_;
}

void RemoteConfig::CancelAll() {
    std::lock_guard lock(workersMu_);
    for (auto& w : workers_) w.cancel->store(true);
}

void RemoteConfig::WaitIdle() {
    // A continuation may start another fetch; wait for those too.
    for (;;) {
        std::vector<Worker> all;
        {
            std::lock_guard lock(workersMu_);
            // Taken out under the lock but joined outside it: a continuation that starts another
            // fetch needs workersMu_, and holding it during the join would deadlock.
            all.swap(workers_);
        }
        if (all.empty()) return;
        for (auto& w : all)
            if (w.thread.joinable()) w.thread.join();
    }
}

size_t RemoteConfig::runningFetches() const {
    std::lock_guard lock(workersMu_);
    size_t n = 0;
    for (auto& w : workers_) n += !w.done->load();
    return n;
}

void RemoteConfig::ReapFinished() {
    std::vector<Worker> finished;
    {
        std::lock_guard lock(workersMu_);
        for (auto it = workers_.begin(); it != workers_.end();)
            if (it->done->load()) {
                finished.push_back(std::move(*it));
                it = workers_.erase(it);
            } else {
                ++it;
            }
    }
    for (auto& w : finished) w.thread.join();
}
