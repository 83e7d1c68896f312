// The scheduler and the tween update with 10,000 live entries; reading JSON objects of many keys.
#include <benchmark/benchmark.h>

#include "engine/base/JsonFile.h"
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
        Tweens::Float(
            &go, [v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 1.0f)
            ->SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutQuad);
    }
    for (auto _ : st) e.tweens().Update(1.0f / 60.0f, 1.0f / 60.0f);
    st.counters["tweens"] = static_cast<double>(e.tweens().count());
}
BENCHMARK(BM_TweenUpdate10k);

}  // namespace

// An object of N keys: the engine's reader against the JSON library's own parse into the same ordered
// type (whose key lookups make that one grow with the square of N).
static std::string ManyKeys(int n) {
    std::string s = "{";
    for (int i = 0; i < n; ++i) s += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
    return s + "}";
}
static void BM_ParseJsonManyKeys(benchmark::State& state) {
    const std::string text = ManyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(eng::ParseJson(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseJsonManyKeys)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();
static void BM_LibraryParseManyKeys(benchmark::State& state) {
    const std::string text = ManyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(eng::Json::parse(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LibraryParseManyKeys)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Complexity();
