// Physics: contacts after the step, swept triggers, ray casts, overlaps, bodies and the height axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace eng;

namespace {

// Shared by all recorders, so one list shows the order of contacts across objects. SetUp empties
// it, and tests that loop over cases clear it per case.
std::vector<std::string> g_log;

// Writes every contact its object receives as "self enter other" / "self exit other" / "self hit other".
class Recorder : public Component {
public:
    // Runs after the contact is written, so the line is in the log even when the handler destroys
    // one of the two objects.
    std::function<void(Collider&)> onEnter;

protected:
    void OnTriggerEnter(Collider& o) override {
        g_log.push_back(name() + " enter " + o.name());
        if (onEnter) onEnter(o);
    }
    void OnTriggerExit(Collider& o) override { g_log.push_back(name() + " exit " + o.name()); }
    void OnCollisionEnter(Collider& o) override { g_log.push_back(name() + " hit " + o.name()); }
};

// Builds small scenes from three kinds of object, each with a Recorder, runs them step by step and
// then counts lines in the log.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }

    Engine engine;
    Scene& scene() { return engine.scene(); }
    // Looked up at each call, so after a scene load it gives the new scene's world; a reference
    // kept from before would not.
    PhysicsWorld& world() { return scene().Service<PhysicsWorld>(); }
    void Steps(int n) {
        // A frame exactly as long as the fixed step is meant to run one physics step, so at 20 ms,
        // 50 steps make one second.
        for (int i = 0; i < n; ++i) engine.Frame(Time::fixedDeltaTime());
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(g_log.begin(), g_log.end(), line));
    }

    // A solid upright capsule. With height 2 and its centre raised by 1 it spans y from 0 to 2
    // above the transform, which therefore marks the feet. The frozen rotation keeps contacts from
    // turning it.
    GameObject& Zombie(const std::string& name, Vec3 at, float radius = 0.4f) {
        auto& go = scene().CreateObject(name);
        go.tag = "Enemy";
        go.transform().setPosition(at);
        auto& rb = go.AddComponent<Rigidbody>();
        rb.setConstraints(RigidbodyConstraints::FreezeRotation);
        auto& c = go.AddComponent<CircleCollider>(radius, 2.0f);
        c.setCenter({0, 1, 0});
        go.AddComponent<Recorder>();
        return go;
    }
    // A trigger sphere: the height of 0 leaves only the radius. Without gravity it keeps its
    // height, so the tests can work out its path from the speed alone.
    GameObject& Bullet(const std::string& name, Vec3 at, Vec3 velocity, float radius = 0.1f) {
        auto& go = scene().CreateObject(name);
        go.transform().setPosition(at);
        auto& rb = go.AddComponent<Rigidbody>();
        rb.setUseGravity(false);
        auto& c = go.AddComponent<CircleCollider>(radius, 0.0f);
        c.setTrigger(true);
        rb.setVelocity(velocity);
        go.AddComponent<Recorder>();
        return go;
    }
    // A box without a Rigidbody, so it stays fixed. The centre is raised by half the height, which
    // makes the given position the middle of its base: a height of 3 at y = 0 reaches from 0 to 3.
    GameObject& Wall(const std::string& name, Vec3 at, Vec3 size, const std::string& tag = "Wall") {
        auto& go = scene().CreateObject(name);
        go.tag = tag;
        go.transform().setPosition(at);
        auto& b = go.AddComponent<BoxCollider>(size);
        b.setCenter({0, size.y / 2, 0});
        go.AddComponent<Recorder>();
        return go;
    }
};

// ---- trigger contacts ----

TEST_F(PhysicsTest, SlowTriggerEntersOnceExitsOnceOnBothObjects) {
    Zombie("zombie", {0, 0, 0});
    // The radii add up to 0.5, so contact begins near x = -0.5 and ends near x = 0.5, well before
    // the bullet's last position at x = 4.
    Bullet("bullet", {-2, 1, 0}, {2, 0, 0});
    Steps(150);  // 3 s: through the zombie and out the other side
    EXPECT_EQ(Count("zombie enter bullet"), 1);
    EXPECT_EQ(Count("bullet enter zombie"), 1);
    EXPECT_EQ(Count("zombie exit bullet"), 1);
    EXPECT_EQ(Count("bullet exit zombie"), 1);
    // Compares places in the log, so the entry has to be written before the exit.
    EXPECT_LT(std::find(g_log.begin(), g_log.end(), "bullet enter zombie") - g_log.begin(),
              std::find(g_log.begin(), g_log.end(), "bullet exit zombie") - g_log.begin());
}

