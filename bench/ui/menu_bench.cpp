// The main menu of a player with 500 items and 4 crafts. Building the "MainMenu" scene: every page the
// game mounts, the layouts (parsed once, as by the first menu of a launch), the widgets, and the first
// frame, in which every component starts and the canvas is laid out (target: under 30 ms). Then a frame
// of a page slide, logic alone and with SDL's software drawing at 540 x 960, each next to a frame of the
// menu standing still.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "../common/BenchPlayerWorld.h"
#include "../common/SoftwareTarget.h"
#include "app/Registration.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "render/SceneRenderer.h"
#include "ui/menu/PanelHolder.h"

namespace {

constexpr int kW = 540, kH = 960;
constexpr double kDt = 1.0 / 60;

class Menu {
public:
    Menu() {
        spdlog::set_level(spdlog::level::warn);
        eng::Screen::SetSize(kW, kH);
        RegisterAllScenes(engine(), true);
        engine().RegisterScene("Empty", [](eng::Scene&) {});
        PlayerStats::isTutorialFinished = true;
        Open();
    }
    eng::Engine& engine() { return *world_.engine; }
    void Open() {
        engine().LoadSceneNow("MainMenu");
        engine().Frame(kDt);
    }
    void Close() { engine().LoadSceneNow("Empty"); }
    /// One frame; a new page change starts whenever the last one has ended (between the start page and
    /// the inventory).
    void SlideFrame() {
        PanelHolder* h = engine().scene().FindObjectOfType<PanelHolder>();
        if (h && !h->IsPageCahngingNow()) h->GoToPage(h->currentPage == 3 ? 2 : 3);
        engine().Frame(kDt);
    }

private:
    BenchPlayerWorld world_;
};

// Built once for all the benchmarks and never torn down: the audio it plays through is a static of its
// own that may be gone by the time statics are destroyed.
Menu& SharedMenu() {
    static Menu* m = new Menu;
    return *m;
}

void BM_BuildMainMenu(benchmark::State& state) {
    Menu& m = SharedMenu();
    for (auto _ : state) {
        state.PauseTiming();
        m.Close();
        state.ResumeTiming();
        m.Open();
    }
    state.counters["items"] = static_cast<double>(PlayerStats::inventory.size());
    state.counters["crafts"] = static_cast<double>(PlayerStats::craftingList.size());
}
BENCHMARK(BM_BuildMainMenu)->Unit(benchmark::kMillisecond);

void BM_MenuStillFrame(benchmark::State& state) {
    Menu& m = SharedMenu();
    m.Open();
    for (auto _ : state) m.engine().Frame(kDt);
}
BENCHMARK(BM_MenuStillFrame)->Unit(benchmark::kMicrosecond);

void BM_PageSlideFrame(benchmark::State& state) {
    Menu& m = SharedMenu();
    m.Open();
    for (auto _ : state) m.SlideFrame();
}
BENCHMARK(BM_PageSlideFrame)->Unit(benchmark::kMicrosecond);

// Logic and drawing, the menu standing still or sliding.
void DrawnFrames(benchmark::State& state, bool slide) {
    Menu& m = SharedMenu();
    m.Open();
    SoftwareTarget t(kW, kH);
    SceneRenderer r(t.renderer);
    r.SetSoftwareTarget(t.surface);
    auto frame = [&] {
        t.Clear();
        r.Draw(m.engine().scene());
        SDL_RenderPresent(t.renderer);
    };
    for (int i = 0; i < 10; ++i) frame();
    const long long raster = r.text().rasterised();
    for (auto _ : state) {
        if (slide)
            m.SlideFrame();
        else
            m.engine().Frame(kDt);
        frame();
    }
    state.counters["texts_rasterised_per_frame"] =
        static_cast<double>(r.text().rasterised() - raster) / static_cast<double>(state.iterations());
}
void BM_MenuStillFrameDrawn(benchmark::State& state) {
    DrawnFrames(state, false);
}
BENCHMARK(BM_MenuStillFrameDrawn)->Unit(benchmark::kMillisecond);
void BM_PageSlideFrameDrawn(benchmark::State& state) {
    DrawnFrames(state, true);
}
BENCHMARK(BM_PageSlideFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
