/*
 * Shares one job between waiting threads and the caller. Run publishes a pointer to the job under
 * a new generation number, does band 0 itself and returns only when pending_ is zero, so the job
 * outlives its use by the threads.
 */
#include "render/RasterCrew.h"

#include <algorithm>

RasterCrew::RasterCrew(int bands) : bands_(std::max(1, bands)) {
    for (int b = 1; b < bands_; ++b) threads_.emplace_back([this, b] { Work(b); });
}

RasterCrew::~RasterCrew() {
    {
        std::lock_guard lock(m_);
        quit_ = true;
    }
    start_.notify_all();
    for (auto& t : threads_) t.join();
}

int RasterCrew::DefaultBands() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores >= 4 ? 4 : cores >= 2 ? 2 : 1;
}

void RasterCrew::Run(const std::function<void(int)>& job) {
    if (bands_ == 1) return job(0);
    {
        std::lock_guard lock(m_);
        job_ = &job;
        pending_ = bands_ - 1;
        ++generation_;
    }
    start_.notify_all();
    job(0);
    std::unique_lock lock(m_);
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
}

void RasterCrew::Work(int band) {
    // The first Run makes the generation 1, so a thread that starts late still finds that job new.
    unsigned long long seen = 0;
    for (;;) {
        const std::function<void(int)>* job;
        {
            std::unique_lock lock(m_);
            start_.wait(lock, [&] { return quit_ || generation_ != seen; });
            if (quit_) return;
            seen = generation_;
            job = job_;
        }
        (*job)(band);
        {
            std::lock_guard lock(m_);
            --pending_;
        }
        done_.notify_one();
    }
}