TEST_F(PhysicsTest, FastBulletsDoNotTunnelThroughAZombie) {
    struct Case {
        float speed;
        float zombieRadius;
    };
    // Per 20 ms step these travel from 0.4 m up to 3 m, most of them well past a zombie's width.
    for (Case c : {Case{20, 0.4f}, Case{38, 0.25f}, Case{90, 0.25f}, Case{150, 0.1f}}) {
        SCOPED_TRACE(c.speed);
        g_log.clear();
        auto& z = Zombie("zombie", {0, 0, 0}, c.zombieRadius);
        // At 90 m/s a step is 1.8 m, from x = -1.5 to 0.3, and at 150 m/s it is 3 m, from -0.3 to
        // 2.7. Both ends lie outside the zombie, so testing positions at step ends alone would
        // miss it.
        auto& b = Bullet("bullet", {-3.3f, 1, 0.05f}, {c.speed, 0, 0}, 0.05f);
        // Ten steps are 0.2 s, in which even the slowest bullet covers 4 m and passes x = 0.
        Steps(10);
        EXPECT_EQ(Count("zombie enter bullet"), 1);
        EXPECT_EQ(Count("bullet enter zombie"), 1);
        Destroy(z);
        Destroy(b);
        // Runs a step with the pair destroyed before the next case puts new objects in the same
        // place.
        Steps(1);
    }
}

TEST_F(PhysicsTest, FastSolidBodyStillCrossesATriggerVolume) {
    Wall("gate", {0, 0, 0}, {0.2f, 2, 4}).GetComponent<BoxCollider>()->setTrigger(true);
    auto& hero = Zombie("hero", {-3, 0, 0}, 0.2f);
    // The steps end at x = -0.6 and 1.8, while the two shapes overlap only between -0.3 and 0.3,
    // so the contact exists only along the way.
    hero.GetComponent<Rigidbody>()->setVelocity({120, 0, 0});  // 2.4 m per step, the gate is 0.2 m thick
    Steps(3);
    EXPECT_EQ(Count("gate enter hero"), 1);
    EXPECT_EQ(Count("hero enter gate"), 1);
}

TEST_F(PhysicsTest, SolidBodiesFastEnoughToTunnelAreStoppedByAThinWall) {
    // Nothing marks these continuous; the fast ones move up to 3 m per 20 ms step against a 0.1 m wall.
    for (float speed : {3.0f, 60.0f, 150.0f}) {
        SCOPED_TRACE(speed);
        g_log.clear();
        auto& wall = Wall("wall", {0, 0, 0}, {0.1f, 2, 6});
        auto& ball = Zombie("ball", {-1, 0, 0}, 0.2f);
        ball.GetComponent<Rigidbody>()->setVelocity({speed, 0, 0});
        // The slowest ball moves 6 cm per step and needs 13 steps to cover the 0.75 m to the
        // wall's face; 20 leave room for that.
        Steps(20);
        // Being still on the near side is what shows that the wall stopped it; a log line alone
        // would not.
        EXPECT_LT(ball.transform().position().x, 0);
        EXPECT_EQ(Count("ball hit wall"), 1);
        Destroy(wall);
        Destroy(ball);
        Steps(1);
    }
}

TEST_F(PhysicsTest, KinematicBodiesMeetFixedAndKinematicShapes) {
    // Box2D pairs nothing without a dynamic body; these contacts must still come.
    auto& wall = Wall("wall", {0, 0, 0}, {0.2f, 3, 4});
    auto& corpse = Zombie("corpse", {3, 0, 0}, 0.3f);
    corpse.GetComponent<Rigidbody>()->setKinematic(true);
    auto& b = Bullet("bullet", {-2, 1, 0}, {90, 0, 0});
    // The velocity was given before the body became kinematic, and the test needs it to go on
    // moving: 1.8 m per step, past the wall at 0 and the corpse at 3 within four steps.
    b.GetComponent<Rigidbody>()->setKinematic(true);
    Steps(4);
    EXPECT_EQ(Count("bullet enter wall"), 1);
    EXPECT_EQ(Count("wall enter bullet"), 1);
    EXPECT_EQ(Count("bullet enter corpse"), 1);
    EXPECT_EQ(Count("corpse enter bullet"), 1);
    EXPECT_EQ(wall.transform().position().x, 0);
}

