// Drawing a battle frame at 540 x 960 with SDL's software renderer: a chapter-1 level with 200 zombies in
// view, 100 bullets in flight and the HUD. Next to it, in the same run, the raw SDL cost of the same
// shapes and labels: the very geometry calls of one frame replayed straight into SDL_RenderGeometry, with
// the labels' textures already made. The comparison interleaves the two frame by frame so both see the
// same machine; it also counts texts rasterised per frame once warm (there should be none). Then the
// whole frame, logic and drawing, with its median and 99th percentile against the 60 Hz budget; and the
// start of the real program to its first drawn frame, timed from outside under a virtual display.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "../common/SoftwareTarget.h"
#include "ProcessRunner.h"
#include "battle/BattleTemplates.h"
#include "battle/Enemy.h"
#include "battle/PlayerBullet.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "content/EnemyTemplates.h"
#include "content/LevelScenes.h"
#include "enemies/ZombieMeele.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "persistence/InitScript.h"
#include "progression/PlayerStats.h"
#include "render/SceneRenderer.h"

namespace {

constexpr int kW = 540, kH = 960, kZombies = 200, kBullets = 100;
constexpr double kDt = 1.0 / 60, kBudgetMs = 1000.0 / 60;

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Percentiles(benchmark::State& state, std::vector<double> ms, const std::string& prefix) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters[prefix + "median_ms"] = ms[ms.size() / 2];
    state.counters[prefix + "p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

/// c1_11 with 200 zombies of every kind spread in front of the hero, where the camera sees them, and a
/// stream of bullets that keeps 100 in the air.
class Battle {
public:
    Battle() {
        spdlog::set_level(spdlog::level::off);
        eng::Random::Seed(3);
        eng::Input::Reset();
        eng::Screen::SetSize(kW, kH);
        InitScript::CreateNewPlayer();
        PlayerStats::CalculateStats();
        SceneDirector::ResetStatic();
        RegisterLevelScenes(engine_);
        engine_.LoadSceneNow("c1_11");
        engine_.Run(0.5);
        hero_ = engine_.scene().FindObjectOfType<PlayerControls>();
        hero_->EnableGodMode();
        const eng::Vec3 h = hero_->transform().position();
        const char* kinds[] = {"walker", "runner", "heavy", "shield"};
        for (int i = 0; i < kZombies; ++i) {
            eng::Vec3 p{h.x - 12 + static_cast<float>(i % 20) * 1.25f, 0,
                        h.z + 3 + static_cast<float>(i / 20) * 2.f};
            eng::GameObject& z = eng::Instantiate(EnemyTemplates::ForKind(kinds[i % 4]), nullptr, p);
            z.GetComponent<Enemy>()->maxHealth = 1e7f;  // the frame keeps its 200
        }
        engine_.Run(0.2);
        TopUp();
    }
    void TopUp() {
        std::erase_if(bullets_, [](const eng::Ref<PlayerBullet>& b) { return !b; });
        const eng::Vec3 h = hero_->transform().position();
        std::uniform_real_distribution<float> x(-6, 6), z(0, 16), a(0, 6.2831853f);
        while (static_cast<int>(bullets_.size()) < kBullets) {
            eng::Vec3 at{h.x + x(rng_), 1.25f, h.z + z(rng_)};
            float t = a(rng_);
            auto* b = eng::Instantiate(bullet_, nullptr, at).GetComponent<PlayerBullet>();
            b->targetPos = at + eng::Vec3{std::cos(t), 0, std::sin(t)};
            b->shooterTag = "Player";
            b->speed = 20;
            b->damage = 1;
            bullets_.push_back(b);
        }
    }
    void Step() {
        TopUp();
        engine_.Frame(kDt);
    }
    eng::Scene& scene() { return engine_.scene(); }

private:
    eng::Engine engine_;
    PlayerControls* hero_ = nullptr;
    std::vector<eng::Ref<PlayerBullet>> bullets_;
    eng::Template bullet_ = BattleTemplates::PlayerBulletTemplate();
    std::mt19937 rng_{7};
};

using Target = SoftwareTarget;

// Built once for all the drawing benchmarks, and never torn down: the audio it plays through is a static
// of its own that may be gone by the time statics are destroyed.
Battle& SharedBattle() {
    static Battle* b = new Battle;
    return *b;
}

void BM_DrawBattleFrame(benchmark::State& state) {
    Battle& b = SharedBattle();
    Target t;
    SceneRenderer r(t.renderer);
    r.SetSoftwareTarget(t.surface);
    for (int i = 0; i < 10; ++i) r.Draw(b.scene());
    long long raster = r.text().rasterised();
    for (auto _ : state) {
        t.Clear();
        r.Draw(b.scene());
        SDL_RenderPresent(t.renderer);
    }
    state.counters["draw_calls_per_frame"] = benchmark::Counter(static_cast<double>(r.painter().drawCalls()) /
                                                                static_cast<double>(state.iterations() + 10));
    state.counters["texts_rasterised_when_warm"] = static_cast<double>(r.text().rasterised() - raster);
    state.counters["things_drawn"] = r.world().drawnLastFrame();
}
BENCHMARK(BM_DrawBattleFrame)->Unit(benchmark::kMillisecond);

void BM_RawSdlSameShapes(benchmark::State& state) {
    Battle& b = SharedBattle();
    Target t;
    SceneRenderer r(t.renderer);
    r.Draw(b.scene());
    std::vector<PaintBatch> frame;
    r.painter().Record(&frame);
    t.Clear();
    r.Draw(b.scene());
    r.painter().Record(nullptr);
    size_t vertices = 0;
    for (const auto& f : frame) vertices += f.vertices.size();
    for (auto _ : state) {
        t.Clear();
        Painter::Replay(t.renderer, frame);
        SDL_RenderPresent(t.renderer);
    }
    state.counters["calls"] = static_cast<double>(frame.size());
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_RawSdlSameShapes)->Unit(benchmark::kMillisecond);

// Both in one loop, frame by frame, with the ratio of the medians.
void BM_DrawOverRawRatio(benchmark::State& state) {
    Battle& b = SharedBattle();
    Target t;
    SceneRenderer r(t.renderer);
    r.SetSoftwareTarget(t.surface);
    for (int i = 0; i < 5; ++i) r.Draw(b.scene());
    std::vector<PaintBatch> frame;
    r.painter().Record(&frame);
    r.Draw(b.scene());
    r.painter().Record(nullptr);
    std::vector<double> ours, raw;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        t.Clear();
        r.Draw(b.scene());
        SDL_RenderPresent(t.renderer);
        auto t1 = std::chrono::steady_clock::now();
        t.Clear();
        Painter::Replay(t.renderer, frame);
        SDL_RenderPresent(t.renderer);
        auto t2 = std::chrono::steady_clock::now();
        ours.push_back(Ms(t1 - t0));
        raw.push_back(Ms(t2 - t1));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(raw.begin(), raw.end());
    state.counters["game_median_ms"] = ours[ours.size() / 2];
    state.counters["raw_median_ms"] = raw[raw.size() / 2];
    state.counters["ratio"] = ours[ours.size() / 2] / raw[raw.size() / 2];
}
BENCHMARK(BM_DrawOverRawRatio)->Unit(benchmark::kMillisecond)->Iterations(300);

// The work before any pixel: the same frame filled into a one-pixel surface, so building the shapes and
// setting up their triangles is all that is left.
void BM_DrawBattleFrame_CpuSide(benchmark::State& state) {
    Battle& b = SharedBattle();
    Target t;
    SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SceneRenderer r(t.renderer);
    r.SetSoftwareTarget(pixel);
    for (int i = 0; i < 5; ++i) r.Draw(b.scene());
    for (auto _ : state) r.Draw(b.scene());
    r.SetSoftwareTarget(nullptr);
    SDL_FreeSurface(pixel);
}
BENCHMARK(BM_DrawBattleFrame_CpuSide)->Unit(benchmark::kMillisecond)->Iterations(100);

// Logic and drawing: what one frame of the fight costs, frame after frame, drawn by `renderer` (cleared
// and presented as the window does).
void WholeFrames(benchmark::State& state, SDL_Renderer* renderer, SDL_Surface* softwareTarget = nullptr) {
    Battle& b = SharedBattle();
    SceneRenderer r(renderer);
    r.SetSoftwareTarget(softwareTarget);
    std::vector<double> ms, logic, draw;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        b.Step();
        auto t1 = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        r.Draw(b.scene());
        SDL_RenderPresent(renderer);
        auto t2 = std::chrono::steady_clock::now();
        ms.push_back(Ms(t2 - t0));
        logic.push_back(Ms(t1 - t0));
        draw.push_back(Ms(t2 - t1));
    }
    state.counters["texts_rasterised_per_frame"] =
        static_cast<double>(r.text().rasterised()) / static_cast<double>(state.iterations());
    Percentiles(state, ms, "");
    Percentiles(state, logic, "logic_");
    Percentiles(state, draw, "draw_");
    state.counters["budget_ms"] = kBudgetMs;
}

void BM_WholeBattleFrame_Software(benchmark::State& state) {
    Target t;
    WholeFrames(state, t.renderer, t.surface);
}
BENCHMARK(BM_WholeBattleFrame_Software)->Unit(benchmark::kMillisecond)->Iterations(600);

// The renderer the window would take (accelerated where there is one), in a hidden 540 x 960 window, without
// vsync so the frame's own cost shows.
void BM_WholeBattleFrame_WindowRenderer(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display for a window");
        return;
    }
    SDL_Window* w = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) {
        state.SkipWithError("no accelerated renderer");
    } else {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(r, &info);
        state.SetLabel(info.name ? info.name : "?");
        WholeFrames(state, r);
        SDL_DestroyRenderer(r);
    }
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_WholeBattleFrame_WindowRenderer)->Unit(benchmark::kMillisecond)->Iterations(600);

