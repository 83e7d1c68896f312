// Drawing a battle frame at 540 x 960 with SDL's software renderer: a chapter-1 level with 200 zombies in
// view, 100 bullets in flight and the HUD. Next to it, in the same run, the raw SDL cost of the same
// shapes and labels: the very geometry calls of one frame replayed straight into SDL_RenderGeometry, with
// the labels' textures already made. The comparison interleaves the two frame by frame so both see the
// same machine; it also counts texts rasterised per frame once warm (there should be none). The fair
// yardstick draws the same frame as a careful SDL game would, with plain SDL calls on one thread, against
// the game with one raster thread. Then the
// whole frame, logic and drawing, with its median and 99th percentile against the 60 Hz budget; and the
// start of the real program to the first frame of the started game, timed from outside under a virtual
// display, with the program's peak memory.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// Frame by frame in turn, each cleared and presented: the game's drawing `ours`, then the other `theirs`.
template <class A, class B>
void Interleaved(benchmark::State& state, const Target& t, A ours, B theirs, std::vector<double>& oursMs,
                 std::vector<double>& theirsMs) {
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        t.Clear();
        ours();
        SDL_RenderPresent(t.renderer);
        auto t1 = std::chrono::steady_clock::now();
        t.Clear();
        theirs();
        SDL_RenderPresent(t.renderer);
        auto t2 = std::chrono::steady_clock::now();
        oursMs.push_back(Ms(t1 - t0));
        theirsMs.push_back(Ms(t2 - t1));
    }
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
    Interleaved(
        state, t, [&] { r.Draw(b.scene()); }, [&] { Painter::Replay(t.renderer, frame); }, ours, raw);
    std::sort(ours.begin(), ours.end());
    std::sort(raw.begin(), raw.end());
    state.counters["game_median_ms"] = ours[ours.size() / 2];
    state.counters["raw_median_ms"] = raw[raw.size() / 2];
    state.counters["ratio"] = ours[ours.size() / 2] / raw[raw.size() / 2];
}
BENCHMARK(BM_DrawOverRawRatio)->Unit(benchmark::kMillisecond)->Iterations(300);

// ---- the fair yardstick: the same frame as a careful SDL game draws it

/// Draws a recorded frame with the plain SDL calls a careful SDL game makes: filled rectangles, circles and
/// ellipses as one call of row spans each, glows as a cached soft texture, labels and pictures copied from
/// their cached textures, and only what has no plain call (polygons, rings, lines, turned pictures) as
/// geometry. One thread: SDL's software renderer.
class PlainSdl {
public:
    explicit PlainSdl(SDL_Renderer* r) : r_(r) {
        const int n = 64;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float d = std::hypot(static_cast<float>(x) + 0.5f - n / 2.f,
                                     static_cast<float>(y) + 0.5f - n / 2.f) /
                          (n / 2.f);
                float a = d < 1 ? (1 - d) * (1 - d) * (1 + d) : 0;
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                    (static_cast<Uint32>(std::lround(a * 255)) << 24) | 0xffffffu;
            }
        glow_ = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(glow_, SDL_BLENDMODE_BLEND);
    }
    ~PlainSdl() { SDL_DestroyTexture(glow_); }
    PlainSdl(const PlainSdl&) = delete;

    void Draw(const std::vector<PaintBatch>& frame) {
        for (const PaintBatch& b : frame) {
            if (b.setsClip) {
                SDL_RenderSetClipRect(r_, b.clipOn ? &b.clip : nullptr);
                continue;
            }
            switch (b.plain) {
                case PaintBatch::Plain::None:
                    SDL_SetRenderDrawBlendMode(r_, b.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_RenderGeometry(r_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                                       b.indices.data(), static_cast<int>(b.indices.size()));
                    break;
                case PaintBatch::Plain::Rect:
                    Colour(b.color);
                    SDL_RenderFillRectF(r_, &b.box);
                    break;
                case PaintBatch::Plain::Ellipse: {
                    const float cx = b.box.x, cy = b.box.y, rx = b.box.w, ry = b.box.h;
                    spans_.clear();
                    for (float y = std::floor(cy - ry); y < cy + ry; ++y) {
                        const float dy = (y + 0.5f - cy) / ry;
                        if (dy * dy >= 1) continue;
                        const float hw = rx * std::sqrt(1 - dy * dy);
                        spans_.push_back({cx - hw, y, 2 * hw, 1});
                    }
                    Colour(b.color);
                    SDL_RenderFillRectsF(r_, spans_.data(), static_cast<int>(spans_.size()));
                    break;
                }
                case PaintBatch::Plain::Glow: {
                    const SDL_FRect to{b.box.x - b.box.w, b.box.y - b.box.h, 2 * b.box.w, 2 * b.box.h};
                    Copy(glow_, nullptr, to, b.color);
                    break;
                }
                case PaintBatch::Plain::Image: {
                    int w = 0, h = 0;
                    SDL_QueryTexture(b.texture, nullptr, nullptr, &w, &h);
                    const SDL_Rect from{static_cast<int>(std::lround(b.source.x * static_cast<float>(w))),
                                        static_cast<int>(std::lround(b.source.y * static_cast<float>(h))),
                                        static_cast<int>(std::lround(b.source.w * static_cast<float>(w))),
                                        static_cast<int>(std::lround(b.source.h * static_cast<float>(h)))};
                    Copy(b.texture, &from, b.box, b.color);
                    break;
                }
            }
        }
        SDL_RenderSetClipRect(r_, nullptr);
    }

private:
    void Colour(SDL_Color c) {
        SDL_SetRenderDrawBlendMode(r_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    }
    void Copy(SDL_Texture* t, const SDL_Rect* from, const SDL_FRect& to, SDL_Color tint) {
        SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t, tint.a);
        SDL_RenderCopyF(r_, t, from, &to);
        SDL_SetTextureColorMod(t, 255, 255, 255);  // the texture is shared with the game's drawing
        SDL_SetTextureAlphaMod(t, 255);
    }
    SDL_Renderer* r_;
    SDL_Texture* glow_ = nullptr;
    std::vector<SDL_FRect> spans_;
};