TEST_F(PhysicsTest, FloorBoxCarriesWalkersAndCatchesFallingTriggers) {
    // The base at y = -1 and the height of 1 put the top face at y = 0, level with the zombie's
    // feet.
    Wall("floor", {0, -1, 0}, {40, 1, 40}, "Floor");
    auto& z = Zombie("zombie", {0, 0, 0});
    // It has 2.85 m to fall before its lower side meets the floor, about 0.76 s, so it lands
    // within the 50 steps. At z = 5 it stays out of the zombie's way.
    auto& grenade = Bullet("grenade", {5, 3, 5}, {1, 0, 0}, 0.15f);
    grenade.GetComponent<Rigidbody>()->setUseGravity(true);
    for (int i = 0; i < 50; ++i) {
        // Set again before each step, which also clears any fall speed; 2 m/s for one second gives
        // the 2 m checked below.
        z.GetComponent<Rigidbody>()->setVelocity({2, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(z.transform().position().x, 2, 1e-3f);  // not pushed out of the floor's outline
    EXPECT_NEAR(z.transform().position().y, 0, 1e-4f);
    EXPECT_EQ(Count("zombie hit floor"), 0);
    EXPECT_EQ(Count("grenade enter floor"), 1);
    EXPECT_EQ(Count("floor enter grenade"), 1);
    EXPECT_EQ(Count("zombie enter floor"), 0);
}

TEST_F(PhysicsTest, ContactIsNotDeliveredToOrAboutAnObjectDestroyedEarlierInTheSameStep) {
    // The bullet crosses two zombies within one step; the first contact spends it.
    Zombie("z1", {0, 0, 0});
    Zombie("z2", {1.2f, 0, 0});
    // One step carries the bullet 3 m, from x = -1 to 2, across both zombies at 0 and 1.2.
    auto& bullet = Bullet("bullet", {-1, 1, 0}, {150, 0, 0});
    bullet.GetComponent<Recorder>()->onEnter = [&](Collider&) { Destroy(bullet); };
    Steps(3);
    // The sum leaves open which zombie is met first and only demands that the bullet hears of one.
    EXPECT_EQ(Count("bullet enter z1") + Count("bullet enter z2"), 1);
    EXPECT_EQ(Count("z1 enter bullet") + Count("z2 enter bullet"), 1);
    // Spending the bullet ends its contact without an exit on either side.
    EXPECT_EQ(Count("bullet exit z1") + Count("bullet exit z2") + Count("z1 exit bullet"), 0);
}

TEST_F(PhysicsTest, DestroyedOrDisabledShapesEndContactsSilently) {
    auto& zone = Wall("zone", {0, 0, 0}, {4, 2, 4});
    zone.GetComponent<BoxCollider>()->setTrigger(true);
    auto& a = Zombie("a", {0, 0, 0});
    // 1 m from a, with radii of 0.4 each, the two do not touch, so the zone is the only thing
    // either meets.
    auto& b = Zombie("b", {1, 0, 0});
    Steps(1);
    ASSERT_EQ(Count("zone enter a"), 1);
    ASSERT_EQ(Count("zone enter b"), 1);
    Destroy(a);
    b.GetComponent<CircleCollider>()->setEnabled(false);
    Steps(3);
    EXPECT_EQ(Count("zone exit a") + Count("a exit zone"), 0);
    EXPECT_EQ(Count("zone exit b") + Count("b exit zone"), 0);
    b.GetComponent<CircleCollider>()->setEnabled(true);
    Steps(1);
    // The count runs over the whole test: one entry before the shape was disabled and one after
    // its return.
    EXPECT_EQ(Count("zone enter b"), 2);  // a fresh contact once it is back
}

TEST_F(PhysicsTest, HandlerDestroyingTheOtherObjectStopsItsDelivery) {
    auto& zone = Wall("zone", {0, 0, 0}, {4, 2, 4});
    zone.GetComponent<BoxCollider>()->setTrigger(true);
    auto& victim = Zombie("victim", {0.5f, 0, 0});
    // The zone's handler runs before the victim has been told, so the victim's half of the same
    // contact must be dropped.
    zone.GetComponent<Recorder>()->onEnter = [&](Collider& other) {
        if (other.name() == "victim") Destroy(victim);
    };
    Steps(2);
    EXPECT_EQ(Count("zone enter victim"), 1);
    EXPECT_EQ(Count("victim enter zone"), 0);
}

TEST_F(PhysicsTest, SolidSwitchedToTriggerStopsBlockingAtOnce) {
    auto& wall = Wall("wall", {0, 0, 0}, {1, 3, 6});
    auto& z = Zombie("zombie", {-2, 0, 0});
    auto& rb = *z.GetComponent<Rigidbody>();
    for (int i = 0; i < 60; ++i) {
        // The wall takes away the speed at each contact, so it is given anew to keep the zombie
        // pressing. Without a wall, 60 steps would carry it 3.6 m, to x = 1.6.
        rb.setVelocity({3, 0, 0});
        Steps(1);
    }
    // Half the wall plus the radius is 0.5 + 0.4 = 0.9; the limit of 0.85 allows a little overlap.
    EXPECT_LT(z.transform().position().x, -0.85f);  // held by the wall: centre stays radius + half width away
    // Dozens of steps of pressing are still one contact, so each side logs it once.
    EXPECT_EQ(Count("zombie hit wall"), 1);
    EXPECT_EQ(Count("wall hit zombie"), 1);
    wall.GetComponent<BoxCollider>()->setTrigger(true);
    rb.setVelocity({3, 0, 0});
    float before = z.transform().position().x;
    Steps(1);
    // One free step at 3 m/s is 0.06 m. A wall that still blocked for the first step after the
    // switch would fail here.
    EXPECT_NEAR(z.transform().position().x, before + 3 * Time::fixedDeltaTime(), 1e-3f);
    EXPECT_EQ(Count("zombie enter wall"), 1);
}

TEST_F(PhysicsTest, ShapesAtDifferentHeightsDoNotMeet) {
    Wall("low", {0, 0, 0}, {1, 0.5f, 1});
    // With a radius of 0.1 this one spans y from 0.9 to 1.1, over the box's top at 0.5, while the
    // other spans 0.2 to 0.4 and meets it.
    Bullet("high", {-2, 1, 0}, {4, 0, 0});
    Bullet("skim", {-2, 0.3f, 2}, {0, 0, 0});
    auto& skim = *scene().Find("skim");
    skim.transform().setPosition({-2, 0.3f, 0});
    // 60 steps at 4 m/s are 4.8 m, from x = -2 to 2.8, so both cross the whole box.
    skim.GetComponent<Rigidbody>()->setVelocity({4, 0, 0});
    Steps(60);
    EXPECT_EQ(Count("high enter low"), 0);
    EXPECT_EQ(Count("skim enter low"), 1);
}

TEST_F(PhysicsTest, IgnoredLayersNeitherTouchNorBlock) {
    world().IgnoreLayerCollision(3, 4);
    auto& wall = Wall("wall", {0, 0, 0}, {1, 3, 6});
    // The layer is set after the collider was added, so the world has to read it later than that.
    wall.layer = 3;
    auto& z = Zombie("zombie", {-2, 0, 0});
    z.layer = 4;
    auto& b = Bullet("bullet", {-2, 1, 3}, {0, 0, -4});
    b.layer = 3;
    z.GetComponent<Rigidbody>()->setVelocity({4, 0, 0});
    // One second at 4 m/s takes an unblocked zombie from x = -2 to 2, beyond the wall's far face
    // at 0.5.
    Steps(50);
    EXPECT_GT(z.transform().position().x, 1.0f);  // walked through the wall
    EXPECT_EQ(Count("bullet enter zombie"), 0);
    EXPECT_EQ(Count("zombie hit wall"), 0);
    world().IgnoreLayerCollision(3, 4, false);
    // Asked with the layers the other way round: the setting belongs to the pair, not to an order.
    EXPECT_FALSE(world().GetIgnoreLayerCollision(4, 3));
}

// ---- ray casts and overlaps ----

TEST_F(PhysicsTest, RayCastReportsEveryHitNearestFirstAndSkipsTheShooter) {
    // Created far to near, so an unsorted result would come out in the wrong order.
    Zombie("far", {8, 0, 0});
    Wall("wall", {5, 0, 0}, {0.5f, 3, 4});
    Zombie("near", {2, 0, 0});
    Zombie("hero", {0, 0, 0});
    // The ray starts inside the hero's capsule, which must not be reported. The far zombie's
    // surface is at 8 - 0.4 = 7.6, just within the length of 8.
    auto hits = world().RaycastAll({0, 1, 0}, {1, 0, 0}, 8);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject->name);
    EXPECT_EQ(names, (std::vector<std::string>{"near", "wall", "far"}));
    // Stops the test here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(hits.size(), 3u);
    // Distances go to the surface: 2 - 0.4 = 1.6 for the capsule and 5 - 0.25 = 4.75 for the wall.
    EXPECT_NEAR(hits[0].distance, 1.6f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 4.75f, 1e-4f);
    EXPECT_NEAR(hits[1].point.x, 4.75f, 1e-4f);
    EXPECT_NEAR(hits[1].point.y, 1.0f, 1e-4f);
    EXPECT_EQ(hits[0].rigidbody, scene().Find("near")->GetComponent<Rigidbody>());
    // The wall has no body, so a hit on it carries a null rigidbody that callers must check for.
    EXPECT_EQ(hits[1].rigidbody, nullptr);
    EXPECT_TRUE(hits[1].collider->CompareTag("Wall"));
}

TEST_F(PhysicsTest, RayCastFilters) {
    auto& wall = Wall("wall", {3, 0, 0}, {0.5f, 3, 4});
    wall.layer = 2;
    Wall("low", {1.5f, 0, 0}, {0.5f, 0.5f, 4});  // under a ray at height 1
    auto& zone = Wall("zone", {5, 0, 0}, {1, 3, 4});
    zone.GetComponent<BoxCollider>()->setTrigger(true);
    struct Case {
        const char* what;
        // One bit per layer: 1u << 2 selects layer 2 alone, and its complement selects every layer
        // but that one.
        std::uint32_t mask;
        QueryTriggers triggers;
        std::vector<std::string> expect;
    };
    for (const Case& c : {Case{"all", kAllLayers, QueryTriggers::Collide, {"wall", "zone"}},
                          Case{"no layer 2", ~(1u << 2), QueryTriggers::Collide, {"zone"}},
                          Case{"no triggers", kAllLayers, QueryTriggers::Ignore, {"wall"}},
                          Case{"only layer 2", 1u << 2, QueryTriggers::Collide, {"wall"}}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> names;
        for (auto& h : world().RaycastAll({0, 1, 0}, {1, 0, 0}, 10, c.mask, c.triggers))
            names.push_back(h.gameObject->name);
        EXPECT_EQ(names, c.expect);
    }
    RaycastHit first;
    ASSERT_TRUE(world().Raycast({0, 1, 0}, {1, 0, 0}, 10, &first));
    EXPECT_EQ(first.gameObject->name, "wall");
    // The wall's near face is at 3 - 0.25 = 2.75, so a ray of 2.7 ends 5 cm before it. The hit
    // pointer may be left out.
    EXPECT_FALSE(world().Raycast({0, 1, 0}, {1, 0, 0}, 2.7f));  // stops short of the wall
    EXPECT_FALSE(world().Raycast({0, 1, 0}, {-1, 0, 0}, 10));
}

TEST_F(PhysicsTest, RaysInThreeDimensions) {
    Wall("floor", {0, -1, 0}, {20, 1, 20}, "Floor");
    Wall("crate", {4, 0, 0}, {1, 1, 1});
    // A camera ray from above lands on the floor's top face.
    RaycastHit h;
    // Going down 10 and forward 10 brings the ray to the origin after 14.1 m, inside the limit of
    // 30.
    ASSERT_TRUE(world().Raycast({0, 10, -10}, Vec3{0, -10, 10}.Normalized(), 30, &h));
    EXPECT_EQ(h.gameObject->name, "floor");
    EXPECT_NEAR(h.point.y, 0, 1e-4f);
    EXPECT_NEAR(h.point.z, 0, 1e-3f);
    // Straight down onto the crate's lid.
    ASSERT_TRUE(world().Raycast({4, 5, 0}, {0, -1, 0}, 10, &h));
    EXPECT_EQ(h.gameObject->name, "crate");
    EXPECT_NEAR(h.distance, 4, 1e-4f);
    // Sloping over the crate: misses it, then meets the floor behind it.
    ASSERT_TRUE(world().Raycast({0, 3, 0}, Vec3{8, -3, 0}.Normalized(), 20, &h));
    EXPECT_EQ(h.gameObject->name, "floor");
    EXPECT_NEAR(h.point.x, 8, 1e-3f);
}

TEST_F(PhysicsTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    auto& wall = Wall("wall", {3, 0, 0}, {0.5f, 3, 4});
    auto& z = Zombie("zombie", {6, 0, 0});
    // This step puts both shapes in the world at their first places, where the ray would meet the
    // wall and then the zombie.
    Steps(1);
    wall.transform().setPosition({30, 0, 0});
    z.transform().setPosition({1, 0, 0});
    // No step has run since the moves, so the query itself must pick them up: the wall is now out
    // of reach at 30 and the zombie stands at 1.
    auto hits = world().RaycastAll({0, 1, 0}, {1, 0, 0}, 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, &z);
}

TEST_F(PhysicsTest, OverlapSphereMeasuresInThreeDimensions) {
    Zombie("hero", {0, 0, 0});          // capsule of radius 0.4 from y 0 to 2
    Wall("box", {2, 0, 0}, {1, 1, 1});  // x 1.5..2.5, y 0..1
    auto names = [&](Vec3 c, float r) {
        std::vector<std::string> out;
        for (Collider* col : world().OverlapSphere(c, r)) out.push_back(col->gameObject().name);
        // Sorted by name, so the test does not depend on the order in which OverlapSphere lists
        // the shapes.
        std::sort(out.begin(), out.end());
        return out;
    };
    using V = std::vector<std::string>;
    // From (1, 0.5, 0) the box's face is 0.5 away and the hero's side 1 - 0.4 = 0.6, so a radius
    // of 0.65 reaches both, 0.55 the box alone and 0.45 neither.
    EXPECT_EQ(names({1, 0.5f, 0}, 0.65f), (V{"box", "hero"}));
    EXPECT_EQ(names({1, 0.5f, 0}, 0.55f), V{"box"});
    EXPECT_EQ(names({1, 0.5f, 0}, 0.45f), V{});
    EXPECT_EQ(names({2, 1.4f, 0}, 0.5f), V{"box"});  // 0.4 above the lid
    EXPECT_EQ(names({2, 1.6f, 0}, 0.5f), V{});       // 0.6 above it
    // The hero's top is at y = 2, 1 below this centre, so 0.9 falls short and 1.1 reaches it.
    EXPECT_EQ(names({0, 3, 0}, 0.9f), V{});          // over the hero's head
    EXPECT_EQ(names({0, 3, 0}, 1.1f), V{"hero"});
    auto* c = scene().Find("box")->GetComponent<BoxCollider>();
    // The query point is level with the box and to its left, so the answer is on the face at x =
    // 1.5 at the same height.
    Vec3 p = c->ClosestPoint({0, 0.5f, 0});
    EXPECT_NEAR(p.x, 1.5f, 1e-3f);
    EXPECT_NEAR(p.y, 0.5f, 1e-3f);
}

// ---- bodies ----

TEST_F(PhysicsTest, HeightAxisGravityFloorAndConstraints) {
    // A solid ball rests on the floor; a trigger ball falls through it; a frozen one hangs.
    auto make = [&](const char* name, bool trigger, RigidbodyConstraints cons) -> Rigidbody& {
        auto& go = scene().CreateObject(name);
        go.transform().setPosition({0, 5, 0});
        auto& rb = go.AddComponent<Rigidbody>();
        rb.setConstraints(cons);
        go.AddComponent<CircleCollider>(0.25f, 0.0f).setTrigger(trigger);
        return rb;
    };
    auto& solid = make("solid", false, RigidbodyConstraints::None);
    auto& ghost = make("ghost", true, RigidbodyConstraints::None);
    auto& hung = make("hung", false, RigidbodyConstraints::FreezePositionY);
    Steps(25);  // 0.5 s: free fall of 1.2 m
    // The formula gives a fall of 1.23 m. Adding gravity to the speed before moving, step by step,
    // would give 1.28, which the tolerance of 0.1 covers.
    EXPECT_NEAR(ghost.transform().position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(ghost.velocity().y, -9.81f * 0.5f, 1e-3f);
    Steps(100);
    // The centre rests one radius above the ground although the scene holds no floor object, so
    // the world itself stops solid bodies at y = 0.
    EXPECT_NEAR(solid.transform().position().y, 0.25f, 1e-4f);  // bottom on y = 0
    // The fall speed must be cleared on landing; otherwise gravity would go on building it up
    // while the ball rests.
    EXPECT_EQ(solid.velocity().y, 0);
    EXPECT_LT(ghost.transform().position().y, -10);
    EXPECT_EQ(hung.transform().position().y, 5);
    hung.ReleaseConstraints();
    Steps(5);
    EXPECT_LT(hung.transform().position().y, 5);
}

TEST_F(PhysicsTest, ForceModes) {
    struct Case {
        ForceMode mode;
        Vec3 f;
        float expectVx, expectVy;
    };
    const float dt = Time::fixedDeltaTime();
    // The body weighs 2. An impulse of 4 gives 4 / 2 = 2 m/s and a velocity change gives 4
    // whatever the mass. Over a step of 0.02 s, a force of 100 gives 100 / 2 * 0.02 = 1 and an
    // acceleration of 100 gives 2.
    for (Case c :
         {Case{ForceMode::Impulse, {4, 2, 0}, 2, 1}, Case{ForceMode::VelocityChange, {4, 2, 0}, 4, 2},
          Case{ForceMode::Force, {100, 50, 0}, 100 / 2.f * dt, 50 / 2.f * dt},
          Case{ForceMode::Acceleration, {100, 50, 0}, 100 * dt, 50 * dt}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto& go = scene().CreateObject("body");
        go.transform().setPosition({0, 10, 0});
        auto& rb = go.AddComponent<Rigidbody>();
        rb.setUseGravity(false);
        // The collider is added after this and must leave the mass at 2, or the impulse and force
        // cases come out wrong.
        rb.setMass(2);
        go.AddComponent<CircleCollider>();
        rb.AddForce(c.f, c.mode);
        Steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expectVx, 1e-3f);
        EXPECT_NEAR(rb.velocity().y, c.expectVy, 1e-3f);
        Steps(1);  // a continuous force lasts one step only
        EXPECT_NEAR(rb.velocity().x, c.expectVx, 1e-3f);
        Destroy(go);
        Steps(1);
    }
}

TEST_F(PhysicsTest, TransformsAndBodiesStayInStep) {
    auto& z = Zombie("zombie", {0, 0, 0});
    auto& rb = *z.GetComponent<Rigidbody>();
    rb.setVelocity({1, 0, 2});
    // One second at (1, 0, 2), so the transform should have followed the body to x = 1 and z = 2.
    Steps(50);
    EXPECT_NEAR(z.transform().position().x, 1, 1e-3f);
    EXPECT_NEAR(z.transform().position().z, 2, 1e-3f);
    // A teleport moves the body, which carries on from there.
    z.transform().setPosition({10, 0, 10});
    Steps(50);
    EXPECT_NEAR(rb.position().x, 11, 1e-3f);
    EXPECT_NEAR(z.transform().position().z, 12, 1e-3f);
    // A kinematic body is not pushed by a dynamic one.
    auto& pusher = Zombie("pusher", {9, 0, 12});
    rb.setKinematic(true);
    // A kinematic body keeps moving by its own velocity, so it is set to zero to make any later
    // movement the pusher's doing.
    rb.setVelocity({});
    pusher.GetComponent<Rigidbody>()->setVelocity({4, 0, 0});
    // Unhindered, the pusher would go 4 m, from x = 9 to 13. The two radii of 0.4 stop it about
    // 0.8 before 11; the limit below leaves 5 cm for overlap.
    Steps(50);
    EXPECT_NEAR(z.transform().position().x, 11, 1e-3f);
    EXPECT_LT(pusher.transform().position().x, 11 - 0.75f);
}

TEST_F(PhysicsTest, FreeBodiesTurnTheirTransform) {
    auto& go = scene().CreateObject("spinner");
    auto& rb = go.AddComponent<Rigidbody>();
    rb.setUseGravity(false);
    go.AddComponent<BoxCollider>();
    // Turned after the body and the collider exist, so the step has to take the new angle from the
    // transform and not write the old one back.
    go.transform().setEulerAngles({0, 30, 0});
    Steps(1);
    EXPECT_NEAR(go.transform().rotation().Yaw(), 30, 1e-3f);
    // Spin it through a contact off centre, then freeze its turn.
    auto& hit = scene().CreateObject("hit");
    // The offset of 0.4 in z makes the push act beside the spinner's centre and so turn it. At 10
    // m/s, 30 steps are 6 m, twice the distance to it.
    hit.transform().setPosition({-3, 0, 0.4f});
    auto& hrb = hit.AddComponent<Rigidbody>();
    hrb.setUseGravity(false);
    hit.AddComponent<CircleCollider>(0.2f, 0.0f);
    hrb.setVelocity({10, 0, 0});
    Steps(30);
    float yaw = go.transform().rotation().Yaw();
    EXPECT_GT(std::fabs(yaw - 30), 1.0f);
    // The spinner may still be turning at this point; the freeze has to stop that and hold the
    // angle already reached, not return to 30.
    rb.setConstraints(RigidbodyConstraints::FreezeRotation);
    Steps(10);
    EXPECT_NEAR(go.transform().rotation().Yaw(), yaw, 0.5f);
}

TEST_F(PhysicsTest, CollidersFollowTheirBodyWhateverTheOrderTheyAreAdded) {
    // Collider first, body second, and a collider on a child.
    auto& go = scene().CreateObject("carrier");
    go.AddComponent<BoxCollider>(Vec3{1, 2, 1});
    auto& child = scene().CreateObject("sensor", &go.transform());
    // The world position is 2 to the right of the carrier, which the ray below uses to tell the
    // two shapes apart.
    child.transform().localPosition = {2, 0, 0};
    child.AddComponent<CircleCollider>(0.5f, 2.0f).setTrigger(true);
    auto& rb = go.AddComponent<Rigidbody>();
    rb.setUseGravity(false);
    // The body came last, so adding it has to claim the collider already on its object and the one
    // on the child.
    EXPECT_EQ(go.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);
    EXPECT_EQ(child.GetComponent<CircleCollider>()->attachedRigidbody(), &rb);
    // Two shapes share one body; a separate body for the sensor would make this 2.
    EXPECT_EQ(world().bodyCount(), 1u);
    rb.setVelocity({0, 0, 5});
    Steps(50);
    // After one second at 5 m/s both shapes are at z = 5, where this ray runs. The carrier's face
    // is at x = -0.5 and the sensor's at 2 - 0.5 = 1.5.
    auto hits = world().RaycastAll({-5, 0, 5}, {1, 0, 0}, 10);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name, "carrier");
    EXPECT_EQ(hits[1].gameObject->name, "sensor");
    EXPECT_NEAR(hits[1].point.x, 1.5f, 1e-3f);
    // Without its body the shapes stay where they are, fixed.
    Destroy(rb);
    Steps(1);
    EXPECT_EQ(go.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // The shapes are still found at z = 5, where the body left them, and not back at their
    // starting place.
    EXPECT_EQ(world().RaycastAll({-5, 0, 5}, {1, 0, 0}, 10).size(), 2u);
}

TEST_F(PhysicsTest, SceneLoadFreesTheWorldAndKeptObjectsSurvive) {
    engine.RegisterScene("a", [](Scene& s) {
        auto& keep = s.CreateObject("keep");
        keep.AddComponent<Rigidbody>();
        keep.AddComponent<CircleCollider>();
        // Only this object outlives the load of the next scene; the wall made below goes with its
        // scene.
        s.DontDestroyOnLoad(keep);
        s.CreateObject("wall").AddComponent<BoxCollider>();
    });
    engine.RegisterScene("b", [](Scene& s) { s.CreateObject("wall").AddComponent<BoxCollider>(); });
    ASSERT_TRUE(engine.LoadSceneNow("a"));
    Steps(2);
    ASSERT_TRUE(engine.LoadSceneNow("b"));
    Steps(2);
    // Looked up by name in the scene now running, which shows that the object was carried over.
    auto* keep = scene().Find("keep");
    ASSERT_NE(keep, nullptr);
    keep->GetComponent<CircleCollider>()->setEnabled(false);  // detached from the old world: harmless
    keep->GetComponent<CircleCollider>()->setEnabled(true);   // joins the new one
    // The kept object and the second scene's wall; the first scene's wall must not be counted any
    // more.
    EXPECT_EQ(world().colliderCount(), 2u);
    Destroy(*keep);
    Steps(1);
    EXPECT_EQ(world().colliderCount(), 1u);
}

}  // namespace
