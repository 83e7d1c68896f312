// One physics step of a busy battle: 200 dynamic circle bodies (zombies), 100 fast sensor bullets and 50
// static boxes, through the engine and the same world driven directly with Box2D. The ratio of the two
// is the engine's overhead (contact gathering, swept triggers, transform sync, delivery).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr int kZombies = 200, kBullets = 100, kBoxes = 50;
// A bullet covers 30 / 50 = 0.6 units in a step, three times its own diameter of 0.2, so its
// positions in two successive steps do not overlap.
constexpr float kW = 40, kH = 60, kStep = 1.0f / 50, kBulletSpeed = 30;
constexpr int kRetarget = 50;  // steps between new zombie velocities
// Both sides run the same number of steps from the same start, so they simulate the same battle.
constexpr int kSteps = 2000;

// Positions are on the ground plane: a b2Vec2's y here is the engine's z. Box sizes are kept as
// half extents, the form SetAsBox takes.
struct Layout {
    std::vector<b2Vec2> boxes, boxHalf, zombies;
    Layout() {
        // Four walls around the arena plus 46 crates and pillars inside it.
        boxes = {{kW / 2, -0.5f}, {kW / 2, kH + 0.5f}, {-0.5f, kH / 2}, {kW + 0.5f, kH / 2}};
        // The walls are one unit thick with their inner faces on the arena's edge, and one unit
        // longer at each end so that the corners close.
        boxHalf = {{kW / 2 + 1, 0.5f}, {kW / 2 + 1, 0.5f}, {0.5f, kH / 2 + 1}, {0.5f, kH / 2 + 1}};
        // Crates stand in six columns. Crate 45 falls in column 3 of row 7: centre (22.5, 56.5),
        // half size (0.5, 1.1).
        for (int i = 0; i < kBoxes - 4; ++i) {
            boxes.push_back({3.0f + (i % 6) * 6.5f, 4.0f + (i / 6) * 7.5f});
            boxHalf.push_back({0.5f + (i % 3) * 0.4f, 0.5f + (i % 2) * 0.6f});
        }
        // Twenty columns by ten rows, 1.9 and 1.7 units apart, so circles of radius 0.4 do not
        // touch each other at the start.
        for (int i = 0; i < kZombies; ++i)
            zombies.push_back({1.5f + (i % 20) * 1.9f, 1.5f + (i / 20) * 1.7f + 30});
    }
};

// Draws one angle per call. Both benchmarks seed with 1 and draw for the zombies first and then
// the bullets, so the starting velocities agree; an extra draw on one side would shift those that
// follow.
b2Vec2 RandomVelocity(std::mt19937& rng, float speed) {
    std::uniform_real_distribution<float> a(0, 6.2831853f);
    float t = a(rng);
    return {std::cos(t) * speed, std::sin(t) * speed};
}

bool Outside(b2Vec2 p) {
    return p.x < 0 || p.x > kW || p.y < 0 || p.y > kH;
}

// ---- raw Box2D ----

struct CountingListener : b2ContactListener {
    // Box2D reports sensor overlaps and solid contacts alike, so this takes in zombies bumping
    // into things as well as bullets.
    long begins = 0;
    void BeginContact(b2Contact*) override { ++begins; }
};

void BM_PhysicsStep_RawBox2D(benchmark::State& state) {
    Layout L;
    b2World world(b2Vec2(0, 0));
    CountingListener listener;
    world.SetContactListener(&listener);
    for (int i = 0; i < kBoxes; ++i) {
        b2BodyDef d;
        d.position = L.boxes[i];
        b2PolygonShape s;
        s.SetAsBox(L.boxHalf[i].x, L.boxHalf[i].y);
        world.CreateBody(&d)->CreateFixture(&s, 0);
    }
    std::mt19937 rng(1);
    std::vector<b2Body*> zombies, bullets;
    for (int i = 0; i < kZombies; ++i) {
        b2BodyDef d;
        d.type = b2_dynamicBody;
        d.fixedRotation = true;
        d.position = L.zombies[i];
        b2CircleShape s;
        s.m_radius = 0.4f;
        b2Body* b = world.CreateBody(&d);
        b->CreateFixture(&s, 1 / (b2_pi * s.m_radius * s.m_radius));  // mass 1, as the engine's default
        b->SetLinearVelocity(RandomVelocity(rng, 3));
        zombies.push_back(b);
    }
    for (int i = 0; i < kBullets; ++i) {
        b2BodyDef d;
        d.type = b2_dynamicBody;
        d.position = {kW / 2, kH / 2 - 10};
        b2CircleShape s;
        s.m_radius = 0.1f;
        b2FixtureDef fd;
        fd.shape = &s;
        // A sensor reports overlaps without being stopped, so bullets fly on through crates and
        // walls until Outside catches them.
        fd.isSensor = true;
        fd.density = 1;
        b2Body* b = world.CreateBody(&d);
        b->CreateFixture(&fd);
        b->SetLinearVelocity(RandomVelocity(rng, kBulletSpeed));
        bullets.push_back(b);
    }
    int step = 0;
    for (auto _ : state) {
        if (++step % kRetarget == 0)
            for (b2Body* z : zombies) z->SetLinearVelocity(RandomVelocity(rng, 3));
        for (b2Body* b : bullets)
            if (Outside(b->GetPosition())) {
                // A bullet that has left is reused from the common start, which keeps the count at
                // 100. Straight down from y 20 at 0.6 a step, it is outside after 34 steps.
                b->SetTransform({kW / 2, kH / 2 - 10}, 0);
                b->SetLinearVelocity(RandomVelocity(rng, kBulletSpeed));
            }
        world.Step(kStep, 8, 3);
    }
    state.counters["begins/step"] = benchmark::Counter(double(listener.begins) / double(step));
}
BENCHMARK(BM_PhysicsStep_RawBox2D)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

