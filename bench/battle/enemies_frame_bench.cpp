// A battle frame of the enemies' own weight: 150 zombies of mixed kinds (a third of them shooting,
// aiming, throwing or lobbing pods), 40 pools of acid and fire ticking on the floor and 200 enemy
// projectiles in flight, in a level built by the game's own level builder, with the hero fighting back;
// next to the raw cost of the same bodies and agents, one Box2D step plus one DetourCrowd update per
// frame, measured frame by frame in turn in the same run. It reports the medians and 99th percentiles of
// both sides and their ratios.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "../common/RawRecast.h"
#include "battle/BattleTemplates.h"
#include "battle/Enemy.h"
#include "battle/PlayerBullet.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "content/Bot.h"
#include "content/EnemyKinds.h"
#include "content/EnemyTemplates.h"
#include "content/LevelData.h"
#include "content/LevelScenes.h"
#include "enemies/AcidZone.h"
#include "enemies/ZombieMeele.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "progression/PlayerStats.h"

namespace {

constexpr int kZombies = 150, kPools = 40, kShots = 200;
constexpr float kW = 40, kD = 60, kDt = 1.0f / 60, kShotSpeed = 13;
constexpr int kFrames = 1500, kWarmup = 120;
const eng::Vec2 kHero{20, 8};

// Two melee zombies to one that fights from afar, kinds taken in turn.
const char* const kMelee[] = {"walker", "runner", "heavy", "shield", "stinky", "flamer", "healer"};
const char* const kRanged[] = {"sheriff", "automator", "farmer",    "sniper",
                               "doctor",  "rocketeer", "grenadier", "brood"};

std::string KindOf(int i) {
    return i % 3 == 2 ? kRanged[(i / 3) % std::size(kRanged)] : kMelee[(i - i / 3) % std::size(kMelee)];
}

eng::Vec2 StartOf(int i) {
    return {1.5f + static_cast<float>(i % 20) * 1.9f, 28.5f + static_cast<float>(i / 20) * 3.6f};
}

/// An arena of crates and pillars, the horde at its far end.
LevelData Arena() {
    LevelData l;
    l.name = "c2_11";
    l.floorMin = {0, 0};
    l.floorMax = {kW, kD};
    l.heroPosition = kHero;
    l.gate.position = {kW / 2, kD + 0.5f};
    l.walls = {{"WallBack", {kW / 2, -0.5f}, {kW + 2, 3, 1}},
               {"WallFront", {kW / 2, kD + 1.5f}, {kW + 2, 3, 1}},
               {"WallLeft", {-0.5f, kD / 2}, {1, 3, kD + 2}},
               {"WallRight", {kW + 0.5f, kD / 2}, {1, 3, kD + 2}}};
    for (int i = 0; i < 24; ++i)
        l.props.push_back(
            {"Crate",
             {3.0f + static_cast<float>(i % 6) * 6.5f, 6.0f + static_cast<float>(i / 6) * 5.0f},
             {1.0f + static_cast<float>(i % 3) * 0.8f, 1.2f, 1.0f + static_cast<float>(i % 2)}});
    for (int i = 0; i < kZombies; ++i) {
        LevelEnemy e;
        e.kind = KindOf(i);
        e.position = StartOf(i);
        l.enemies.push_back(e);
    }
    return l;
}

struct Shot {
    float x, z, dx, dz;
};
Shot RandomShot(std::mt19937& rng) {
    std::uniform_real_distribution<float> x(1, kW - 1), z(1, kD - 1), a(0, 6.2831853f);
    const float t = a(rng);
    return {x(rng), z(rng), std::cos(t), std::sin(t)};
}

/// The hero circles the near half of the arena.
eng::Vec2 Stick(int frame) {
    const float t = static_cast<float>(frame) * kDt * 0.6f;
    return {std::cos(t), std::sin(t)};
}

double Percentile(std::vector<double> v, int pct) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * static_cast<size_t>(pct) / 100)];
}

