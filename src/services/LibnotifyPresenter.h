#pragma once
// Desktop notifications through libnotify. Talking to the notification service can block (D-Bus), so
// a worker thread of its own does it; the frame loop only queues requests and collects failures.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "services/NotificationPresenter.h"

class LibnotifyPresenter : public NotificationPresenter {
public:
    explicit LibnotifyPresenter(std::string appName = "Drovask");
    /// Waits for the worker to finish what it is doing.
    ~LibnotifyPresenter() override;

    void Show(int id, const std::string& title, const std::string& text, const std::string& icon) override;
    void Close(int id) override;
    std::vector<int> TakeFailed() override;
    /// Blocks until every queued request has been handled (tests).
    void Flush();

private:
    struct Request {
        bool show;
        int id;
        std::string title, text, icon;
    };
    void Loop();

    std::string appName_;
    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<Request> queue_;
    std::vector<int> failed_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};
