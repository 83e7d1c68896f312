// Enemy projectiles and the zones on the floor: acid shots and their pools, the pools' radius, growth and
// targets, rockets, the TNT fuse, the spawner pod, the stinky zombie's acid and the smoke at the start.
#include <cmath>

#include "LevelFixture.h"
#include "battle/PlayerBullet.h"
#include "battle/Spawner.h"
#include "content/EnemyTemplates.h"
#include "enemies/AcidBullet.h"
#include "enemies/AcidZone.h"
#include "enemies/RocketBullet.h"
#include "enemies/SmokeZone.h"
#include "enemies/SpawnerBullet.h"
#include "enemies/TntBullet.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace {

// The fight is on and nothing else hurts the hero: the only zombie stands far away and never attacks.
eng::Json QuietLevel() {
    return TestLevel(eng::Json::array({Walker(8, 28)}));
}

}  // namespace

class HazardFixture : public LevelFixture {
protected:
    void EnterQuiet() {
        Enter(QuietLevel());
        HoldHero();
        Zombie(0).setEnabled(false);
        Run(2.2);  // the general agro has begun
    }
    AcidZone& Pool(const char* name, eng::Vec3 at, float koeff, float damage) {
        eng::GameObject& go = scene().Instantiate(EnemyTemplates::ForPool(name), nullptr, at);
        auto* z = go.GetComponent<AcidZone>();
        z->Configure(koeff, 3, 0.5f, damage);
        return *z;
    }
    template <class T>
    T& Shot(const char* projectile, eng::Vec3 at, eng::Vec3 target) {
        eng::GameObject& go = scene().Instantiate(EnemyTemplates::ForProjectile(projectile), nullptr, at);
        auto* b = go.GetComponent<T>();
        b->targetPos = target;
        b->damage = 10;
        return *b;
    }
};

// An acid shot that hits the hero deals its damage and leaves a pool where it hit.
TEST_F(HazardFixture, AcidShotHurtsTheHeroAndLeavesAPool) {
    EnterQuiet();
    const eng::Vec3 h = hero().transform().position();
    Shot<AcidBullet>("syringe", {h.x, 1.3f, h.z + 4}, h);
    const float before = hero().health;
    Run(1.0);
    EXPECT_LT(hero().health, before);
    ASSERT_EQ(All<AcidZone>().size(), 1u);
    AcidZone& pool = *All<AcidZone>()[0];
    EXPECT_LT((pool.transform().position() - eng::Vec3{h.x, 0.01f, h.z}).Length(), 1.0f);
    EXPECT_FLOAT_EQ(pool.tickDamage, 10);
}

// With zoneKoeffRadius 2 a pool hurts within 2.4 units; a growing one (increasingSize 2) ends at
// 2.4 x 2 x 0.825 = 3.96, and its picture shows the radius that hurts all the way.
TEST_F(HazardFixture, PoolRadiusGrowsAndThePictureShowsTheRadiusThatHurts) {
    EnterQuiet();
    AcidZone& flat = Pool("acid_pool", {-6, 0.01f, 20}, 2, 5);
    AcidZone& growing = Pool("stinky_pool", {6, 0.01f, 20}, 2, 5);
    growing.increasingSize = 2;
    growing.increasingTime = 2;
    growing.zoneDuration = 10;
    engine().Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(flat.zoneCalculatedRadius, 2.4f);
    EXPECT_NEAR(growing.toZoneRadius, 3.96f, 1e-4f);
    auto picture = [](AcidZone& z) { return z.transform().localScale.x * z.defaultTemplateRadius; };
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(picture(growing), growing.zoneCalculatedRadius, 1e-3f) << "at " << i * 0.5 << " s";
        Run(0.5);
    }
    EXPECT_NEAR(growing.zoneCalculatedRadius, 3.96f, 1e-3f);
    EXPECT_NEAR(picture(growing), 3.96f, 1e-3f);
    EXPECT_NEAR(picture(flat), 2.4f, 1e-3f);
}

// The radius decides: a hero 2.3 units from a pool of 2.4 is hurt, at 2.5 is not; a dead hero takes
// nothing, and zombies standing in the acid never do.
TEST_F(HazardFixture, PoolsHurtOnlyALivingHeroWithinTheirRadius) {
    EnterQuiet();
    const eng::Vec3 h = hero().transform().position();
    AcidZone& near =
        Pool("acid_pool", {h.x + 2.3f + 0.4f, 0.01f, h.z}, 2, 5);  // the hero's capsule is 0.4 wide
    engine().Frame(1.0 / 60);
    EXPECT_EQ(near.Tick(), 1);
    near.transform().setPosition({h.x + 2.5f + 0.4f, 0.01f, h.z});
    EXPECT_EQ(near.Tick(), 0);

    ZombieMeele& z = Zombie(0);
    Enemy& e = EnemyOf(z);
    AcidZone& under = Pool("acid_pool", z.transform().position() + eng::Vec3{0, 0.01f, 0}, 2, 50);
    const float zombieHealth = e.health;
    Run(2.0);
    EXPECT_FLOAT_EQ(e.health, zombieHealth);
    EXPECT_GT(under.zoneLifeTime, 1.5f);

    near.transform().setPosition({h.x, 0.01f, h.z});
    hero().health = 0;
    EXPECT_EQ(near.Tick(), 0);
}

