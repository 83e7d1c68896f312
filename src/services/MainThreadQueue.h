#pragma once
// Work handed from worker threads to the frame loop: Post from any thread, Drain on the main thread.
#include <functional>
#include <mutex>
#include <vector>

class MainThreadQueue {
public:
    void Post(std::function<void()> fn) {
        std::lock_guard lock(mu_);
        pending_.push_back(std::move(fn));
    }
    /// Runs what was posted, in order; work posted while draining waits for the next call.
    void Drain() {
        std::vector<std::function<void()>> run;
        {
            std::lock_guard lock(mu_);
            run.swap(pending_);
        }
        for (auto& fn : run) fn();
    }
    bool empty() const {
        std::lock_guard lock(mu_);
        return pending_.empty();
    }

private:
    mutable std::mutex mu_;
    std::vector<std::function<void()>> pending_;
};
