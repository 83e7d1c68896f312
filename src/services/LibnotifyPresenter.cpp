/*
 * Passes notification requests through a queue to one worker thread, the only one that calls
 * libnotify. Show and Close append under mu_ and return at once; Loop takes requests in order,
 * handles each with the lock released, and leaves the ids it could not show in failed_ for
 * TakeFailed. The one condition variable wakes both the worker, for new work or stopping, and
 * Flush, when a request is done.
 */
#include "services/LibnotifyPresenter.h"

#include <libnotify/notify.h>

#include <filesystem>
#include <map>

#include "engine/base/Log.h"
#include "engine/base/Paths.h"

LibnotifyPresenter::LibnotifyPresenter(std::string appName) : appName_(std::move(appName)) {
    // Started in the body, when every member that Loop uses has been built.
    worker_ = std::thread([this] { Loop(); });
}

// stop_ is set under the lock so that the worker cannot miss it between testing its condition and
// going to sleep. Requests still queued are dropped, since Loop tests stop_ before taking the next
// one.
LibnotifyPresenter::~LibnotifyPresenter() {
    {
        std::lock_guard lock(mu_);
        stop_ = true;
    }
    cv_.notify_all();
    worker_.join();
}

void LibnotifyPresenter::Show(int id, const std::string& title, const std::string& text,
                              const std::string& icon) {
    {
        std::lock_guard lock(mu_);
        queue_.push_back({true, id, title, text, icon});
    }
    cv_.notify_all();
}

void LibnotifyPresenter::Close(int id) {
    {
        std::lock_guard lock(mu_);
        queue_.push_back({false, id, {}, {}, {}});
    }
    cv_.notify_all();
}

std::vector<int> LibnotifyPresenter::TakeFailed() {
    std::lock_guard lock(mu_);
    // Leaves the list empty, so each failure is handed out once.
    return std::exchange(failed_, {});
}

void LibnotifyPresenter::Flush() {
    std::unique_lock lock(mu_);
    // An empty queue is not enough: the last request has already left it while the worker is still
    // busy with it.
    cv_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void LibnotifyPresenter::Loop() {
    bool tried = false, available = false;
    std::map<int, NotifyNotification*> shown;
    std::unique_lock lock(mu_);
    for (;;) {
        cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) break;
        Request r = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Released during the libnotify calls, so a slow service does not hold up Show, Close or
        // TakeFailed on the frame loop.
        lock.unlock();

        // Tried once, at the first request, and the answer is kept: a service that starts later is
        // not noticed.
        if (!tried) {
            tried = true;
            // A running notification service answers the server-information call; with none (or no
            // session bus) everything is shown in the game.
            available =
                notify_init(appName_.c_str()) && notify_get_server_info(nullptr, nullptr, nullptr, nullptr);
            if (!available)
                eng::Log::Info("No desktop notification service; notifications are shown in the game");
        }
        bool ok = true;
        if (r.show) {
            ok = false;
            if (available) {
                std::string icon;
                std::error_code ec;
                std::string file = eng::Paths::Content("icons/" + r.icon + ".png");
                if (!r.icon.empty() && std::filesystem::exists(file, ec)) icon = file;
                NotifyNotification* n = notify_notification_new(r.title.c_str(), r.text.c_str(),
                                                                icon.empty() ? nullptr : icon.c_str());
                GError* err = nullptr;
                ok = notify_notification_show(n, &err);
                if (ok) {
                    // The reference is kept because Close needs the object to take the
                    // notification down.
                    shown[r.id] = n;
                } else {
                    eng::Log::Warn("Desktop notification failed: {}", err ? err->message : "unknown error");
                    g_object_unref(G_OBJECT(n));
                }
                if (err) g_error_free(err);
            }
        } else if (auto it = shown.find(r.id); it != shown.end()) {
            GError* err = nullptr;
            notify_notification_close(it->second, &err);
            if (err) g_error_free(err);
            g_object_unref(G_OBJECT(it->second));
            shown.erase(it);
        }

        // The failure and the end of busy_ are recorded under one lock, so after Flush returns
        // TakeFailed already sees the result.
        lock.lock();
        if (!ok) failed_.push_back(r.id);
        busy_ = false;
        cv_.notify_all();
    }
    lock.unlock();
    for (auto& [id, n] : shown) g_object_unref(G_OBJECT(n));
    if (tried && notify_is_initted()) notify_uninit();
}
