// The scheduler and the tween update with 10,000 live entries.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace eng;

namespace {
struct Ticker : Component {
    int hits = 0;
    Ticker() {
        RegisterOp("Tick", [this] { ++hits; });
    }
};

// Frames with 10,000 pending delayed calls, a share of them due each frame and re-armed.
void BM_SchedulerFrame(benchmark::State& st) {
    Engine e;
    std::vector<Ticker*> t;
    for (int i = 0; i < 100; ++i) t.push_back(&e.scene().CreateObject("t").AddComponent<Ticker>());
    for (int i = 0; i < 10000; ++i) t[i % 100]->InvokeRepeating("Tick", 0.001f * (i % 1000), 1.0f);
    e.Frame(0.0f);
    for (auto _ : st) {
        e.scheduler().Update();
        Time::setTimeScale(1);
        e.Frame(1.0f / 60.0f);
    }
    st.counters["pending"] = static_cast<double>(e.scheduler().pendingCalls());
}
BENCHMARK(BM_SchedulerFrame);

void BM_TweenUpdate10k(benchmark::State& st) {
    Engine e;
    auto& go = e.scene().CreateObject("host");
    std::vector<float> values(10000);
    for (size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        Tweens::Float(&go, [v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 1.0f)
            ->SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutQuad);
    }
    for (auto _ : st) e.tweens().Update(1.0f / 60.0f, 1.0f / 60.0f);
    st.counters["tweens"] = static_cast<double>(e.tweens().count());
}
BENCHMARK(BM_TweenUpdate10k);

}  // namespace
