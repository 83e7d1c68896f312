// A battle frame: N zombies (the benchmark's argument, 50 to 800) chasing the hero over the navigation mesh,
// 100 bullets in flight and the wall boxes of an arena that grows with the horde, with the director, the
// hero's targeting and shooting, hits, damage numbers and the HUD; next to the raw cost of the same bodies
// and agents, one Box2D step plus one DetourCrowd update per frame, set up with the game's own sizes,
// masses and crowd parameters, measured in the same run. Each reports the median and the 99th percentile
// of its frames; the comparison also those of their thread CPU times, which a busy machine disturbs less.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "../common/RawRecast.h"
#include "battle/BattleTemplates.h"
#include "battle/CameraFollowPlayer.h"
#include "battle/Enemy.h"
#include "battle/PlayerBullet.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "content/EnemyKinds.h"
#include "content/EnemyTemplates.h"
#include "enemies/ZombieMeele.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "progression/PlayerStats.h"
#include "ui/battle/BattleCanvas.h"

namespace {

constexpr int kBullets = 100;
constexpr float kW = 40, kDt = 1.0f / 60;
constexpr float kZombieSpeed = 2.2f, kBulletSpeed = 32;
// Frames measured on each side after the same warm-up.
constexpr int kFrames = 1500, kWarmup = 120;
// Zombies stand in rows of 20 across the arena.
constexpr int kRow = 20;
constexpr float kRowStep = 2.8f, kHordeStart = 30.5f;

/// The arena's depth: 60 up to 200 zombies, deeper for more, so the horde is as dense at every count.
float Depth(int zombies) {
    return std::max(60.0f, kHordeStart + static_cast<float>((zombies + kRow - 1) / kRow) * kRowStep + 2);
}

struct Box {
    float x, z, hx, hz;
};

/// Four walls around the arena and rows of six crates and pillars inside it, every 7.5 m.
std::vector<Box> Boxes(int zombies) {
    const float h = Depth(zombies);
    std::vector<Box> b = {{kW / 2, -0.5f, kW / 2 + 1, 0.5f},
                          {kW / 2, h + 0.5f, kW / 2 + 1, 0.5f},
                          {-0.5f, h / 2, 0.5f, h / 2 + 1},
                          {kW + 0.5f, h / 2, 0.5f, h / 2 + 1}};
    for (int i = 0; 4.0f + static_cast<float>(i / 6) * 7.5f < h - 3; ++i)
        b.push_back({3.0f + static_cast<float>(i % 6) * 6.5f, 4.0f + static_cast<float>(i / 6) * 7.5f,
                     0.5f + static_cast<float>(i % 3) * 0.4f, 0.5f + static_cast<float>(i % 2) * 0.6f});
    return b;
}

/// Zombie starts between the crates, away from the hero's corner.
std::vector<eng::Vec3> ZombieStarts(int zombies) {
    std::vector<eng::Vec3> out;
    for (int i = 0; i < zombies; ++i)
        out.push_back({1.5f + static_cast<float>(i % kRow) * 1.9f, 0,
                       kHordeStart + static_cast<float>(i / kRow) * kRowStep});
    return out;
}

/// The navigation settings of the arena: the game's, with room in the crowd for the whole horde.
eng::NavMeshSettings NavSettings(int zombies) {
    eng::NavMeshSettings s;
    s.maxAgents = std::max(s.maxAgents, zombies);
    return s;
}

const eng::Vec3 kHeroStart{20, 0, 8};

struct BulletStart {
    float x, z, dx, dz;
};
/// A shot from a random point of the arena in a random direction (unit dx, dz).
BulletStart RandomBullet(std::mt19937& rng, float depth) {
    std::uniform_real_distribution<float> x(1, kW - 1), z(1, depth - 1), a(0, 6.2831853f);
    const float t = a(rng);
    return {x(rng), z(rng), std::cos(t), std::sin(t)};
}

/// The hero circles the lower half of the arena, as a player kiting the horde would.
eng::Vec2 Stick(int frame) {
    const float t = static_cast<float>(frame) * kDt * 0.6f;
    return {std::cos(t), std::sin(t)};
}

struct Timings {
    std::vector<double> ms;
    void Report(benchmark::State& state, const std::string& prefix = "") {
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        state.counters[prefix + "median_ms"] = ms[ms.size() / 2];
        state.counters[prefix + "p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
};

/// CPU time of this thread in milliseconds: what a frame cost without the time others on a busy machine
/// took from it.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

template <class F>
double Timed(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// ---------------------------------------------------------------------------------------------------
// The game's battle frame

/// The battle scene of the game, warmed up, with the bullet stream that keeps 100 in the air.
class GameBattle {
public:
    explicit GameBattle(int zombies) : depth_(Depth(zombies)) {
        spdlog::set_level(spdlog::level::off);  // the missing sound clips would log every hit
        eng::Random::Seed(5);
        PlayerStats::ResetState();
        PlayerStats::health = 400;
        PlayerStats::dps = 48;
        SceneDirector::ResetStatic();
        eng::Time::setFixedDeltaTime(kDt);  // one physics step per frame, as the raw side takes
        engine_.RegisterScene("c1_11", [zombies](eng::Scene& s) { Build(s, zombies); });
        engine_.LoadSceneNow("c1_11");
        director_ = SceneDirector::Instance.Get();
        hero_ = director_->playerControls.Get();
        for (int i = 0; i < 5; ++i) Step();
        director_->BeginAgro();
        hero_->EnableGodMode();
        for (const eng::Ref<Enemy>& e : *director_->enemiesList)
            if (e && e->zm) e->zm->TriggetAgro(true, false);
        for (int i = 0; i < kWarmup; ++i) {
            TopUp();
            Step();
        }
    }
    ~GameBattle() { eng::Input::SetBotStick(std::nullopt); }

    /// The bullet stream, outside the measured frame: shots from random points of the arena in random
    /// directions, as the raw side fires them; the hero's own shots come on top.
    void TopUp() {
        std::erase_if(flying_, [](const eng::Ref<PlayerBullet>& b) { return !b; });
        while (static_cast<int>(flying_.size()) < kBullets) {
            const BulletStart start = RandomBullet(rng_, depth_);
            eng::GameObject& go = eng::Instantiate(bullet_, nullptr, {start.x, 1.25f, start.z});
            auto* b = go.GetComponent<PlayerBullet>();
            b->targetPos = {start.x + start.dx, 1.25f, start.z + start.dz};
            b->shooterTag = "Player";
            b->speed = kBulletSpeed;
            b->damage = 1;
            b->randomizeMaxAngle = 0;
            b->breakingThroughPercent = 25;
            flying_.push_back(b);
        }
    }
    /// One frame of the game.
    void Step() {
        eng::Input::SetBotStick(Stick(frame_++));
        engine_.Frame(kDt);
    }
    int zombies() const { return director_->GetAliveEnemiesCount(); }
    size_t bullets() { return engine_.scene().FindObjectsOfType<PlayerBullet>().size(); }

private:
    static void Build(eng::Scene& s, int zombies) {
        const float h = Depth(zombies);
        eng::GameObject& floor = s.CreateObject("Floor");
        floor.tag = "Floor";
        floor.transform().setPosition({kW / 2, -0.5f, h / 2});
        for (const Box& b : Boxes(zombies)) {
            eng::GameObject& w = s.CreateObject("Wall");
            w.tag = "Wall";
            w.transform().setPosition({b.x, 1.5f, b.z});
            w.AddComponent<eng::BoxCollider>(eng::Vec3{b.hx * 2, 3, b.hz * 2});
        }
        s.Service<eng::NavMesh>().Build({0, 0}, {kW, h}, eng::NavMesh::StaticBoxObstacles(s),
                                        NavSettings(zombies));
        const eng::Template& walker = EnemyTemplates::ForKind("walker");
        for (eng::Vec3 p : ZombieStarts(zombies)) {
            eng::GameObject& z = eng::Instantiate(walker, nullptr, p);
            // Nobody dies: the frame keeps its horde.
            z.GetComponent<Enemy>()->maxHealth = 1e7f;
            z.GetComponent<ZombieMeele>()->moveSpeed = kZombieSpeed;
        }
        PlayerControls& hero = BattleTemplates::CreateHero(s, kHeroStart);
        eng::GameObject& cam = s.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().setPosition({kHeroStart.x, 14, kHeroStart.z - 10.2f});
        cam.transform().setLocalEulerAngles({52, 0, 0});
        cam.AddComponent<eng::Camera>();
        cam.AddComponent<CameraFollowPlayer>().objectToFollow = &hero.gameObject();
        CreateBattleCanvas(s);
        BattleTemplates::CreateSceneDirector(s);
    }

    float depth_;
    eng::Engine engine_;
    SceneDirector* director_ = nullptr;
    PlayerControls* hero_ = nullptr;
    std::mt19937 rng_{11};
    std::vector<eng::Ref<PlayerBullet>> flying_;
    eng::Template bullet_ = BattleTemplates::PlayerBulletTemplate();
    int frame_ = 0;
};

// ---------------------------------------------------------------------------------------------------
// The raw work: the same bodies in Box2D, the same agents in a DetourCrowd

dtNavMesh* BuildRawMesh(int zombies) {
    std::vector<eng::NavObstacle> boxes;
    for (const Box& b : Boxes(zombies)) boxes.push_back({{b.x, 1.5f, b.z}, {b.hx * 2, 3, b.hz * 2}, 0});
    return rawnav::BuildRaw({0, 0}, {kW, Depth(zombies)}, boxes);
}

/// Collects the bullets that touched something during a step; they are fired anew after it, as the game's
/// bullets are spent on their first hit and replaced.
struct HitListener : b2ContactListener {
    long begins = 0;
    std::vector<b2Body*> spent;
    void BeginContact(b2Contact* c) override {
        ++begins;
        if (c->GetFixtureA()->IsSensor()) spent.push_back(c->GetFixtureA()->GetBody());
        if (c->GetFixtureB()->IsSensor()) spent.push_back(c->GetFixtureB()->GetBody());
    }
};

/// The same bodies in a bare Box2D world and the same agents in a bare DetourCrowd, warmed up alike: the
/// walker's radius, height, mass and drag from the game's enemy kinds, the hero's and the bullets' sizes
/// from its hero data, and the crowd as the engine's navigation sets it up.
class RawBattle {
public:
    explicit RawBattle(int zombies) : depth_(Depth(zombies)), world_(b2Vec2(0, 0)) {
        const EnemyKind& walker = *EnemyKinds::Default().Find("walker");
        const eng::Json& hero = BattleTemplates::HeroData();
        const eng::NavMeshSettings nav = NavSettings(zombies);
        world_.SetContactListener(&listener_);
        for (const Box& b : Boxes(zombies)) {
            b2BodyDef def;
            def.position.Set(b.x, b.z);
            b2PolygonShape shape;
            shape.SetAsBox(b.hx, b.hz);
            world_.CreateBody(&def)->CreateFixture(&shape, 0);
        }
        for (eng::Vec3 p : ZombieStarts(zombies))
            zombies_.push_back(Circle({p.x, p.z}, walker.radius, walker.mass, walker.drag, false, false));
        hero_ = Circle({kHeroStart.x, kHeroStart.z}, hero["radius"].get<float>(), 70, 0, false, false);
        for (int i = 0; i < kBullets; ++i) {
            bullets_.push_back(
                Circle(hero_->GetPosition(), hero["bullet"]["radius"].get<float>(), 1, 0, true, true));
            Fire(bullets_.back());
        }
        mesh_ = BuildRawMesh(zombies);
        query_ = dtAllocNavMeshQuery();
        query_->init(mesh_, 2048);
        crowd_ = dtAllocCrowd();
        crowd_->init(nav.maxAgents, std::max(nav.agentRadius * 2, 1.0f), mesh_);
        dtObstacleAvoidanceParams oa = *crowd_->getObstacleAvoidanceParams(0);
        oa.velBias = 0.5f;
        oa.adaptiveDivs = 7;
        oa.adaptiveRings = 2;
        oa.adaptiveDepth = 3;
        crowd_->setObstacleAvoidanceParams(0, &oa);
        crowd_->getEditableFilter(0)->setIncludeFlags(1);
        filter_.setIncludeFlags(1);
        for (eng::Vec3 p : ZombieStarts(zombies)) {
            dtCrowdAgentParams ap{};
            ap.radius = walker.radius;
            ap.height = walker.height;
            ap.maxAcceleration = 8;
            ap.maxSpeed = kZombieSpeed;
            ap.collisionQueryRange = walker.radius * 12;
            ap.pathOptimizationRange = walker.radius * 30;
            ap.separationWeight = 2;
            ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                             DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            const float pos[3] = {p.x, 0, p.z};
            agents_.push_back(crowd_->addAgent(pos, &ap));
            requested_.push_back({1e9f, 0, 1e9f});
        }
        for (int i = 0; i < kWarmup; ++i) Step();
    }
    ~RawBattle() {
        dtFreeCrowd(crowd_);
        dtFreeNavMeshQuery(query_);
        dtFreeNavMesh(mesh_);
    }
    RawBattle(const RawBattle&) = delete;

    /// One frame: the hero walks its circle, every zombie is sent after it (as chasing zombies are each
    /// frame), the crowd moves them, their bodies take the crowd's velocities, the world steps.
    void Step() {
        const eng::Vec2 s = Stick(frame_++);
        hero_->SetLinearVelocity({s.x * 5.2f, s.y * 5.2f});
        const b2Vec2 hp = hero_->GetPosition();
        const float target[3] = {hp.x, 0, hp.y}, ext[3] = {2, 2, 2};
        float nearest[3];
        dtPolyRef ref = 0;
        query_->findNearestPoly(target, ext, &filter_, &ref, nearest);
        // A hero that moved a little only shifts the end of each path, as a Detour user chasing a moving
        // target does; a new request (a path search) only when it moved farther.
        if (ref)
            for (size_t i = 0; i < agents_.size(); ++i) {
                dtCrowdAgent* ag = crowd_->getEditableAgent(agents_[i]);
                const float dx = nearest[0] - requested_[i][0], dz = nearest[2] - requested_[i][2];
                if (dx * dx + dz * dz < 0.25f && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                    ag->corridor.moveTargetPosition(nearest, query_, &filter_)) {
                    dtVcopy(ag->targetPos, ag->corridor.getTarget());
                    ag->targetRef = ag->corridor.getLastPoly();
                    continue;
                }
                if (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                    ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                    ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
                    continue;  // its search is under way
                crowd_->requestMoveTarget(agents_[i], ref, nearest);
                dtVcopy(requested_[i].data(), nearest);
            }
        crowd_->update(kDt, nullptr);
        for (size_t i = 0; i < zombies_.size(); ++i) {
            const dtCrowdAgent* a = crowd_->getAgent(agents_[i]);
            zombies_[i]->SetLinearVelocity({a->vel[0], a->vel[2]});
        }
        listener_.spent.clear();
        world_.Step(kDt, 8, 3);
        for (b2Body* b : listener_.spent) Fire(b);
        for (b2Body* b : bullets_) {
            const b2Vec2 p = b->GetPosition();
            if (p.x < 0 || p.x > kW || p.y < 0 || p.y > depth_) Fire(b);
        }
        benchmark::DoNotOptimize(listener_.begins);
    }

private:
    b2Body* Circle(b2Vec2 at, float r, float mass, float drag, bool sensor, bool fast) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = at;
        def.fixedRotation = true;
        def.bullet = fast;
        def.linearDamping = drag;
        b2Body* body = world_.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = r;
        b2FixtureDef f;
        f.shape = &shape;
        f.density = mass / (b2_pi * r * r);
        f.isSensor = sensor;
        body->CreateFixture(&f);
        return body;
    }
    void Fire(b2Body* b) {
        const BulletStart s = RandomBullet(rng_, depth_);
        b->SetTransform({s.x, s.z}, 0);
        b->SetLinearVelocity({s.dx * kBulletSpeed, s.dz * kBulletSpeed});
    }

    float depth_;
    b2World world_;
    HitListener listener_;
    std::vector<b2Body*> zombies_, bullets_;
    b2Body* hero_ = nullptr;
    std::mt19937 rng_{11};
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtQueryFilter filter_;
    std::vector<int> agents_;
    std::vector<std::array<float, 3>> requested_;
    int frame_ = 0;
};

// ---------------------------------------------------------------------------------------------------

void BM_BattleFrame_Game(benchmark::State& state) {
    GameBattle game(static_cast<int>(state.range(0)));
    Timings t;
    for (auto _ : state) {
        game.TopUp();
        const double ms = Timed([&] { game.Step(); });
        t.ms.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    t.Report(state);
    state.counters["zombies"] = game.zombies();
    state.counters["bullets"] = static_cast<double>(game.bullets());
}
// The zombie counts of the budget.
void Hordes(benchmark::internal::Benchmark* b) {
    b->ArgName("zombies")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kFrames);
    for (int n : {50, 100, 200, 400, 800}) b->Arg(n);
}

BENCHMARK(BM_BattleFrame_Game)->Apply(Hordes);

void BM_BattleFrame_RawBox2DAndDetour(benchmark::State& state) {
    RawBattle raw(static_cast<int>(state.range(0)));
    Timings t;
    for (auto _ : state) {
        const double ms = Timed([&] { raw.Step(); });
        t.ms.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    t.Report(state);
}
BENCHMARK(BM_BattleFrame_RawBox2DAndDetour)->Apply(Hordes);

// Both sides frame by frame in turn, so a busy machine slows them alike; the ratios are the result.
void BM_BattleFrame_GameOverRaw(benchmark::State& state) {
    GameBattle game(static_cast<int>(state.range(0)));
    RawBattle raw(static_cast<int>(state.range(0)));
    Timings g, r, gCpu, rCpu;
    for (auto _ : state) {
        game.TopUp();
        const double c0 = ThreadCpuMs();
        const double gm = Timed([&] { game.Step(); });
        const double c1 = ThreadCpuMs();
        const double rm = Timed([&] { raw.Step(); });
        const double c2 = ThreadCpuMs();
        g.ms.push_back(gm);
        r.ms.push_back(rm);
        gCpu.ms.push_back(c1 - c0);
        rCpu.ms.push_back(c2 - c1);
        state.SetIterationTime((gm + rm) / 1000);
    }
    g.Report(state, "game_");
    r.Report(state, "raw_");
    gCpu.Report(state, "game_cpu_");
    rCpu.Report(state, "raw_cpu_");
    auto ratio = [&](const char* what) {
        return state.counters[std::string("game_") + what] / state.counters[std::string("raw_") + what];
    };
    state.counters["ratio_median"] = ratio("median_ms");
    state.counters["ratio_p99"] = ratio("p99_ms");
    state.counters["cpu_ratio_median"] = ratio("cpu_median_ms");
    state.counters["cpu_ratio_p99"] = ratio("cpu_p99_ms");
}
BENCHMARK(BM_BattleFrame_GameOverRaw)->Apply(Hordes);

}  // namespace
