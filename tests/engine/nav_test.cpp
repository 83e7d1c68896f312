// Navigation: mesh build from floor and boxes, point queries, crowd agents and their bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace eng;

namespace {

// A 20 x 20 floor from (-10, -10) to (10, 10) with a wall across the middle, open at both ends:
// x from -0.5 to 0.5, z from -7 to 7.
const NavObstacle kWall{{0, 1.5f, 0}, {1, 3, 14}, 0};
// The clearance the tests expect between walkable floor and walls. It is not passed to Build, so
// it has to agree with the radius the mesh uses.
constexpr float kRadius = 0.5f;

// Closer than margin to the box on the ground plane.
bool InsideBox(Vec3 p, const NavObstacle& o, float margin) {
    // Turning the offset back by the box's yaw lets the box be treated as axis-aligned. The height
    // is ignored.
    Vec3 d = Quat::AngleAxis(-o.yaw, Vec3::Up()) * (p - o.center);
    // How far the point lies outside the box along each axis, 0 when within it. For kWall, x = 0.8
    // and z = 0 give ox = 0.3 and oz = 0, so 0.09 < 0.2025 counts as inside for a margin of 0.45.
    // Past a corner both parts count, which rounds the margin there.
    float ox = std::max(std::fabs(d.x) - o.size.x / 2, 0.0f),
          oz = std::max(std::fabs(d.z) - o.size.z / 2, 0.0f);
    return ox * ox + oz * oz < margin * margin;
}

// Each test gets its own engine with the walled floor already built, so agents can join the mesh
// as soon as they are added.
class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed keeps the random points the same from run to run.
        Random::Seed(7);
        ASSERT_TRUE(nav().Build({-10, -10}, {10, 10}, {kWall}));
    }
    Engine engine;
    Scene& scene() { return engine.scene(); }
    NavMesh& nav() { return scene().Service<NavMesh>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    NavMeshAgent& Agent(const char* name, Vec3 at, float speed = 3.5f) {
        auto& go = scene().CreateObject(name);
        // The position is set before the component is added, because the agent joins the mesh at
        // the place where its object stands.
        go.transform().setPosition(at);
        auto& a = go.AddComponent<NavMeshAgent>();
        a.setSpeed(speed);
        return a;
    }
};

TEST_F(NavTest, SamplePositionNeverAnswersInsideAnObstacle) {
    struct Case {
        Vec3 from;
        float maxDistance;
        bool found;
    };
    // The wall's half width of 0.5 plus the clearance of 0.5 puts the nearest free floor at x = 1,
    // so from the middle a reach of 2 finds it and 0.5 does not. Past the edge, x = 12 is 2.5 away
    // from the last walkable floor at 9.5: 3 is enough, 1 is not.
    for (Case c : {Case{{0, 0, 0}, 2, true},      // the wall's middle: pushed out to a side
                   Case{{0.3f, 0, 5}, 2, true},   // inside, near its face
                   Case{{0, 0, 0}, 0.5f, false},  // the nearest free floor is farther than that
                   Case{{5, 0, 5}, 0.1f, true},   // open floor: itself
                   Case{{12, 0, 0}, 3, true},     // beyond the floor's edge
                   Case{{12, 0, 0}, 1, false}, Case{{5, 4, 5}, 2, false}}) {  // high above the floor
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << "," << c.from.z << " r " << c.maxDistance);
        Vec3 hit;
        ASSERT_EQ(nav().SamplePosition(c.from, c.maxDistance, &hit), c.found);
        if (!c.found) continue;
        // A tenth of the clearance is given up to the mesh's own precision, so the point must keep
        // 0.45 from the wall.
        EXPECT_FALSE(InsideBox(hit, kWall, kRadius * 0.9f));
        EXPECT_LE(Vec3::Distance(hit, c.from), c.maxDistance);
        EXPECT_NEAR(hit.y, 0, 0.15f);
        EXPECT_LE(std::fabs(hit.x), 10 - kRadius * 0.9f);
    }
    Vec3 hit;
    EXPECT_TRUE(nav().SamplePosition({5, 0, 5}, 1, &hit, kNavWalkable));
    EXPECT_FALSE(nav().SamplePosition({5, 0, 5}, 1, &hit, 2));  // an area kind the mesh does not have
}

TEST_F(NavTest, RandomPointsStayWithinTheRadiusAndOnFreeFloor) {
    for (int i = 0; i < 300; ++i) {
        Vec3 p;
        ASSERT_TRUE(nav().RandomPoint({0, 0, 0}, 4, &p));
        EXPECT_LE(std::hypot(p.x, p.z), 4.0001f);
        EXPECT_FALSE(InsideBox(p, kWall, kRadius * 0.9f)) << p.x << "," << p.z;
        // Sampling again with a reach of only 5 cm shows that the point lies on the mesh itself.
        // The hit pointer may be null when only the answer matters.
        EXPECT_TRUE(nav().SamplePosition(p, 0.05f, nullptr));
    }
    EXPECT_FALSE(nav().RandomPoint({0, 0, 3}, 0.3f, nullptr));  // all of that circle is wall
}