// ---- start of the program to its first frame, measured from outside

struct Display {
    std::unique_ptr<testproc::Process> server;
    std::string name;
    Display() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            name = d;
            return;
        }
        std::string xvfb = testproc::Which("Xvfb");
        if (xvfb.empty()) return;
        for (int n = 150; n < 190 && name.empty(); ++n) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            server = std::make_unique<testproc::Process>(std::vector<std::string>{
                xvfb, ":" + std::to_string(n), "-screen", "0", "720x1280x24", "-nolisten", "tcp"});
            for (int i = 0; i < 100 && name.empty(); ++i) {
                if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                    name = ":" + std::to_string(n);
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }
};

// `fresh`: a new player each time (the first start); otherwise the same data directory again and again.
void StartToFirstFrame(benchmark::State& state, bool fresh) {
    static Display display;
    if (display.name.empty()) {
        state.SkipWithError("no display and no Xvfb");
        return;
    }
    testproc::TempDir dir;
    std::vector<double> ms;
    int run = 0;
    for (auto _ : state) {
        std::string data = (dir.path / ("data" + std::to_string(fresh ? run : 0))).string();
        ++run;
        auto t0 = std::chrono::steady_clock::now();
        testproc::Process game({DROVASK_BINARY, "--data-dir", data, "--frames", "1"},
                               {{"DISPLAY", display.name},
                                {"XDG_CONFIG_HOME", (dir.path / "config").string()},
                                {"XDG_STATE_HOME", (dir.path / "state").string()},
                                {"SDL_AUDIODRIVER", "dummy"}});
        std::string line;
        bool drawn = false;
        while (!drawn && game.ReadLine(line, 20)) drawn = line.rfind("{\"frame\":1", 0) == 0;
        double elapsed = Ms(std::chrono::steady_clock::now() - t0);
        game.Wait(20);
        if (!drawn) {
            state.SkipWithError("the program drew no frame");
            return;
        }
        state.SetIterationTime(elapsed / 1000);
        ms.push_back(elapsed);
    }
    Percentiles(state, ms, "");
    state.counters["target_ms"] = 250;
}
void BM_StartToFirstFrame_NewPlayer(benchmark::State& state) {
    StartToFirstFrame(state, true);
}
void BM_StartToFirstFrame_ReturningPlayer(benchmark::State& state) {
    StartToFirstFrame(state, false);
}
BENCHMARK(BM_StartToFirstFrame_NewPlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartToFirstFrame_ReturningPlayer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