// A pool ticks every tickTime from tickTime after it appears, and its ticks stop when it starts fading.
TEST_F(HazardFixture, PoolTicksUntilItFadesThenGoes) {
    EnterQuiet();
    hero().armor = 0;
    hero().aoeResist = 0;
    const eng::Vec3 h = hero().transform().position();
    eng::Ref<eng::GameObject> pool = &Pool("acid_pool", {h.x, 0.01f, h.z}, 1, 10).gameObject();
    const float before = hero().health;
    Run(0.45);
    EXPECT_FLOAT_EQ(hero().health, before);  // no tick before 0.5 s
    Run(3.0);
    // Ticks at 0.5, 1.0, ... 3.0: six, of 10 x 1.2 each.
    EXPECT_FLOAT_EQ(hero().health, before - 6 * 12);
    EXPECT_TRUE(pool->GetComponent<AcidZone>()->destroying);
    Run(1.1);
    EXPECT_FALSE(pool);
}

// A rocket that hits the hero deals its damage twice: as the bullet and by the explosion.
TEST_F(HazardFixture, ARocketsDirectHitCountsTwice) {
    EnterQuiet();
    hero().armor = 0;
    const eng::Vec3 h = hero().transform().position();
    Shot<RocketBullet>("rocket", {h.x, 1.3f, h.z + 4}, h).speed = 10;
    const float before = hero().health;
    Run(1.0);
    EXPECT_FLOAT_EQ(hero().health, before - 2 * 12);
}

// A TNT charge lies for its fuse after landing, however often it touches the floor again.
TEST_F(HazardFixture, TntExplodesAfterItsFuseFromTheFirstLanding) {
    EnterQuiet();
    const eng::Vec3 h = hero().transform().position();
    eng::GameObject& go =
        scene().Instantiate(EnemyTemplates::ForProjectile("tnt"), nullptr, {h.x, 0.6f, h.z + 1});
    eng::Ref<eng::GameObject> tnt = &go;
    auto& charge = *go.GetComponent<TntBullet>();
    charge.power = 10;
    const float fuse = charge.detonationTime;  // the charge is gone once it has gone off
    const float before = hero().health;
    ASSERT_TRUE(engine().RunUntil([&] { return !charge.isFllying; }, 2.0));
    const float landed = eng::Time::time();
    EXPECT_NEAR(charge.detonateAt, landed + fuse, 0.05f);
    EXPECT_FLOAT_EQ(hero().health, before);  // not on landing
    Run(1.0);
    charge.FloorAction();  // settling on the floor is no new landing
    EXPECT_NEAR(charge.detonateAt, landed + fuse, 0.05f);
    ASSERT_TRUE(engine().RunUntil([&] { return !tnt; }, fuse));
    EXPECT_NEAR(eng::Time::time(), landed + fuse, 0.1f);
    EXPECT_LT(hero().health, before);
}

// A pod that lands off the navigation mesh still hands its zombie to the spawner.
TEST_F(HazardFixture, SpawnerPodAlwaysAsksTheSpawner) {
    EnterQuiet();
    eng::GameObject& go = scene().Instantiate(EnemyTemplates::ForProjectile("brood_pod"), nullptr,
                                              {40, 0.5f, 40});  // off the floor
    auto& pod = *go.GetComponent<SpawnerBullet>();
    pod.enemyToSpawn = EnemyTemplates::ForKind("runner");
    ASSERT_EQ(director().spawner->spawnsInFlight(), 0);
    Run(0.5);
    EXPECT_EQ(director().spawner->spawnsInFlight(), 1);
}

// A dying stinky zombie leaves acid at its feet that turns into a pool at once, with a third of its damage.
TEST_F(HazardFixture, StinkyZombieLeavesAPoolOfAThirdOfItsDamage) {
    Enter(TestLevel(eng::Json::array({Placed("stinky", 0, 20)})));
    ZombieMeele& z = Zombie(0);
    ASSERT_TRUE(z.isStinky);
    EXPECT_TRUE(z.stinkyCloud->activeSelf());
    EnemyOf(z).hit(1e6f, false, false, false);
    engine().Frame(1.0 / 60);
    engine().Frame(1.0 / 60);
    ASSERT_EQ(All<AcidZone>().size(), 1u);
    EXPECT_FLOAT_EQ(All<AcidZone>()[0]->tickDamage, z.damage / 3);
    EXPECT_TRUE(z.stinkyZoneSpawned);
}

// Walking out of the smoke at the start begins the fight at once and stops the flies.
TEST_F(LevelFixture, LeavingTheSmokeBeginsTheFight) {
    eng::Json doc = TestLevel(eng::Json::array({Walker(0, 24)}));
    doc["smokeZone"] = {{"center", {0, 3.5}}, {"size", {18, 6}}};
    Enter(doc);
    HoldHero();
    auto* smoke = scene().FindObjectOfType<SmokeZone>();
    ASSERT_NE(smoke, nullptr);
    ASSERT_FALSE(smoke->flayerParticles.empty());
    EXPECT_TRUE(smoke->flayerParticles[0]->isPlaying());
    Run(0.5);
    EXPECT_FALSE(director().isMonsterAgred);
    hero().transform().setPosition({0, 0, 9});
    Run(0.1);
    EXPECT_TRUE(director().isMonsterAgred);
    EXPECT_FALSE(smoke->flayerParticles[0]->isPlaying());
    eng::Ref<eng::GameObject> zone = &smoke->gameObject();
    Run(3.1);
    EXPECT_FALSE(zone);
}