TEST_F(NavTest, PathsGoAroundTheWallAndBuildRejectsNonsense) {
    float straight = 6;
    float around = nav().PathLength({-3, 0, 0}, {3, 0, 0});
    // The shortest way passes an end of the wall at z = 7 or -7: twice hypot(3, 7) is 15.2,
    // against 6 straight through. The factor 0.95 lowers the bound to 14.5.
    EXPECT_GT(around, 2 * std::hypot(3.0f, 7.0f) * 0.95f);
    EXPECT_GT(around, straight);
    NavMesh other;
    // The two corners share x = 0, so this floor has no width.
    EXPECT_FALSE(other.Build({0, 0}, {0, 10}, {}));
    EXPECT_FALSE(other.Build({0, 0}, {10, 10}, {{{5, 1, 5}, {12, 2, 12}, 0}}));  // all covered
    EXPECT_FALSE(other.built());
    // A negative length means that there is no path, here because neither Build succeeded.
    EXPECT_LT(other.PathLength({1, 0, 1}, {2, 0, 2}), 0);
}

TEST_F(NavTest, AgentWalksAroundTheWallNeverThroughIt) {
    auto& a = Agent("zombie", {-3, 0, 0});
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.SetDestination({3, 0, 0}));
    EXPECT_TRUE(a.hasPath());
    float topSpeed = 0;
    bool done = engine.RunUntil(
        [&] {
            Vec3 p = a.transform().position();
            // Checked at every call of the condition, so a short cut through the wall fails even
            // if the agent ends at the goal.
            EXPECT_FALSE(InsideBox(p, kWall, kRadius * 0.8f)) << p.x << "," << p.z;
            topSpeed = std::max(topSpeed, a.velocity().Length());
            return Vec3::Distance(p, {3, 0, 0}) < 0.1f;
        },
        15);
    ASSERT_TRUE(done);
    EXPECT_LE(topSpeed, 3.5f * 1.01f);
    EXPECT_GT(topSpeed, 3.5f * 0.9f);
    // Arriving does not clear the path; the agent keeps it with almost no distance left.
    EXPECT_TRUE(a.hasPath());
    EXPECT_LT(a.remainingDistance(), 0.1f);
    Frames(30);
    EXPECT_LT(a.velocity().Length(), 0.05f);
}

TEST_F(NavTest, StoppingDistanceAndResetPath) {
    auto& a = Agent("zombie", {-8, 0, 8});
    // Walking from x = -8 to a goal at x = 2, the agent should halt 2 short of it, near x = 0. At
    // z = 8 the way is clear of the wall's end.
    a.stoppingDistance = 2;
    ASSERT_TRUE(a.SetDestination({2, 0, 8}));
    Frames(360);
    Vec3 p = a.transform().position();
    EXPECT_NEAR(p.x, 0, 0.5f);  // stopped short, and braking does not carry it to the goal
    EXPECT_LE(a.remainingDistance(), 2.6f);

    auto& b = Agent("other", {-8, 0, -8});
    ASSERT_TRUE(b.SetDestination({8, 0, -8}));
    Frames(30);
    b.ResetPath();
    EXPECT_FALSE(b.hasPath());
    EXPECT_EQ(b.remainingDistance(), 0);
    // One second to brake, so that the position taken next is one at rest.
    Frames(60);
    Vec3 q = b.transform().position();
    Frames(30);
    EXPECT_NEAR(Vec3::Distance(q, b.transform().position()), 0, 1e-3f);
}

TEST_F(NavTest, DisabledAgentStandsStillKeepsNoPathAndRestartsWhereItIs) {
    auto& a = Agent("zombie", {-8, 0, -8});
    ASSERT_TRUE(a.SetDestination({8, 0, -8}));
    Frames(30);
    // Disabling drops the path and takes the agent out of the crowd, so a new destination is
    // refused until it is enabled again.
    a.setEnabled(false);
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.SetDestination({8, 0, -8}));
    EXPECT_EQ(nav().activeAgentCount(), 0);
    Vec3 p = a.transform().position();
    Frames(30);
    EXPECT_EQ(a.transform().position(), p);
    a.transform().setPosition({-8, 0, 5});  // moved meanwhile by someone else
    a.setEnabled(true);
    ASSERT_TRUE(a.isOnNavMesh());
    EXPECT_NEAR(a.transform().position().z, 5, 1e-3f);
    EXPECT_FALSE(a.hasPath());
    Frames(30);
    EXPECT_NEAR(a.transform().position().z, 5, 1e-3f);  // no old path resumed
}

