// Level scenes: building c1_30 (its file, objects, templates and navigation mesh) next to a raw Recast
// build of the same floor and boxes measured in the same run, and a chapter-1 level played headless by
// the bot, whose wall time is reported as a share of the game time it covers.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <DetourNavMeshQuery.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "../common/RawRecast.h"
#include "app/App.h"
#include "app/HeadlessRunner.h"
#include "content/EnemyKinds.h"
#include "content/LevelData.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"

namespace {

// One started game for every benchmark of the run, in a data directory of its own that goes with it.
struct BenchGame {
    std::string dir = (std::filesystem::temp_directory_path() / "drovask-bench-XXXXXX").string();
    std::unique_ptr<App> app;
    BenchGame() {
        if (!mkdtemp(dir.data())) std::abort();
        AppOptions o;
        o.dataDir = dir;
        o.seed = 1;
        o.headless = true;
        o.logToStderr = false;
        app = std::make_unique<App>(o);
        if (app->Init() != kExitOk) std::abort();
        eng::Log::SetStderrLevel("off");
        app->StartGame();
        app->engine().RegisterScene("bench-empty", [](eng::Scene&) {});
    }
    ~BenchGame() {
        app.reset();  // closes the save and the log in there first
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

App& Game() {
    static BenchGame game;
    return *game.app;
}

constexpr const char* kBuiltLevel = "c1_30";

void BM_LevelScene_Build(benchmark::State& state) {
    eng::Engine& engine = Game().engine();
    for (auto _ : state) {
        state.PauseTiming();
        engine.LoadSceneNow("bench-empty");
        state.ResumeTiming();
        engine.LoadSceneNow(kBuiltLevel);
        benchmark::DoNotOptimize(engine.scene().objectCount());
    }
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
}
BENCHMARK(BM_LevelScene_Build)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_LevelScene_RawRecast(benchmark::State& state) {
    eng::Engine& engine = Game().engine();
    engine.LoadSceneNow(kBuiltLevel);
    const std::vector<eng::NavObstacle> boxes = eng::NavMesh::StaticBoxObstacles(engine.scene());
    LevelData level = LevelData::Load(kBuiltLevel, EnemyKinds::Default());
    for (auto _ : state) {
        dtNavMesh* mesh = rawnav::BuildRaw(level.floorMin, level.floorMax, boxes);
        dtNavMeshQuery* query = dtAllocNavMeshQuery();
        query->init(mesh, 2048);
        benchmark::DoNotOptimize(query);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    state.counters["boxes"] = static_cast<double>(boxes.size());
}
BENCHMARK(BM_LevelScene_RawRecast)->Unit(benchmark::kMillisecond)->MinTime(2);

// A typical chapter-1 level (waves, a dozen zombies): each iteration is one whole level on a new seed.
void BM_HeadlessLevel(benchmark::State& state) {
    const std::string level = "c1_" + std::to_string(state.range(0));
    HeadlessOptions o;
    o.autoplay = true;
    double game = 0, wall = 0;
    int won = 0, runs = 0;
    std::uint64_t seed = 0;
    for (auto _ : state) {
        eng::Random::Seed(++seed);
        auto t0 = std::chrono::steady_clock::now();
        HeadlessResult r = PlayHeadlessLevel(Game(), level, o);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        game += r.report.gameSeconds;
        won += r.won();
        ++runs;
    }
    state.counters["game_s"] = game / runs;
    state.counters["wall_pct_of_game"] = 100 * wall / game;
    state.counters["won"] = won;
}
BENCHMARK(BM_HeadlessLevel)->Arg(6)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
