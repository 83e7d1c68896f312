// Navigation: building the mesh of a 40 x 60 arena with 20 obstacles, and one crowd update of 200 agents,
// each through the engine and as the same work written directly against Recast and Detour.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "../common/RawRecast.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

namespace {

using eng::NavObstacle;
using eng::Vec3;

// Radius and height come from rawnav so that the crowd's agents match the size the raw mesh was
// built for.
constexpr float kW = 40, kH = 60, kRadius = rawnav::kRadius, kHeight = rawnav::kHeight;
constexpr int kAgents = 200, kMaxAgents = 512, kRetarget = 120;
constexpr float kDt = 1.0f / 60;
// Both crowds run the same number of updates from the same start.
constexpr int kUpdates = 1200;

// A grid of four columns and five rows, with sizes and turns varied by index. Obstacle 7 is in
// column 3 of row 1: centre x 35, z 18, width 2, depth 3.5, yaw 34 degrees.
std::vector<NavObstacle> Obstacles() {
    std::vector<NavObstacle> out;
    for (int i = 0; i < 20; ++i) {
        float x = 5 + (i % 4) * 10.0f, z = 6 + (i / 4) * 12.0f;
        out.push_back({{x, 1.5f, z}, {1.0f + (i % 3), 3, 1.5f + (i % 2) * 2}, (i % 5) * 17.0f});
    }
    return out;
}

// ---- the raw pipeline, written as a Recast user would (shared with the other navigation benchmarks) ----

dtNavMesh* BuildRaw(const std::vector<NavObstacle>& obstacles) {
    return rawnav::BuildRaw({0, 0}, {kW, kH}, obstacles);
}

void BM_NavBuild_RawRecast(benchmark::State& state) {
    auto obstacles = Obstacles();
    for (auto _ : state) {
        dtNavMesh* mesh = BuildRaw(obstacles);
        // Creating the query and freeing both objects is part of the timed work, as the engine's
        // benchmark also builds and destroys its whole NavMesh in each iteration.
        dtNavMeshQuery* query = dtAllocNavMeshQuery();
        query->init(mesh, 2048);
        benchmark::DoNotOptimize(query);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
}
BENCHMARK(BM_NavBuild_RawRecast)->Unit(benchmark::kMillisecond);

void BM_NavBuild_Engine(benchmark::State& state) {
    auto obstacles = Obstacles();
    for (auto _ : state) {
        eng::NavMesh nav;
        bool ok = nav.Build({0, 0}, {kW, kH}, obstacles);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_NavBuild_Engine)->Unit(benchmark::kMillisecond);

// ---- the crowd ----

struct Spots {
    std::vector<Vec3> starts, targets;
    Spots() {
        // The fixed seed gives both crowd benchmarks the same spots. Braced initialisers are
        // evaluated left to right, so x is drawn before z in each of them.
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> x(1, kW - 1), z(1, kH - 1);
        for (int i = 0; i < kAgents; ++i) starts.push_back({x(rng), 0, z(rng)});
        for (int i = 0; i < 64; ++i) targets.push_back({x(rng), 0, z(rng)});
    }
};

void BM_CrowdUpdate_RawDetour(benchmark::State& state) {
    Spots spots;
    dtNavMesh* mesh = BuildRaw(Obstacles());
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 2048);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(kMaxAgents, 1.0f, mesh);
    // The agents' parameters start zeroed, so they use avoidance preset 0 and filter 0, the two
    // entries changed here.
    dtObstacleAvoidanceParams oa = *crowd->getObstacleAvoidanceParams(0);
    oa.velBias = 0.5f;
    oa.adaptiveDivs = 7;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(0, &oa);
    crowd->getEditableFilter(0)->setIncludeFlags(1);
    dtQueryFilter filter;
    filter.setIncludeFlags(1);
    const float ext[3] = {2, 2, 2};
    // A spot may lie inside an obstacle, so the target is moved to the nearest polygon within 2
    // units on each axis. If there is none, ref stays 0 and no new target is requested.
    auto request = [&](int idx, Vec3 t) {
        float pos[3] = {t.x, t.y, t.z}, nearest[3];
        dtPolyRef ref = 0;
        query->findNearestPoly(pos, ext, &filter, &ref, nearest);
        if (ref) crowd->requestMoveTarget(idx, ref, nearest);
    };
    std::vector<int> ids;
    for (int i = 0; i < kAgents; ++i) {
        dtCrowdAgentParams p{};
        p.radius = kRadius;
        p.height = kHeight;
        p.maxAcceleration = 8;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = kRadius * 12;
        p.pathOptimizationRange = kRadius * 30;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        float pos[3] = {spots.starts[i].x, 0, spots.starts[i].z};
        ids.push_back(crowd->addAgent(pos, &p));
        request(ids.back(), spots.targets[i % spots.targets.size()]);
    }
    long step = 0;
    for (auto _ : state) {
        ++step;
        // Adding i spreads the requests out: each step retargets one or two agents instead of all
        // 200 at once. Step 41 picks agents 79 and 199. The target index grows by one per period,
        // so agent 0 moves from target 0 to target 1 at step 120.
        for (int i = 0; i < kAgents; ++i)
            if ((step + i) % kRetarget == 0)
                request(ids[i], spots.targets[(step / kRetarget + i) % spots.targets.size()]);
        crowd->update(kDt, nullptr);
    }
    // The crowd and the query refer to the mesh, so it is freed last.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}
BENCHMARK(BM_CrowdUpdate_RawDetour)->Unit(benchmark::kMicrosecond)->Iterations(kUpdates);

void BM_CrowdUpdate_Engine(benchmark::State& state) {
    Spots spots;
    eng::Engine engine;
    eng::NavMesh& nav = engine.scene().Service<eng::NavMesh>();
    nav.Build({0, 0}, {kW, kH}, Obstacles());
    std::vector<eng::NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        auto& go = engine.scene().CreateObject("zombie");
        go.transform().setPosition(spots.starts[i]);
        auto& a = go.AddComponent<eng::NavMeshAgent>();
        a.SetDestination(spots.targets[i % spots.targets.size()]);
        agents.push_back(&a);
    }
    long step = 0;
    for (auto _ : state) {
        ++step;
        // The same schedule and target choice as in the raw benchmark; change them together, or
        // the two no longer compare.
        for (int i = 0; i < kAgents; ++i)
            if ((step + i) % kRetarget == 0)
                agents[i]->SetDestination(spots.targets[(step / kRetarget + i) % spots.targets.size()]);
        // Updates the navigation service alone; a whole engine.Frame would add work the raw side
        // does not have.
        nav.Update(kDt);
    }
}
BENCHMARK(BM_CrowdUpdate_Engine)->Unit(benchmark::kMicrosecond)->Iterations(kUpdates);

}  // namespace