// ---- the engine ----

class HitCounter : public eng::Component {
public:
    // Shared by the counters of all bullets; it must be set before the first trigger arrives,
    // since OnTriggerEnter writes through it.
    long* hits = nullptr;

protected:
    void OnTriggerEnter(eng::Collider&) override { ++*hits; }
};

void BM_PhysicsStep_Engine(benchmark::State& state) {
    using namespace eng;
    Layout L;
    Engine engine;
    Scene& scene = engine.scene();
    PhysicsWorld& world = scene.Service<PhysicsWorld>();
    for (int i = 0; i < kBoxes; ++i) {
        auto& go = scene.CreateObject("wall");
        go.tag = "Wall";
        go.transform().setPosition({L.boxes[i].x, 0, L.boxes[i].y});
        // BoxCollider is given full sizes, so the half extents are doubled: the first crate
        // becomes 1 x 3 x 1. A centre height of 1.5 puts its base on the ground.
        go.AddComponent<BoxCollider>(Vec3{L.boxHalf[i].x * 2, 3, L.boxHalf[i].y * 2}).setCenter({0, 1.5f, 0});
    }
    std::mt19937 rng(1);
    auto toV3 = [](b2Vec2 v) { return Vec3{v.x, 0, v.y}; };
    std::vector<Rigidbody*> zombies, bullets;
    for (int i = 0; i < kZombies; ++i) {
        auto& go = scene.CreateObject("zombie");
        go.tag = "Enemy";
        go.transform().setPosition(toV3(L.zombies[i]));
        auto& rb = go.AddComponent<Rigidbody>();
        rb.setConstraints(RigidbodyConstraints::FreezeRotation);
        go.AddComponent<CircleCollider>(0.4f, 2.0f).setCenter({0, 1, 0});
        rb.setVelocity(toV3(RandomVelocity(rng, 3)));
        zombies.push_back(&rb);
    }
    long hits = 0;
    for (int i = 0; i < kBullets; ++i) {
        auto& go = scene.CreateObject("bullet");
        go.transform().setPosition({kW / 2, 1, kH / 2 - 10});
        auto& rb = go.AddComponent<Rigidbody>();
        rb.setUseGravity(false);
        auto& c = go.AddComponent<CircleCollider>(0.1f, 0.0f);
        c.setTrigger(true);
        go.AddComponent<HitCounter>().hits = &hits;
        rb.setVelocity(toV3(RandomVelocity(rng, kBulletSpeed)));
        bullets.push_back(&rb);
    }
    engine.Frame(0);  // Start for the counters
    int step = 0;
    for (auto _ : state) {
        if (++step % kRetarget == 0)
            for (Rigidbody* z : zombies) z->setVelocity(toV3(RandomVelocity(rng, 3)));
        for (Rigidbody* b : bullets) {
            Vec3 p = b->position();
            if (Outside({p.x, p.z})) {
                b->transform().setPosition({kW / 2, 1, kH / 2 - 10});
                b->setVelocity(toV3(RandomVelocity(rng, kBulletSpeed)));
            }
        }
        // Steps the physics world alone, the counterpart of world.Step on the raw side, rather
        // than a whole engine frame.
        world.FixedStep(kStep);
    }
    // Only trigger entries on bullets are counted, so this is not comparable with the raw side's
    // begins/step, which includes zombie contacts.
    state.counters["bullet hits/step"] = benchmark::Counter(double(hits) / double(step));
}
BENCHMARK(BM_PhysicsStep_Engine)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

}  // namespace
