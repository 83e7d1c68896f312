/*
 * Obtains the configuration document from a file or a URL and flattens it into a map of text
 * values. Both Fetch methods pass the text they read to RemoteDocument::Parse and report
 * cancellation, read or transfer errors and bad JSON through the outcome field. For URLs, libcurl
 * calls OnData and OnProgress during the transfer, and both work on one Transfer object on Fetch's
 * stack.
 */
#include "services/RemoteConfigSource.h"

#include <curl/curl.h>

#include <filesystem>
#include <mutex>

#include "engine/base/Json.h"
#include "engine/base/JsonFile.h"

RemoteDocument RemoteDocument::Parse(const std::string& text) {
    RemoteDocument d;
    eng::Json j;
    try {
        j = eng::ParseJson(text);
    } catch (const eng::JsonError& e) {
        d.outcome = Outcome::Error;
        d.error = e.what();
        return d;
    }
    if (!j.is_object()) {
        d.outcome = Outcome::Error;
        d.error = "the document is not a JSON object";
        return d;
    }
    // Strings lose their quotes and everything else becomes its JSON text, so "5" and 5 both end
    // up as the text 5, and true as the text true.
    for (auto& [k, v] : j.items()) {
        // Numbers keep their written form: 2 reads as a whole number, 2.0 and 1.5 do not.
        d.values[k] = v.is_string() ? v.get<std::string>() : v.dump();
    }
    return d;
}

RemoteDocument FileRemoteConfigSource::Fetch(const std::atomic<bool>& cancel) {
    RemoteDocument d;
    if (cancel) {
        d.outcome = RemoteDocument::Outcome::Cancelled;
        return d;
    }
    std::error_code ec;
    // No file yields the default outcome, Ok with no values. A dangling symlink does not count as
    // missing: exists follows the link and reports false, but is_symlink is true, so the read is
    // still attempted.
    if (!std::filesystem::exists(path_, ec) && !std::filesystem::is_symlink(path_, ec)) return d;
    std::string text;
    try {
        text = eng::ReadRegularFile(path_, kMaxBytes);
    } catch (const eng::JsonError& e) {
        d.outcome = RemoteDocument::Outcome::Error;
        d.error = e.what();
        return d;
    }
    d = RemoteDocument::Parse(text);
    if (d.outcome == RemoteDocument::Outcome::Error) d.error = path_ + ": " + d.error;
    return d;
}

namespace {

struct Transfer {
    std::string body;
    const std::atomic<bool>* cancel;
    bool tooBig = false;
};

size_t OnData(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * n;
    if (t->body.size() + bytes > UrlRemoteConfigSource::kMaxBytes) {
        // Returning fewer bytes than were delivered makes libcurl abort with a write error; this
        // flag lets Fetch name the size as the cause. The check precedes the append, so body never
        // exceeds kMaxBytes.
        t->tooBig = true;
        return 0;
    }
    t->body.append(data, bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero result makes curl_easy_perform end with CURLE_ABORTED_BY_CALLBACK.
    return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

UrlRemoteConfigSource::UrlRemoteConfigSource(std::string url, float timeoutSeconds)
    : url_(std::move(url)), timeoutMs_(static_cast<long>(timeoutSeconds * 1000)) {
    GlobalInit();
}

RemoteDocument UrlRemoteConfigSource::Fetch(const std::atomic<bool>& cancel) {
    RemoteDocument d;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        d.outcome = RemoteDocument::Outcome::Error;
        d.error = "libcurl could not start";
        return d;
    }
    Transfer t{{}, &cancel};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url_.c_str());
    // Only the schemes a configuration document is served over, redirects included.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs_);
    // Fetch runs on a worker thread, and libcurl must not use signals for its timeouts in a
    // program with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    // Progress reporting is off by default; without this line OnProgress is not called and a
    // cancel goes unnoticed until the transfer ends.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "drovask");
    CURLcode rc = curl_easy_perform(c);
    // Testing the flag as well makes a cancel win over a transfer that has just finished or failed
    // for another reason.
    if (rc == CURLE_ABORTED_BY_CALLBACK || cancel) {
        d.outcome = RemoteDocument::Outcome::Cancelled;
        return d;
    }
    if (rc != CURLE_OK) {
        d.outcome = RemoteDocument::Outcome::Error;
        d.error = url_ + ": " +
                  (t.tooBig ? "the document is larger than " + eng::SizeText(kMaxBytes)
                            : std::string(curl_easy_strerror(rc)));
        return d;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // An HTTP error status still gives CURLE_OK here, so it has to be sorted out by hand.
    if (status == 429 || status == 503) {
        curl_off_t wait = 0;
        curl_easy_getinfo(c, CURLINFO_RETRY_AFTER, &wait);
        d.outcome = RemoteDocument::Outcome::Throttled;
        // libcurl reports 0 when the reply has no Retry-After; the wait is then 60 seconds.
        d.retryAfterSeconds = wait > 0 ? static_cast<long>(wait) : 60;
        d.error = "HTTP " + std::to_string(status);
        return d;
    }
    // file:// answers 0; anything else outside 2xx is a failed fetch.
    if (status != 0 && (status < 200 || status >= 300)) {
        d.outcome = RemoteDocument::Outcome::Error;
        d.error = url_ + ": HTTP " + std::to_string(status);
        return d;
    }
    d = RemoteDocument::Parse(t.body);
    if (d.outcome == RemoteDocument::Outcome::Error) d.error = url_ + ": " + d.error;
    return d;
}
