// The inventory page of a player holding 500 items, in the real menu scene at 540 x 960 with SDL's
// software renderer: opening it (the first time its page comes into view: a tile per item, the paper
// doll, the layout and the drawn frame) against the same frames with nothing opened, and one frame of
// scrolling it a screen in 30 frames (the drag, the layout of 500 tiles and the drawing), with its median
// and 99th percentile against the 60 Hz budget. The hitches: the worst frame of opening the page, and a
// key press moving the focus over its 500 tiles, as the window handles it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "../common/BenchPlayerWorld.h"
#include "../common/SoftwareTarget.h"
#include "desktop/FocusNavigator.h"
#include "engine/base/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "render/SceneRenderer.h"
#include "ui/menu/InventoryController.h"
#include "ui/menu/MainMenuScene.h"
#include "ui/menu/MenuPages.h"
#include "ui/menu/PageScroll.h"
#include "ui/menu/PanelHolder.h"

namespace {

constexpr int kW = 540, kH = 960;
constexpr double kDt = 1.0 / 60, kBudgetMs = 1000.0 / 60;

/// The benchmarks' player with 500 items (bench/common), past the tutorial, in the menu scene alone.
struct Menu {
    Menu() {
        spdlog::set_level(spdlog::level::off);
        eng::Random::Seed(5);
        eng::Screen::SetSize(kW, kH);
        static const bool mounted = [] {
            RegisterMenuPages();
            return true;
        }();
        (void)mounted;
        RegisterMainMenuScene(engine());
        PlayerStats::isTutorialFinished = true;
        renderer.SetSoftwareTarget(target.surface);
    }
    eng::Engine& engine() { return *world.engine; }
    /// A fresh menu on its start page, drawn once.
    void Load() {
        engine().LoadSceneNow("MainMenu");
        Frame();
        Frame();
    }
    void Frame() {
        engine().Frame(kDt);
        renderer.Draw(engine().scene());
    }
    PanelHolder& holder() { return *engine().scene().FindObjectOfType<PanelHolder>(); }

    BenchPlayerWorld world;
    SoftwareTarget target{kW, kH};
    SceneRenderer renderer{target.renderer};
};

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The frames a page change takes (0.35 s of the holder's move), with the inventory's first activation in
// the first of them; each iteration loads a fresh menu outside the timing.
void OpenFrames(benchmark::State& state, bool open) {
    Menu m;
    for (auto _ : state) {
        state.PauseTiming();
        m.Load();
        state.ResumeTiming();
        if (open) m.holder().GoToPage(2);
        for (int i = 0; i < 24; ++i) m.Frame();
    }
    state.counters["tiles"] = open ? static_cast<double>(PlayerStats::inventory.size()) : 0;
}

void BM_MenuFramesNothingOpened(benchmark::State& state) {
    OpenFrames(state, false);
}
void BM_OpenInventoryWith500Items(benchmark::State& state) {
    OpenFrames(state, true);
}

void Percentiles(benchmark::State& state, std::vector<double> ms, const std::string& prefix = "") {
    std::sort(ms.begin(), ms.end());
    state.counters[prefix + "median_ms"] = ms[ms.size() / 2];
    state.counters[prefix + "p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["budget_ms"] = kBudgetMs;
}

// The longest frame of each opening: the one in which the page first comes into view.
void BM_OpenInventoryWith500ItemsWorstFrame(benchmark::State& state) {
    Menu m;
    std::vector<double> worst;
    for (auto _ : state) {
        state.PauseTiming();
        m.Load();
        state.ResumeTiming();
        m.holder().GoToPage(2);
        double w = 0;
        for (int i = 0; i < 24; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            m.Frame();
            w = std::max(w, Ms(std::chrono::steady_clock::now() - t0));
        }
        worst.push_back(w);
    }
    Percentiles(state, worst, "worst_frame_");
}

// A key press on the open inventory and the frame that shows it, as the window makes them: the focus
// moves (walking the grid right, then down, then back), the frame runs and is drawn, the focus is kept
// and the key hints asked whether back does anything.
void BM_KeyPressOnInventoryWith500Items(benchmark::State& state) {
    Menu m;
    m.Load();
    m.holder().GoToPage(2);
    for (int i = 0; i < 30; ++i) m.Frame();
    auto* ui = m.engine().scene().FindService<eng::UiSystem>();
    if (!ui) {
        state.SkipWithError("no UI");
        return;
    }
    FocusNavigator nav;
    using eng::Key;
    const Key walk[] = {Key::Right, Key::Right, Key::Down, Key::Down, Key::Down,
                        Key::Left,  Key::Left,  Key::Up,   Key::Up,   Key::Up};
    std::vector<double> ms;
    size_t press = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        nav.Handle(
            *ui, eng::InputEvent::KeyEvent(eng::InputEvent::Type::KeyDown, walk[press++ % std::size(walk)]));
        m.Frame();
        nav.Update(*ui);
        benchmark::DoNotOptimize(nav.CanGoBack(*ui));
        ms.push_back(Ms(std::chrono::steady_clock::now() - t0));
    }
    Percentiles(state, ms);
    state.counters["reachable"] = static_cast<double>(nav.Reachable(*ui).size());
}

void BM_ScrollInventoryWith500ItemsOneFrame(benchmark::State& state) {
    Menu m;
    m.Load();
    m.holder().GoToPage(2);
    for (int i = 0; i < 30; ++i) m.Frame();
    auto* inv = m.engine().scene().FindObjectOfType<InventoryController>();
    auto* scroll = inv ? inv->gameObject().GetComponentInChildren<PageScroll>() : nullptr;
    if (!scroll) {
        state.SkipWithError("no inventory page");
        return;
    }
    const float screen = scroll->View()->rect().height;
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        // One screen in 30 frames, down the grid and back, as a steady drag would.
        const float step = screen / 30 * ((frame++ / 30) % 2 == 0 ? 1.f : -1.f);
        auto t0 = std::chrono::steady_clock::now();
        scroll->ScrollBy({0, step});
        m.Frame();
        ms.push_back(Ms(std::chrono::steady_clock::now() - t0));
    }
    Percentiles(state, ms);
    state.counters["tiles"] = static_cast<double>(inv->uiiItemsList.size());
}

}  // namespace

BENCHMARK(BM_MenuFramesNothingOpened)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenInventoryWith500Items)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenInventoryWith500ItemsWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_KeyPressOnInventoryWith500Items)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ScrollInventoryWith500ItemsOneFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
