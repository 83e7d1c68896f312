#pragma once
// A few threads that fill bands of one picture together: Run(job) calls job(band) for every band, on the
// crew and on the calling thread, and returns when all are done.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class RasterCrew {
public:
    /// `bands` parts of work per run (at least 1); bands - 1 threads wait for them.
    explicit RasterCrew(int bands);
    ~RasterCrew();
    RasterCrew(const RasterCrew&) = delete;
    RasterCrew& operator=(const RasterCrew&) = delete;

    int bands() const { return bands_; }
    void Run(const std::function<void(int)>& job);

    /// Bands worth having on this machine: 1, 2 or 4 after its cores.
    static int DefaultBands();

private:
    void Work(int band);

    int bands_;
    std::mutex m_;
    std::condition_variable start_, done_;
    const std::function<void(int)>* job_ = nullptr;
    unsigned long long generation_ = 0;
    int pending_ = 0;
    bool quit_ = false;
    std::vector<std::thread> threads_;
};
