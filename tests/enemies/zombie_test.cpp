// The zombie brain and the melee bite in a real level scene: agro groups and friends, the first-attack
// delay, knock-back windows, wandering targets, the hero's death, and the frontal cone of the bite.
#include <cmath>

#include "LevelFixture.h"
#include "battle/PlayerControls.h"
#include "enemies/EnemyControl.h"
#include "enemies/MeleeAttacker.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

namespace {

// Far beyond every kind's agro radius from the hero's start (0, 2.5).
eng::Json FarGroup(int group) {
    eng::Json e = Walker(0, 24);
    e["group"] = group;
    return e;
}

}  // namespace

TEST_F(LevelFixture, ShotZombieWakesItsAgroGroupOnceAndFriendsDoNotPassItOn) {
    // 0, 1, 2: agro group 3; 3: no group; 4 -> friend 5 -> friend 6.
    eng::Json enemies = eng::Json::array(
        {FarGroup(3), FarGroup(3), FarGroup(3), FarGroup(0), FarGroup(0), FarGroup(0), FarGroup(0)});
    const float xs[] = {-8, -5, -2, 1, 4, 6.5f, 8.5f};
    for (size_t i = 0; i < 7; ++i) enemies[i]["position"] = {xs[i], 24};
    enemies[4]["friends"] = {5};
    enemies[5]["friends"] = {6};
    Enter(TestLevel(enemies));
    Run(0.2);  // the group lists are built on the first frames
    std::vector<ZombieMeele*> z;
    for (size_t i = 0; i < 7; ++i) z.push_back(&Zombie(i));
    for (ZombieMeele* zm : z) ASSERT_FALSE(zm->isAgroTriggered);
    EXPECT_EQ(z[0]->triggerAgroFriend.size(), 2u);  // the group without itself

    // Zombie 2 is gone before the shot: the woken group skips it.
    eng::Destroy(z[2]->gameObject());
    engine().Frame(1.0 / 60);

    // The first blow waits fistFireDelay from the moment the zombie notices the hero.
    const float noticedAt = eng::Time::time();
    EnemyOf(*z[0]).hit(1, false, true, false);
    EXPECT_TRUE(z[0]->isAgroTriggered);
    EXPECT_TRUE(z[0]->friendsTriggered);
    EXPECT_FLOAT_EQ(z[0]->nextFire, noticedAt + z[0]->fistFireDelay);
    EXPECT_TRUE(z[1]->isAgroTriggered);
    EXPECT_FALSE(z[1]->friendsTriggered);  // woken by a friend: it passes nothing on
    EXPECT_FALSE(z[3]->isAgroTriggered);

    // A second shot changes nothing: the first-attack delay is added once.
    Run(0.5);
    EnemyOf(*z[0]).hit(1, false, true, false);
    EXPECT_FLOAT_EQ(z[0]->nextFire, noticedAt + z[0]->fistFireDelay);

    EnemyOf(*z[4]).hit(1, false, true, false);
    EXPECT_TRUE(z[5]->isAgroTriggered);
    EXPECT_FALSE(z[6]->isAgroTriggered);  // the friend of a friend sleeps on
}

TEST_F(LevelFixture, ShotFromBeyondShootingRangeDoesNotWake) {
    Enter(TestLevel(eng::Json::array({FarGroup(1), FarGroup(1)})));
    Run(0.2);
    EnemyOf(Zombie(0)).hit(1, false, false, false);
    EXPECT_FALSE(Zombie(0).isAgroTriggered);
    EXPECT_FALSE(Zombie(1).isAgroTriggered);
}

TEST_F(LevelFixture, GeneralAgroWakesOnlyZombiesWithinTheirRadius) {
    Enter(TestLevel(eng::Json::array({Walker(0, 8), Walker(0, 25)})));
    Run(1.5);
    EXPECT_FALSE(Zombie(0).isAgroTriggered);  // no noticing before the fight begins
    Run(1.0);
    ASSERT_TRUE(director().isMonsterAgred);
    EXPECT_TRUE(Zombie(0).isAgroTriggered);
    EXPECT_FALSE(Zombie(1).isAgroTriggered);
}

TEST_F(LevelFixture, KnockBacksInsideTheWindowStopTheAgentOnce) {
    Enter(TestLevel(eng::Json::array({Walker(0, 24)})));
    Run(0.2);
    ZombieMeele& z = Zombie(0);
    z.stockDimishingLimit = 1;
    z.knockingTime = 0.5f;
    auto* agent = z.GetComponent<eng::NavMeshAgent>();
    ASSERT_TRUE(agent->enabled());

    const float t0 = eng::Time::time();
    z.knockBack();
    EXPECT_FALSE(agent->enabled());
    EXPECT_TRUE(z.isKnocking);
    EXPECT_FLOAT_EQ(z.nextDimishingTime, t0 + 1);
    Run(0.1);
    z.knockBack();
    EXPECT_FLOAT_EQ(z.nextDimishingTime, t0 + 1);  // inside the window: no new stop, no new window

    Run(0.45);  // past the first scheduled end, before the second
    EXPECT_FALSE(z.isKnocking);
    EXPECT_TRUE(agent->enabled());
    Run(0.2);  // the second call finds the reeling over and changes nothing
    EXPECT_FALSE(z.isKnocking);
    EXPECT_TRUE(agent->enabled());

    Run(0.5);  // the window has passed: the next knock-back stops the agent again
    z.knockBack();
    EXPECT_FALSE(agent->enabled());
    EXPECT_GT(z.nextDimishingTime, t0 + 1);
}