TEST_F(NavTest, AgentsAvoidEachOther) {
    // The 5 cm offset in z keeps the two from meeting exactly head-on, where neither side would be
    // the natural one to pass on.
    auto& a = Agent("a", {-8, 0, -8.05f}, 3);
    auto& b = Agent("b", {-2, 0, -8}, 3);
    ASSERT_TRUE(a.SetDestination({-2, 0, -8}));
    ASSERT_TRUE(b.SetDestination({-8, 0, -8}));
    float closest = 100;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        closest = std::min(closest, Vec3::Distance(a.transform().position(), b.transform().position()));
    }
    // Two radii make 1.0; the pair may squeeze to 0.8 while passing but must not walk through each
    // other.
    EXPECT_GT(closest, 2 * kRadius * 0.8f);
    EXPECT_LT(Vec3::Distance(a.transform().position(), {-2, 0, -8}), 0.5f);
    EXPECT_LT(Vec3::Distance(b.transform().position(), {-8, 0, -8}), 0.5f);
}

TEST_F(NavTest, KnockBackMovesTheBodyAndTheAgentGoesOnFromThere) {
    auto& z = Agent("zombie", {-8, 0, -5});
    auto& go = z.gameObject();
    auto& rb = go.AddComponent<Rigidbody>();
    rb.setConstraints(RigidbodyConstraints::FreezeRotation);
    go.AddComponent<CircleCollider>(0.4f, 2.0f).setCenter({0, 1, 0});
    ASSERT_TRUE(z.SetDestination({8, 0, -5}));
    Frames(30);
    // A long knock-back with the agent off, as the zombie does it.
    z.setEnabled(false);
    // Half a second at 6 m/s carries the body 3 m, from z = -5 to about -8, still short of the
    // walkable edge at -9.5.
    rb.setVelocity({0, 0, -6});
    Frames(30);
    rb.setVelocity({});
    Vec3 knocked = go.transform().position();
    EXPECT_LT(knocked.z, -7.5f);
    z.setEnabled(true);
    EXPECT_LT(Vec3::Distance(go.transform().position(), knocked), 0.2f);
    // Disabling dropped the old path, so the goal has to be given again.
    ASSERT_TRUE(z.SetDestination({8, 0, -5}));
    // A third of a second at 3.5 m/s covers at most 1.2 m, so from z = -8 the agent cannot
    // honestly be past -6.5 yet.
    Frames(20);
    EXPECT_LT(go.transform().position().z, -6.5f);  // heading on from the new place, not jumping back
    // A small shove while the agent runs: it carries on from the shoved spot.
    Vec3 before = go.transform().position();
    go.transform().setPosition(before + Vec3{0, 0, 0.4f});
    Frames(1);
    // One frame of walking is under 6 cm, so keeping at least 0.3 of the 0.4 shove means the agent
    // took over the new position.
    EXPECT_GT(go.transform().position().z, before.z + 0.3f);
    EXPECT_TRUE(engine.RunUntil(
        [&] {
            return Vec3::Distance(go.transform().position(), {8, 0, -5}) < 0.3f;
        },
        15));
}

TEST_F(NavTest, PausedGameMovesNoAgent) {
    auto& a = Agent("zombie", {-8, 0, -8});
    ASSERT_TRUE(a.SetDestination({8, 0, -8}));
    Frames(10);
    Vec3 p = a.transform().position();
    // The time scale is static state outside the engine object, so it is set back to 1 before the
    // test ends.
    Time::setTimeScale(0);
    Frames(60);
    EXPECT_EQ(a.transform().position(), p);
    Time::setTimeScale(1);
    Frames(10);
    EXPECT_GT(a.transform().position().x, p.x + 0.1f);
}

// Uses its own engine rather than the fixture, whose SetUp would already have built the mesh.
TEST(NavBuild, AgentsEnabledBeforeTheMeshJoinWhenItIsBuilt) {
    Engine engine;
    Scene& s = engine.scene();
    auto& wall = s.CreateObject("wall");
    wall.transform().setPosition({0, 0, 0});
    wall.AddComponent<BoxCollider>(Vec3{1, 3, 14}).setCenter({0, 1.5f, 0});
    auto& ghost = s.CreateObject("ghost");
    // The ghost and the crate also stand at the origin; counting either would give more than one
    // obstacle below.
    ghost.AddComponent<BoxCollider>(Vec3{4, 3, 4}).setTrigger(true);
    auto& crate = s.CreateObject("crate");
    crate.AddComponent<Rigidbody>();
    crate.AddComponent<BoxCollider>();
    auto& agentObject = s.CreateObject("zombie");
    agentObject.transform().setPosition({-3, 0, 0});
    auto& agent = agentObject.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({3, 0, 0}));

    auto obstacles = NavMesh::StaticBoxObstacles(s);  // the wall only: not the trigger, not the body
    ASSERT_EQ(obstacles.size(), 1u);
    EXPECT_NEAR(obstacles[0].center.y, 1.5f, 1e-4f);
    EXPECT_NEAR(obstacles[0].size.z, 14, 1e-4f);
    ASSERT_TRUE(s.Service<NavMesh>().Build({-10, -10}, {10, 10}, obstacles));
    // Nothing re-enabled the agent: Build itself has to take in the agents that were waiting.
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({3, 0, 0}));
    EXPECT_TRUE(engine.RunUntil(
        [&] {
            return Vec3::Distance(agentObject.transform().position(), {3, 0, 0}) < 0.2f;
        },
        15));
}

}  // namespace
