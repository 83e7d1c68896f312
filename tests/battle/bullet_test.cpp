// Projectiles in flight and the enemy's health: penetration splitting, waking by range, enemy shots,
// walls, the death report and the health scaling.
#include "BattleFixture.h"
#include "battle/BattleTemplates.h"
#include "battle/BulletSmoothness.h"
#include "battle/PlayerBullet.h"

namespace {

// Adds a way to fire one projectile with known values into a level built by the base fixture, so
// that a test can work out positions and damage by hand.
class Bullets : public BattleFixture {
protected:
    /// A projectile from `from` towards `to`, without deviation or knock-back.
    PlayerBullet& Shoot(eng::Vec3 from, eng::Vec3 to, float damage, const std::string& shooter = "Player",
                        float penetration = 0) {
        // The caller may go on setting fields of the returned projectile before its next Run, as
        // the tests with manyHits and impactEffect do. The reference is of no use once the
        // projectile has hit and is gone.
        eng::GameObject& go = eng::Instantiate(BattleTemplates::PlayerBulletTemplate(), nullptr, from);
        auto* b = go.GetComponent<PlayerBullet>();
        b->targetPos = to;
        b->damage = damage;
        b->shooterTag = shooter;
        // No random deviation, so the path is the straight line from one point to the other and
        // the distances in the tests hold.
        b->randomizeMaxAngle = 0;
        b->knockBackDistance = 0;
        b->breakingThroughPercent = penetration;
        b->speed = 30;
        return *b;
    }
    int Live() { return static_cast<int>(engine.scene().FindObjectsOfType<PlayerBullet>().size()); }
};

TEST(BulletDamage, SplitsOverTheEnemiesPassedThroughWithHalvesToEven) {
    struct Case {
        float damage;
        int passed;
        float dealt;
    };
    // 30 damage after two enemies is 30 / 3 = 10. The ties show the rounding: 25 / 2 = 12.5 gives
    // 12, 27 / 2 = 13.5 gives 14 and 5 / 2 = 2.5 gives 2. 25 / 4 = 6.25 is no tie and simply gives
    // 6.
    const Case cases[] = {{30, 0, 30}, {30, 1, 15}, {30, 2, 10}, {25, 1, 12},
                          {25, 3, 6},  {27, 1, 14}, {5, 1, 2}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PlayerBullet::SplitDamage(c.damage, c.passed), c.dealt) << c.damage;
}

TEST_F(Bullets, APiercingShotHitsThreeEnemiesForThirtyFifteenAndTen) {
    LevelLayout s;
    s.enemies = {{0, 0, 3}, {0, 0, 5}, {0, 0, 7}};
    // The hero stands aside, off the line of fire along the z axis.
    s.hero = {-5, 0, 0};
    Load("c1_2", s);  // healthCoeff 1: 100 health each
    // Three frames of 1/60 s let the level start before the shot is made.
    Run(0.05f);
    Shoot({0, 1.25f, 0}, {0, 1.25f, 20}, 30, "Player", 100);
    Run(1);
    EXPECT_FLOAT_EQ(enemy(0).health, 70);
    EXPECT_FLOAT_EQ(enemy(1).health, 85);
    EXPECT_FLOAT_EQ(enemy(2).health, 90);
}

TEST_F(Bullets, AShotThatDoesNotPierceStopsAtTheFirstEnemy) {
    LevelLayout s;
    s.enemies = {{0, 0, 3}, {0, 0, 5}};
    s.hero = {-5, 0, 0};
    Load("c1_2", s);
    Run(0.05f);
    Shoot({0, 1.25f, 0}, {0, 1.25f, 20}, 30);
    Run(1);
    EXPECT_FLOAT_EQ(enemy(0).health, 70);
    EXPECT_FLOAT_EQ(enemy(1).health, 100);
    // The projectile is used up by its first hit and does not fly on to the target point.
    EXPECT_EQ(Live(), 0);
}

TEST_F(Bullets, OnlyShotsFromWithinNineUnitsWakeTheZombie) {
    struct Case {
        float from;
        bool wakes;
    };
    // The value is the distance to the zombie at z = 12, so the shots start at z = 1.5 and z = 7,
    // on either side of the nine units.
    for (const Case c : {Case{10.5f, false}, Case{5, true}}) {
        SceneDirector::Instance.Reset();
        LevelLayout s;
        s.enemies = {{0, 0, 12}};
        s.zombies = true;
        // About 21.5 units from the zombie, to keep the hero himself from being what wakes it.
        s.hero = {-8, 0, -8};
        Load("c1_2", s);
        Run(0.05f);
        Shoot({0, 1.25f, 12 - c.from}, {0, 1.25f, 20}, 10).manyHits = true;
        Run(1);
        // Both shots do their 10 damage, so the distance decides about waking and not about the
        // hit.
        EXPECT_FLOAT_EQ(enemy(0).health, 90) << c.from;
        EXPECT_EQ(enemy(0).zm->isAgroTriggered, c.wakes) << c.from;
    }
}

TEST_F(Bullets, EnemyShotsPassEnemiesAndStopAtWalls) {
    LevelLayout s;
    s.enemies = {{0, 0, 3}};
    // The wall spans z from 6.8 to 7.2, behind the enemy at 3 and well before the target at 20.
    s.walls = {{{0, 1, 7}, {4, 3, 0.4f}}};
    s.hero = {-6, 0, 0};
    Load("c1_2", s);
    Run(0.05f);
    int impacts = 0;
    PlayerBullet& b = Shoot({0, 1.25f, 0}, {0, 1.25f, 20}, 20, "Enemy");
    b.impactEffect = eng::Template("Impact", [&impacts](eng::GameObject&) { ++impacts; });
    Run(1);
    EXPECT_FLOAT_EQ(enemy(0).health, 100);
    EXPECT_EQ(Live(), 0);
    // One impact, at the wall: passing the enemy makes none.
    EXPECT_EQ(impacts, 1);
}

TEST_F(Bullets, AnEnemyShotHurtsTheHeroOnce) {
    LevelLayout s;
    s.enemies = {{8, 0, 8}};
    Load("c1_11", s);
    Run(0.05f);
    // Without dodge and armor neither chance nor a reduction changes the loss checked below, which
    // is 1.2 times the projectile's 10.
    hero().dodge = 0;
    hero().armor = 0;
    const float before = hero().health;
    Shoot({0, 1.25f, -4}, {0, 1.25f, 4}, 10, "Enemy");
    Run(1);
    EXPECT_FLOAT_EQ(before - hero().health, 12);
    EXPECT_EQ(Live(), 0);
}

TEST_F(Bullets, AHitToExactlyZeroKillsAndReportsOnce) {
    LevelLayout s;
    // The second enemy stays alive, so the first death does not win the level.
    s.enemies = {{0, 0, 10}, {5, 0, 10}};
    Load("c1_2", s);
    Run(0.05f);
    int deaths = 0;
    eng::Subscription sub(enemy(0).DieEvent, [&deaths] { ++deaths; });
    enemy(0).hit(100, false, false, false);
    EXPECT_FALSE(enemy(0).isAlive());
    // A hit on an enemy already dead must not raise DieEvent or count a kill again.
    enemy(0).hit(30, false, false, false);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(director().killsCount, 1);
    EXPECT_FALSE(enemy(0).GetComponent<eng::CircleCollider>()->enabled());  // no longer met by projectiles
}

TEST_F(Bullets, EnemyHealthIsScaledToTheLevel) {
    struct Case {
        const char* level;
        float dps;
        float configHp;
        float health;
    };
    // The base of 100 is multiplied by the level's coefficient and the configured one: 100 * 1.25
    // * 2 = 250 in the third case. In the fourth, 180 / 1.25 / 48 = 3 is twice the kill speed cap
    // of 1.5, so 125 is doubled to 250.
    const Case cases[] = {{"c1_11", 48, 1, 125},
                          {"c1_2", 48, 1, 100},
                          {"c1_11", 48, 2, 250},
                          {"c1_11", 180, 1, 250},
                          // 1.08 as a float is a hair above 1.08, so the ceiling goes up to 109.
                          {"c1_4", 48, 1, 109}};
    for (const Case& c : cases) {
        SceneDirector::Instance.Reset();
        // The stats and the configuration are set before Load because the level scales its enemies
        // from them as it starts.
        PlayerStats::dps = c.dps;
        Config::configHpCoeff = c.configHp;
        LevelLayout s;
        s.enemies = {{0, 0, 10}};
        Load(c.level, s);
        Run(0.05f);
        EXPECT_FLOAT_EQ(enemy(0).maxHealth, c.health) << c.level;
        EXPECT_FLOAT_EQ(enemy(0).health, c.health);
    }
}

}  // namespace

namespace {

TEST(ClickToMove, GlidesToTheGoalSlowingDownNearItAndStops) {
    eng::Engine engine;
    eng::GameObject& go = engine.scene().CreateObject("Mover");
    auto& m = go.AddComponent<BulletSmoothness>();
    m.MoveTo({10, 0, 0});
    engine.Frame(0.1f);
    const float farStep = go.transform().position().x;
    EXPECT_NEAR(farStep, 1.5f, 1e-4);  // full speed, 15 per second
    // At full speed the mover would have covered 7.5 of the 10 units by now, so the next frame
    // falls in the slower part.
    engine.Run(0.4f);
    const float before = go.transform().position().x;
    // Same length as the first frame, so the two steps can be compared directly.
    engine.Frame(0.1f);
    EXPECT_LT(go.transform().position().x - before, farStep);  // within StopStart it slows down
    engine.Run(3);
    EXPECT_FALSE(m.isMoving());
    // The mover may come to rest a little off the goal, so the position is checked with a
    // tolerance.
    EXPECT_NEAR(go.transform().position().x, 10, 0.23f);
}

}  // namespace