// The game with one raster thread against the same frame in plain SDL calls on one thread, frame by frame
// in turn, with the ratio of the medians (and of the 99th percentiles).
void BM_DrawFairRatio_OneThread(benchmark::State& state) {
    Battle& b = SharedBattle();
    Target t;
    SceneRenderer r(t.renderer);
    r.painter().SetRasterBands(1);
    r.SetSoftwareTarget(t.surface);
    for (int i = 0; i < 5; ++i) r.Draw(b.scene());
    std::vector<PaintBatch> frame;
    r.painter().Record(&frame, true);
    t.Clear();
    r.Draw(b.scene());
    r.painter().Record(nullptr);
    // The ground colour the game clears to, seen in the corner below the arena.
    SDL_Color ground{};
    SDL_GetRGB(static_cast<const Uint32*>(t.surface->pixels)[(kH - 1) * (t.surface->pitch / 4)],
               t.surface->format, &ground.r, &ground.g, &ground.b);
    PlainSdl plain(t.renderer);
    std::vector<double> ours, theirs;
    Interleaved(
        state, t, [&] { r.Draw(b.scene()); },
        [&] {
            t.Clear(ground);
            plain.Draw(frame);
        },
        ours, theirs);
    Percentiles(state, ours, "game_");
    Percentiles(state, theirs, "plain_sdl_");
    state.counters["ratio_median"] = state.counters["game_median_ms"] / state.counters["plain_sdl_median_ms"];
    state.counters["ratio_p99"] = state.counters["game_p99_ms"] / state.counters["plain_sdl_p99_ms"];
    size_t plainCalls = 0;
    for (const PaintBatch& p : frame) plainCalls += p.plain != PaintBatch::Plain::None;
    state.counters["plain_calls"] = static_cast<double>(plainCalls);
    state.counters["geometry_calls"] = static_cast<double>(frame.size() - plainCalls);
}
BENCHMARK(BM_DrawFairRatio_OneThread)->Unit(benchmark::kMillisecond)->Iterations(300);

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
// `software`: the window asked to draw in software, for comparison with the default one.
void StartToFirstFrame(benchmark::State& state, bool fresh, bool software) {
    static Display display;
    if (display.name.empty()) {
        state.SkipWithError("no display and no Xvfb");
        return;
    }
    testproc::TempDir dir;
    std::vector<double> ms, mib;
    int run = 0;
    for (auto _ : state) {
        std::string data = (dir.path / ("data" + std::to_string(fresh ? run : 0))).string();
        ++run;
        // Frame 1 is the title drawn while the start-up flow runs; frame 2 the first of the started game.
        std::vector<std::string> args{DROVASK_BINARY, "--data-dir", data, "--frames", "2"};
        if (software) args.push_back("--software");
        auto t0 = std::chrono::steady_clock::now();
        testproc::Process game(args, {{"DISPLAY", display.name},
                                      {"XDG_CONFIG_HOME", (dir.path / "config").string()},
                                      {"XDG_STATE_HOME", (dir.path / "state").string()},
                                      {"SDL_AUDIODRIVER", "dummy"}});
        std::string line;
        bool drawn = false;
        while (!drawn && game.ReadLine(line, 20)) drawn = line.rfind("{\"frame\":2,\"started\":true", 0) == 0;
        double elapsed = Ms(std::chrono::steady_clock::now() - t0);
        struct rusage usage {};
        game.Wait(20, &usage);
        if (!drawn) {
            state.SkipWithError("the program drew no frame of the started game");
            return;
        }
        state.SetIterationTime(elapsed / 1000);
        ms.push_back(elapsed);
        mib.push_back(static_cast<double>(usage.ru_maxrss) / 1024);
    }
    Percentiles(state, ms, "");
    std::sort(mib.begin(), mib.end());
    state.counters["peak_rss_mib"] = mib[mib.size() / 2];
    state.counters["target_ms"] = 250;
}
void BM_StartToFirstFrame_NewPlayer(benchmark::State& state) {
    StartToFirstFrame(state, true, false);
}
void BM_StartToFirstFrame_ReturningPlayer(benchmark::State& state) {
    StartToFirstFrame(state, false, false);
}
void BM_StartToFirstFrame_ReturningPlayer_Software(benchmark::State& state) {
    StartToFirstFrame(state, false, true);
}
BENCHMARK(BM_StartToFirstFrame_NewPlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartToFirstFrame_ReturningPlayer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_StartToFirstFrame_ReturningPlayer_Software)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