TEST_F(LevelFixture, EnemyControlRelaysKnockBacks) {
    Enter(TestLevel(eng::Json::array({Walker(0, 24)})));
    auto* relay = Zombie(0).GetComponent<EnemyControl>();
    relay->KnockBack({1, 0, 2});
    EXPECT_TRUE(Zombie(0).isKnocking);
    EXPECT_EQ(relay->knockVelocity, (eng::Vec3{1, 0, 2}));
}

TEST_F(LevelFixture, WanderTargetIsOnTheMeshOrTheLastCandidateWhenSearchesFail) {
    Enter(TestLevel(eng::Json::array({Walker(0, 24)})));
    ZombieMeele& z = Zombie(0);
    z.randomMoveRadius = 2;
    const auto& mesh = scene().Service<eng::NavMesh>();
    for (int i = 0; i < 20; ++i) {
        z.SetRandomPosition();
        eng::Vec3 hit;
        ASSERT_TRUE(mesh.SamplePosition(z.goToPosition, 0.05f, &hit)) << "target off the mesh";
        EXPECT_LE(std::fabs(z.goToPosition.x - z.spawnPosition.x), 2.f + 2.f);
    }
    // Far off the floor every search fails: the target is the third, unsampled candidate.
    z.spawnPosition = {100, 0, 100};
    z.SetRandomPosition();
    EXPECT_GE(z.goToPosition.x, 98.f);
    EXPECT_LE(z.goToPosition.x, 102.f);
    EXPECT_GE(z.goToPosition.z, 98.f);
    EXPECT_LE(z.goToPosition.z, 102.f);
    z.transform().setPosition({100, 0, 100});
    EXPECT_EQ(z.RandomNavmeshLocation(0.5f), (eng::Vec3{}));  // no mesh near the zombie
}

TEST_F(LevelFixture, HerosDeathTurnsMeleeZombiesBackOnceAndLeavesRangedOnes) {
    Enter(TestLevel(eng::Json::array({Walker(0, 20), Walker(4, 20)})));
    ZombieMeele& melee = Zombie(0);
    ZombieMeele& ranged = Zombie(1);
    ranged.isMeele = false;
    melee.TriggetAgro(true, false);
    ranged.TriggetAgro(true, false);
    hero().health = 0;
    engine().Frame(1.0 / 60);
    EXPECT_TRUE(melee.playerDeadBack);
    EXPECT_FALSE(melee.isAgroTriggered);
    EXPECT_TRUE(ranged.isAgroTriggered);
    EXPECT_FALSE(ranged.playerDeadBack);

    // After a revival the zombie must notice the hero anew; it never turns back a second time.
    hero().health = hero().maxHealth;
    melee.TriggetAgro(true, false);
    hero().health = 0;
    engine().Frame(1.0 / 60);
    EXPECT_TRUE(melee.isAgroTriggered);
}

TEST_F(LevelFixture, DeathHidesTheBodyAfterThreeSecondsAndRemovesItAfterFive) {
    Enter(TestLevel(eng::Json::array({Walker(0, 24), Walker(5, 24)})));
    ZombieMeele& z = Zombie(0);
    eng::Ref<eng::GameObject> body = &z.gameObject();
    EnemyOf(z).hit(100000, false, false, false);
    EXPECT_FALSE(z.GetComponent<eng::NavMeshAgent>()->enabled());
    Run(2.9);
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->transform().position().y, 0, 0.05);
    Run(1.1);
    ASSERT_TRUE(body);
    EXPECT_LT(body->transform().position().y, -0.2);               // sinking
    EXPECT_FALSE(z.GetComponent<eng::NavMeshAgent>()->enabled());  // a dead body stays out of the crowd
    Run(1.2);
    EXPECT_FALSE(body);
}

// The bite lands only on a hero in front of the zombie and within its reach.
TEST_F(LevelFixture, MeleeBiteHitsOnlyInsideTheFrontalConeAndReach) {
    Enter(TestLevel(eng::Json::array({Walker(0, 15)})));
    ZombieMeele& z = Zombie(0);
    auto* bite = z.GetComponent<MeleeAttacker>();
    z.setEnabled(false);  // hold the brain still; only the bite is under test
    z.GetComponent<eng::NavMeshAgent>()->setEnabled(false);
    PlayerControls& h = hero();
    h.dodge = 0;
    h.setEnabled(false);
    const float reach = z.attackRadius * bite->meeleRadiusAttackCoeff;
    struct Case {
        float angle, distance;
        bool hits;
    };
    const Case cases[] = {{0, reach * 0.8f, true},    {60, reach * 0.8f, true},   {95, reach * 0.8f, true},
                          {120, reach * 0.8f, false}, {180, reach * 0.8f, false}, {0, reach * 1.1f, false}};
    for (const Case& c : cases) {
        z.transform().setPosition({0, 0, 15});
        z.transform().setRotation(eng::Quat::Identity());  // facing +z
        float a = c.angle * eng::kDeg2Rad;
        h.transform().setPosition({std::sin(a) * c.distance, 0, 15 + std::cos(a) * c.distance});
        const float before = h.health;
        bite->attackDamage();
        EXPECT_EQ(h.health < before, c.hits) << "angle " << c.angle << " distance " << c.distance;
    }
}
