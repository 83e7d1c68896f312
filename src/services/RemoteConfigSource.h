#pragma once
// Where the remote configuration document comes from: remote_config.json in the data directory, or a
// URL. The document is a JSON object of key to value as the remote service holds them.
#include <atomic>
#include <map>
#include <memory>
#include <string>

struct RemoteDocument {
    enum class Outcome { Ok, Error, Throttled, Cancelled };
    Outcome outcome = Outcome::Ok;
    /// Each value as text: numbers in their shortest form, texts as they are.
    std::map<std::string, std::string> values;
    std::string error;
    /// Throttled: seconds the service asks to wait.
    long retryAfterSeconds = 0;

    /// Parses a document; a text that is not a JSON object is an Error.
    static RemoteDocument Parse(const std::string& text);
};

class RemoteConfigSource {
public:
    /// Documents beyond this are refused rather than held in memory.
    static constexpr size_t kMaxBytes = 1 << 20;

    virtual ~RemoteConfigSource() = default;
    /// Runs on a worker thread; gives up with Cancelled soon after cancel turns true.
    virtual RemoteDocument Fetch(const std::atomic<bool>& cancel) = 0;
    virtual std::string Describe() const = 0;
};

/// A missing file is a service that holds no values; an unreadable or malformed one is an error, and so is
/// anything but a regular file of at most kMaxBytes (a FIFO or /dev/zero is refused unread).
class FileRemoteConfigSource : public RemoteConfigSource {
public:
    explicit FileRemoteConfigSource(std::string path) : path_(std::move(path)) {}
    RemoteDocument Fetch(const std::atomic<bool>& cancel) override;
    std::string Describe() const override { return path_; }

private:
    std::string path_;
};

/// An http(s) or file URL through libcurl. HTTP 429 or 503 with Retry-After is a throttled fetch.
class UrlRemoteConfigSource : public RemoteConfigSource {
public:
    UrlRemoteConfigSource(std::string url, float timeoutSeconds);
    RemoteDocument Fetch(const std::atomic<bool>& cancel) override;
    std::string Describe() const override { return url_; }

private:
    std::string url_;
    long timeoutMs_;
};