template <class F>
double Timed(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// ---------------------------------------------------------------------------------------------------

/// The game's level with the horde awake, its pools laid and its stream of enemy shots.
class GameSide {
public:
    GameSide() {
        spdlog::set_level(spdlog::level::off);
        eng::Random::Seed(5);
        PlayerStats::ResetState();
        PlayerStats::health = 400;
        PlayerStats::dps = 48;
        SceneDirector::ResetStatic();
        Bot::enabled = false;
        eng::Time::setFixedDeltaTime(kDt);
        const LevelData level = Arena();
        engine_.RegisterScene(level.name, [level](eng::Scene& s) { BuildLevelScene(s, level); });
        engine_.LoadSceneNow(level.name);
        director_ = SceneDirector::Instance.Get();
        for (int i = 0; i < 3; ++i) Step();
        director_->BeginAgro();
        director_->playerControls->EnableGodMode();
        for (const eng::Ref<Enemy>& e : *director_->enemiesList) {
            if (!e) continue;
            e->health = e->maxHealth = 1e8f;  // the horde stays whole
            if (e->zm) e->zm->TriggetAgro(true, false);
        }
        std::mt19937 place(3);
        for (int i = 0; i < kPools; ++i) {
            const Shot at = RandomShot(place);
            eng::GameObject& go = eng::Instantiate(EnemyTemplates::ForPool(i % 2 ? "fire_pool" : "acid_pool"),
                                                   nullptr, {at.x, 0.01f, at.z});
            go.GetComponent<AcidZone>()->Configure(1.5f, 1e9f, 0.5f, 1);
        }
        for (int i = 0; i < kWarmup; ++i) {
            TopUp();
            Step();
        }
    }
    ~GameSide() { eng::Input::SetBotStick(std::nullopt); }

    /// Enemy shots from random points in random directions, kept at kShots (the zombies' own come on top).
    void TopUp() {
        std::erase_if(flying_, [](const eng::Ref<PlayerBullet>& b) { return !b; });
        while (static_cast<int>(flying_.size()) < kShots) {
            const Shot s = RandomShot(rng_);
            eng::GameObject& go = eng::Instantiate(shot_, nullptr, {s.x, 1.3f, s.z});
            auto* b = go.GetComponent<PlayerBullet>();
            b->targetPos = {s.x + s.dx, 1.3f, s.z + s.dz};
            b->speed = kShotSpeed;
            b->damage = 1;
            b->randomizeMaxAngle = 0;
            flying_.push_back(b);
        }
    }
    void Step() {
        eng::Input::SetBotStick(Stick(frame_++));
        engine_.Frame(kDt);
    }
    int zombies() const { return director_->GetAliveEnemiesCount(); }
    size_t pools() { return engine_.scene().FindObjectsOfType<AcidZone>().size(); }
    size_t shots() {
        size_t n = 0;
        for (PlayerBullet* b : engine_.scene().FindObjectsOfType<PlayerBullet>())
            n += b->shooterTag == "Enemy";
        return n;
    }

private:
    eng::Engine engine_;
    SceneDirector* director_ = nullptr;
    std::mt19937 rng_{11};
    std::vector<eng::Ref<PlayerBullet>> flying_;
    eng::Template shot_ = EnemyTemplates::ForProjectile("pistol_round");
    int frame_ = 0;
};

/// The same bodies in a bare Box2D world and the same agents in a bare DetourCrowd: each kind's radius,
/// mass and drag, the hero, the walls and crates, the shots; melee agents chase the hero, the others keep
/// to where they stand.
class RawSide {
public:
    RawSide() : world_(b2Vec2(0, 0)) {
        const LevelData level = Arena();
        const EnemyKinds& kinds = EnemyKinds::Default();
        const eng::NavMeshSettings nav;
        std::vector<eng::NavObstacle> obstacles;
        auto solid = [&](const LevelBox& b) {
            b2BodyDef def;
            def.position.Set(b.center.x, b.center.y);
            b2PolygonShape shape;
            shape.SetAsBox(b.size.x / 2, b.size.z / 2);
            world_.CreateBody(&def)->CreateFixture(&shape, 0);
            obstacles.push_back({{b.center.x, b.size.y / 2, b.center.y}, b.size, 0});
        };
        for (const LevelBox& b : level.walls) solid(b);
        for (const LevelBox& b : level.props) solid(b);
        mesh_ = rawnav::BuildRaw(level.floorMin, level.floorMax, obstacles);
        query_ = dtAllocNavMeshQuery();
        query_->init(mesh_, 2048);
        crowd_ = dtAllocCrowd();
        crowd_->init(std::max(nav.maxAgents, kZombies), std::max(nav.agentRadius * 2, 1.0f), mesh_);
        crowd_->getEditableFilter(0)->setIncludeFlags(1);
        filter_.setIncludeFlags(1);
        for (const LevelEnemy& e : level.enemies) {
            const EnemyKind& k = *kinds.Find(e.kind);
            bodies_.push_back(Circle(e.position, k.radius, k.mass, k.drag, false));
            dtCrowdAgentParams ap{};
            ap.radius = k.radius;
            ap.height = k.height;
            ap.maxAcceleration = 8;
            ap.maxSpeed = 2.4f;
            ap.collisionQueryRange = k.radius * 12;
            ap.pathOptimizationRange = k.radius * 30;
            ap.separationWeight = 2;
            ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                             DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            const float pos[3] = {e.position.x, 0, e.position.y};
            const int id = crowd_->addAgent(pos, &ap);
            chasing_.push_back(k.FindAttacker("MeleeAttacker") != nullptr);
            agents_.push_back(id);
            if (!chasing_.back()) {
                float nearest[3];
                dtPolyRef ref = 0;
                const float ext[3] = {2, 2, 2};
                query_->findNearestPoly(pos, ext, &filter_, &ref, nearest);
                if (ref) crowd_->requestMoveTarget(id, ref, nearest);
            }
        }
        hero_ = Circle(kHero, 0.4f, 70, 0, false);
        for (int i = 0; i < kShots; ++i) {
            shots_.push_back(Circle(kHero, 0.12f, 1, 0, true));
            Fire(shots_.back());
        }
        for (int i = 0; i < kWarmup; ++i) Step();
    }
    ~RawSide() {
        dtFreeCrowd(crowd_);
        dtFreeNavMeshQuery(query_);
        dtFreeNavMesh(mesh_);
    }
    RawSide(const RawSide&) = delete;

    void Step() {
        const eng::Vec2 s = Stick(frame_++);
        hero_->SetLinearVelocity({s.x * 5.2f, s.y * 5.2f});
        const b2Vec2 hp = hero_->GetPosition();
        const float target[3] = {hp.x, 0, hp.y}, ext[3] = {2, 2, 2};
        float nearest[3];
        dtPolyRef ref = 0;
        query_->findNearestPoly(target, ext, &filter_, &ref, nearest);
        // Chasers follow the moving hero by moving their path's end; a new search only once it is far off.
        for (size_t i = 0; ref && i < agents_.size(); ++i) {
            if (!chasing_[i]) continue;
            dtCrowdAgent* ag = crowd_->getEditableAgent(agents_[i]);
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                dtVdist2DSqr(ag->targetPos, nearest) < 0.25f &&
                ag->corridor.moveTargetPosition(nearest, query_, &filter_)) {
                dtVcopy(ag->targetPos, ag->corridor.getTarget());
                continue;
            }
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID ||
                ag->targetState == DT_CROWDAGENT_TARGET_NONE ||
                ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
                crowd_->requestMoveTarget(agents_[i], ref, nearest);
        }
        crowd_->update(kDt, nullptr);
        for (size_t i = 0; i < bodies_.size(); ++i) {
            const dtCrowdAgent* a = crowd_->getAgent(agents_[i]);
            bodies_[i]->SetLinearVelocity({a->vel[0], a->vel[2]});
        }
        world_.Step(kDt, 8, 3);
        for (b2Body* b : shots_) {
            const b2Vec2 p = b->GetPosition();
            if (p.x < 0 || p.x > kW || p.y < 0 || p.y > kD) Fire(b);
        }
    }

private:
    b2Body* Circle(eng::Vec2 at, float r, float mass, float drag, bool shot) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(at.x, at.y);
        def.fixedRotation = true;
        def.bullet = shot;
        def.linearDamping = drag;
        b2Body* body = world_.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = r;
        b2FixtureDef f;
        f.shape = &shape;
        f.density = mass / (b2_pi * r * r);
        f.isSensor = shot;
        body->CreateFixture(&f);
        return body;
    }
    void Fire(b2Body* b) {
        const Shot s = RandomShot(rng_);
        b->SetTransform({s.x, s.z}, 0);
        b->SetLinearVelocity({s.dx * kShotSpeed, s.dz * kShotSpeed});
    }

    b2World world_;
    std::vector<b2Body*> bodies_, shots_;
    std::vector<bool> chasing_;
    b2Body* hero_ = nullptr;
    std::mt19937 rng_{11};
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtQueryFilter filter_;
    std::vector<int> agents_;
    int frame_ = 0;
};

// Both sides frame by frame in turn, so a busy machine slows them alike; the ratios are the result.
void BM_EnemiesFrame_GameOverRaw(benchmark::State& state) {
    GameSide game;
    RawSide raw;
    std::vector<double> g, r;
    for (auto _ : state) {
        game.TopUp();
        const double gm = Timed([&] { game.Step(); });
        const double rm = Timed([&] { raw.Step(); });
        g.push_back(gm);
        r.push_back(rm);
        state.SetIterationTime((gm + rm) / 1000);
    }
    state.counters["game_median_ms"] = Percentile(g, 50);
    state.counters["game_p99_ms"] = Percentile(g, 99);
    state.counters["raw_median_ms"] = Percentile(r, 50);
    state.counters["raw_p99_ms"] = Percentile(r, 99);
    state.counters["ratio_median"] = Percentile(g, 50) / Percentile(r, 50);
    state.counters["ratio_p99"] = Percentile(g, 99) / Percentile(r, 99);
    state.counters["zombies"] = game.zombies();
    state.counters["pools"] = static_cast<double>(game.pools());
    state.counters["enemy_shots"] = static_cast<double>(game.shots());
}
BENCHMARK(BM_EnemiesFrame_GameOverRaw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace
