// The ranged shooters in a real level: bullet range from the distance to the hero, the farmer's volley,
// aiming (no aim at a dead hero, one bullet per aim, death ends the aim), the sniper's laser against
// obstacles, and the fixed shot's level-scaled damage.
#include <cmath>
#include <set>

#include "LevelFixture.h"
#include "battle/PlayerBullet.h"
#include "enemies/AimedShooter.h"
#include "enemies/FarmerShot.h"
#include "enemies/SheriffShot.h"
#include "enemies/SniperShot.h"
#include "engine/core/Transform.h"

namespace {

// Bullets made since the last call, by the shooter tag "Enemy".
std::vector<PlayerBullet*> EnemyBullets(const std::vector<PlayerBullet*>& all) {
    std::vector<PlayerBullet*> out;
    for (PlayerBullet* b : all)
        if (b->shooterTag == "Enemy") out.push_back(b);
    return out;
}

}  // namespace

// 8 units from the hero with bulletSpeed 10 the range is 8 x U(1.15, 1.25) - 3.5: from 5.7 to 6.5.
TEST_F(LevelFixture, BulletRangeFollowsTheDistanceToTheHero) {
    Enter(TestLevel(eng::Json::array({Placed("rocketeer", 0, 10.5f)})));
    ZombieMeele& z = Zombie(0);
    z.setEnabled(false);
    auto& gun = On<AimedShooter>(0);
    gun.bulletSpeed = 10;
    gun.maxDistanceIsRangeToTarget = true;
    z.distanceToEnemySqr = 64;
    float lo = 1e9f, hi = 0;
    for (int i = 0; i < 60; ++i) {
        PlayerBullet* b = gun.ShotBullet();
        ASSERT_NE(b, nullptr);
        lo = std::min(lo, b->maxDistance);
        hi = std::max(hi, b->maxDistance);
        EXPECT_FLOAT_EQ(b->damage, z.damage);
        EXPECT_EQ(b->shooterTag, "Enemy");
    }
    EXPECT_GE(lo, 5.7f - 1e-4f);
    EXPECT_LE(hi, 6.5f + 1e-4f);
    EXPECT_LT(lo, 5.9f);  // the draw spans the range
    EXPECT_GT(hi, 6.3f);

    // Without the flag the range is the attack radius times the same factor.
    gun.maxDistanceIsRangeToTarget = false;
    PlayerBullet* b = gun.ShotBullet();
    EXPECT_GE(b->maxDistance, z.attackRadius * 1.15f - 1e-4f);
    EXPECT_LE(b->maxDistance, z.attackRadius * 1.25f + 1e-4f);
}

TEST_F(LevelFixture, FarmersVolleyIsFiveBulletsEachWithItsOwnDeviation) {
    Enter(TestLevel(eng::Json::array({Placed("farmer", 0, 9)})));
    Zombie(0).setEnabled(false);
    auto& gun = On<FarmerShot>(0);
    gun.randomBulletsAngle = 14;
    gun.fire();
    engine().Frame(1.0 / 60);  // the bullets start and take their directions
    std::vector<PlayerBullet*> volley = EnemyBullets(All<PlayerBullet>());
    ASSERT_EQ(volley.size(), 5u);
    std::set<float> headings;
    const eng::Vec3 muzzle = gun.firePoint->transform().position();
    for (PlayerBullet* b : volley) {
        EXPECT_FLOAT_EQ(b->randomizeMaxAngle, 14);
        eng::Vec3 toHero = b->targetPos - muzzle;
        toHero.y = 0;
        const float off =
            std::acos(eng::Clamp(eng::Vec3::Dot(toHero.Normalized(), b->normalizeDirection), -1.f, 1.f)) *
            eng::kRad2Deg;
        EXPECT_LE(off, 14.5f);
        headings.insert(std::atan2(b->normalizeDirection.x, b->normalizeDirection.z));
    }
    EXPECT_EQ(headings.size(), 5u);  // five draws, not one deviation shared by the volley
}

// A sniper does not start aiming at a dead hero; the doctor and the rocket zombie do (they have no such
// test).
TEST_F(LevelFixture, OnlyTheSniperRefusesToAimAtADeadHero) {
    Enter(TestLevel(
        eng::Json::array({Placed("sniper", -4, 12), Placed("doctor", 0, 12), Placed("rocketeer", 4, 12)})));
    hero().health = 0;
    On<SniperShot>(0).StartScope();
    On<AimedShooter>(1).StartScope();
    On<AimedShooter>(2).StartScope();
    EXPECT_FALSE(Zombie(0).isScoping);
    EXPECT_TRUE(Zombie(1).isScoping);
    EXPECT_TRUE(Zombie(2).isScoping);
}

// One aim gives one bullet, whether the aim runs out or the clip's fire event comes first, and whatever
// the clip raises afterwards.
TEST_F(LevelFixture, OneAimGivesOneBullet) {
    Enter(TestLevel(eng::Json::array({Placed("sniper", 0, 12)})));
    HoldHero();
    ZombieMeele& z = Zombie(0);
    auto& sniper = On<SniperShot>(0);
    z.fireRate = 1000;  // no new attack from the brain during the test
    auto shots = [&] { return sniper.gunFire->playCount(); };

    sniper.StartScope();
    ASSERT_TRUE(z.isScoping);
    Run(sniper.scopeTime + 0.05);
    EXPECT_EQ(shots(), 1);
    EXPECT_FALSE(z.isScoping);
    sniper.fire();  // the after-scope clip's fire event
    Run(0.5);
    EXPECT_EQ(shots(), 1);

    sniper.StartScope();
    sniper.fire();  // the event first: it takes the aim's shot
    Run(sniper.scopeTime + 0.05);
    EXPECT_EQ(shots(), 2);
}

// Death clears the aim, so an aiming sniper, doctor or rocket zombie that dies never takes its shot.
TEST_F(LevelFixture, AShooterThatDiesWhileAimingNeverShoots) {
    Enter(TestLevel(
        eng::Json::array({Placed("sniper", -4, 12), Placed("doctor", 0, 12), Placed("rocketeer", 4, 12)})));
    for (size_t i = 0; i < 3; ++i) {
        Zombie(i).fireRate = 1000;
        if (i == 0)
            On<SniperShot>(i).StartScope();
        else
            On<AimedShooter>(i).StartScope();
        EnemyOf(Zombie(i)).hit(1e6f, false, false, false);
        EXPECT_FALSE(Zombie(i).isScoping);
    }
    Run(2.5);
    EXPECT_TRUE(EnemyBullets(All<PlayerBullet>()).empty());
}

// The laser runs from the muzzle to the first wall or prop in the way, within the attack radius, and to
// the hero when nothing stands between.
TEST_F(LevelFixture, TheLaserEndsOnTheFirstObstacle) {
    eng::Json doc = TestLevel(eng::Json::array({Placed("sniper", 0, 14), Placed("sniper", 6, 14)}));
    doc["props"] = eng::Json::array({{{"name", "Crate"}, {"center", {0, 9}}, {"size", {2, 2, 1}}},
                                     {{"name", "Crate"}, {"center", {0, 6}}, {"size", {2, 2, 1}}}});
    Enter(doc);
    HoldHero();
    hero().transform().setPosition({0, 0, 2.5f});
    for (size_t i = 0; i < 2; ++i) {
        Zombie(i).setEnabled(false);
        Zombie(i).isScoping = true;
        On<SniperShot>(i).nextFire = 1e9f;
    }
    engine().Frame(1.0 / 60);
    eng::LineRenderer& blocked = *On<SniperShot>(0).laserLineRenderer;
    eng::LineRenderer& clear = *On<SniperShot>(1).laserLineRenderer;
    ASSERT_TRUE(blocked.enabled());
    EXPECT_NEAR(blocked.points[1].z, 9.5f, 0.05f);  // the near face of the first crate, not the second
    EXPECT_NEAR(blocked.points[1].y, On<SniperShot>(0).firePoint->transform().position().y, 1e-4f);
    ASSERT_TRUE(clear.enabled());
    const eng::Vec3 heroPos = hero().transform().position();
    EXPECT_LT((eng::Vec3{clear.points[1].x, 0, clear.points[1].z} - heroPos).Length(), 0.6f);  // on the hero

    // Shown exactly while aiming.
    Zombie(1).isScoping = false;
    engine().Frame(1.0 / 60);
    EXPECT_FALSE(clear.enabled());
}

// The fixed shot keeps its template's speed but carries the zombie's level-scaled damage: a fixed template
// damage would not follow the level's dmgCoeff.
TEST_F(LevelFixture, FixedShotCarriesTheZombiesScaledDamage) {
    Enter(TestLevel(eng::Json::array({Placed("sheriff", 0, 9)})));
    ZombieMeele& z = Zombie(0);
    z.setEnabled(false);
    PlayerBullet* b = On<SheriffShot>(0).fire();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->damage, z.damage);
    EXPECT_FLOAT_EQ(b->randomizeMaxAngle, 2);
    EXPECT_GE(b->maxDistance, z.attackRadius * 1.15f - 1e-4f);
    EXPECT_LE(b->maxDistance, z.attackRadius * 1.25f + 1e-4f);
    EXPECT_EQ(b->shooterTag, "Enemy");
}

// In a fight a sheriff's bullets reach the hero and hurt through PlayerControls.hit.
TEST_F(LevelFixture, SheriffShootsTheHeroOnceTheFightBegins) {
    Enter(TestLevel(eng::Json::array({Placed("sheriff", 0, 8)})));
    HoldHero();
    Run(8);
    EXPECT_LT(hero().health, hero().maxHealth);
}
