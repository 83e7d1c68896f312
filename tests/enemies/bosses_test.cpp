// The bosses in a real level: the hook boss's reach, its hook against walls and the hero, the end of a
// wind-up when a side dies; the bottle boss; the spawner volley; the soldier boss's reinforcements; the
// lists their files must give; and the boss's health bar.
#include <cmath>
#include <set>

#include "LevelFixture.h"
#include "battle/Spawner.h"
#include "content/EnemyTemplates.h"
#include "content/JsonFields.h"
#include "enemies/BossJuk.h"
#include "enemies/FatBossZM.h"
#include "enemies/GrenadeThrower.h"
#include "enemies/MoltovaBullet.h"
#include "enemies/SoldierBossDirectorAssistant.h"
#include "enemies/SpawnerBullet.h"
#include "enemies/ZombieSpawner.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "ui/battle/BossHealthBar.h"

namespace {

// The hero at (0, 2.5); the hook boss straight ahead at `distance`.
eng::Json HookLevel(float distance) {
    return TestLevel(eng::Json::array({Placed("hook_boss", 0, 2.5f + distance)}));
}

}  // namespace

// With the default reach of 10 a boss 12 units from the hero never throws; at 9 it throws once it has
// noticed the hero, the fight has begun and 1 s has passed since it noticed.
TEST_F(LevelFixture, HookBossThrowsOnlyWithinReachAndASecondAfterNoticing) {
    for (float distance : {12.f, 9.f}) {
        Enter(HookLevel(distance));
        HoldHero();
        auto& boss = On<FatBossZM>(0);
        boss.hookMaxDistance = 10;
        boss.hookMaxDistanceSqr = 100;
        boss.moveSpeed = 0;
        boss.GetComponent<eng::NavMeshAgent>()->setSpeed(0);
        Run(1.9);
        EXPECT_FALSE(boss.startedHookAnimation);  // before the general agro
        ASSERT_TRUE(engine().RunUntil([&] { return boss.isAgroTriggered; }, 1.0)) << distance;
        const float noticed = eng::Time::time();
        bool threw = false;
        float wound = -1;
        for (int i = 0; i < 240 && !threw; ++i) {
            engine().Frame(1.0 / 60);
            if (boss.startedHookAnimation && wound < 0) wound = eng::Time::time();
            threw = boss.isHooking;
        }
        if (distance > 10) {
            EXPECT_FALSE(threw);
            EXPECT_LT(wound, 0);
        } else {
            EXPECT_TRUE(threw);
            EXPECT_GE(wound - noticed, 1.f - 0.02f);
        }
    }
}

// A hook that hits a wall comes back empty; one that catches the hero drags the hero back to the boss.
TEST_F(LevelFixture, HookBouncesOffAWallAndDragsACaughtHeroHome) {
    eng::Json doc = HookLevel(9);
    doc["props"] = eng::Json::array({{{"name", "Crate"}, {"center", {0, 7}}, {"size", {3, 2, 1}}}});
    Enter(doc);
    HoldHero();
    auto& boss = On<FatBossZM>(0);
    boss.setEnabled(false);  // thrown by hand below
    boss.GetComponent<eng::NavMeshAgent>()->setEnabled(false);
    boss.nextHookTime = 0;
    auto fly = [&] {
        boss.Hook();
        EXPECT_TRUE(boss.isHooking);
        float farthest = 0;
        for (int i = 0; i < 300 && boss.isHooking; ++i) {
            boss.setEnabled(true);
            engine().Frame(1.0 / 60);
            farthest = std::max(farthest, boss.flyedDistance);
        }
        boss.setEnabled(false);
        return farthest;
    };
    const float wallReach = fly();
    EXPECT_FALSE(boss.isHooking);
    EXPECT_LT(wallReach, 5.f);  // turned at the crate, 3.5 units ahead, not at its reach of 10
    EXPECT_LT(std::fabs(hero().transform().position().z - 2.5f), 0.01f);  // the hero stayed put

    // Without the crate in the way the hook reaches the hero and brings it back in front of the boss.
    scene().FindGameObjectsWithTag("Env")[0]->transform().setPosition({30, 0, 30});
    boss.nextHookTime = 0;
    engine().Frame(1.0 / 60);
    fly();
    EXPECT_FALSE(boss.chainLine->enabled());
    const float fromBoss = (hero().transform().position() - boss.transform().position()).Length();
    EXPECT_LT(fromBoss, 2.5f);
    EXPECT_NEAR(hero().transform().position().y, 0, 0.01f);
}

// The wind-up ends when either side dies: the boss goes back to its brain (chasing, no hooking pose)
// instead of holding the pose for ever.
TEST_F(LevelFixture, HookWindUpEndsWhenEitherSideDies) {
    for (bool heroDies : {true, false}) {
        Enter(HookLevel(8));
        HoldHero();
        auto& boss = On<FatBossZM>(0);
        auto* anim = boss.GetComponent<eng::Animator>();
        ASSERT_TRUE(engine().RunUntil([&] { return boss.startedHookAnimation; }, 5.0));
        EXPECT_TRUE(anim->GetBool("hooking"));
        if (heroDies)
            hero().health = 0;
        else
            EnemyOf(boss).hit(1e7f, false, false, false);
        engine().Frame(1.0 / 60);
        engine().Frame(1.0 / 60);
        EXPECT_FALSE(boss.startedHookAnimation) << (heroDies ? "hero" : "boss") << " died";
        EXPECT_FALSE(boss.isHooking);
        EXPECT_FALSE(anim->GetBool("hooking"));
        if (heroDies) {
            hero().health = hero().maxHealth;  // revived: the boss chases again
            boss.TriggetAgro(true, false);
            boss.nextHookTime = 1e9f;
            Run(0.5);
            EXPECT_TRUE(boss.GetComponent<eng::NavMeshAgent>()->enabled());
        }
    }
}

// The bottle boss throws fire bottles whose pools carry its scaled molotvaDamage.
TEST_F(LevelFixture, BottleBossThrowsFirePoolsOfItsScaledDamage) {
    Enter(TestLevel(eng::Json::array({Placed("bottle_boss", 0, 12)})));
    auto& boss = On<BossJuk>(0);
    boss.setEnabled(false);
    ASSERT_NE(boss.grenadeThrower.Get(), nullptr);
    EXPECT_FLOAT_EQ(boss.grenadeThrower->power, boss.molotvaDamage);
    auto* bottle = dynamic_cast<MoltovaBullet*>(boss.grenadeThrower->fire());
    ASSERT_NE(bottle, nullptr);
    EXPECT_FLOAT_EQ(bottle->power, boss.molotvaDamage);
}

// A volley has 2, 3 or 4 pods with the defaults; about one in ten carries the shield zombie.
TEST_F(LevelFixture, SpawnerVolleyHasTwoToFourPodsAndSomeShieldZombies) {
    Enter(TestLevel(eng::Json::array({Placed("brood", 0, 14)})));
    Zombie(0).setEnabled(false);
    auto& spawner = On<ZombieSpawner>(0);
    spawner.minEnemiesPerWave = 2;
    spawner.maxEnemiesPerWave = 4;
    spawner.shielderSpawnChance = 10;
    std::set<size_t> sizes;
    int pods = 0, shields = 0;
    for (int v = 0; v < 200; ++v) {
        std::vector<SpawnerBullet*> volley = spawner.fire();
        sizes.insert(volley.size());
        for (SpawnerBullet* p : volley) {
            ++pods;
            shields += p->enemyToSpawn.name() == spawner.enemiesToSpawn[2].name();
            EXPECT_NE(p->enemyToSpawn.name(), spawner.enemiesToSpawn[1].name());
            eng::Destroy(p->gameObject());
        }
        engine().Frame(1.0 / 60);
    }
    EXPECT_EQ(sizes, (std::set<size_t>{2, 3, 4}));
    EXPECT_GT(shields, pods * 0.05);
    EXPECT_LT(shields, pods * 0.16);
}

class ReinforcementsFixture : public LevelFixture {
protected:
    void EnterWith(eng::Json points, bool spawnFromStart) {
        eng::Json doc =
            TestLevel(eng::Json::array({Walker(-6, 27), Walker(-3, 27), Walker(0, 27), Walker(3, 27)}));
        doc["reinforcements"] = {{"spawnPoints", std::move(points)},
                                 {"enemyToSpawn", "runner"},
                                 {"spawnTime", 0.5},
                                 {"spawnFromStart", spawnFromStart}};
        Enter(doc);
        HoldHero();
        for (size_t i = 0; i < 4; ++i) Zombie(i).setEnabled(false);
        assistant = scene().FindObjectOfType<SoldierBossDirectorAssistant>();
        ASSERT_NE(assistant, nullptr);
    }
    /// Where the zombies dropped so far rose (their portals' x).
    std::set<int> DropColumns() {
        std::set<int> xs;
        for (eng::GameObject* go : scene().RootObjects())
            if (go->name == "Portal") xs.insert(static_cast<int>(std::lround(go->transform().position().x)));
        return xs;
    }
    SoldierBossDirectorAssistant* assistant = nullptr;
};

// Every point may be drawn, the last one too.
TEST_F(ReinforcementsFixture, EverySpawnPointIsUsed) {
    EnterWith({{-8, 14}, {8, 14}}, true);
    std::set<int> used;
    for (int i = 0; i < 40 && used.size() < 2; ++i) {
        Run(0.5);
        for (int x : DropColumns()) used.insert(x);
    }
    EXPECT_EQ(used, (std::set<int>{-8, 8}));
}

// Without spawnFromStart the assistant waits until at most two enemies are alive; it never drops once the
// level is finished.
TEST_F(ReinforcementsFixture, WaitsForFewZombiesAndNeverDropsAfterTheLevelIsFinished) {
    EnterWith({{-8, 14}}, false);
    Run(6);
    EXPECT_EQ(director().spawner->spawnsInFlight(), 0);  // four alive
    EnemyOf(Zombie(0)).hit(1e6f, false, false, false);
    EnemyOf(Zombie(1)).hit(1e6f, false, false, false);
    Run(3.5);
    EXPECT_GE(director().spawner->spawnsInFlight(), 1);  // two alive: a drop 3 s later

    Run(3);
    director().levelFinished = true;
    const size_t registered = director().enemiesList->size() + director().spawner->spawnsInFlight();
    Run(10);
    EXPECT_EQ(director().enemiesList->size(), registered);
    EXPECT_EQ(director().spawner->spawnsInFlight(), 0);
}

// The pods, the reinforcements and the waves share one spawn routine: the dropped zombie rises through a
// portal, is registered on landing as a spawned, agro zombie.
TEST_F(ReinforcementsFixture, ReinforcementsGoThroughTheSpawnRoutine) {
    EnterWith({{-8, 14}}, true);
    ASSERT_TRUE(engine().RunUntil([&] { return director().spawner->spawnsInFlight() > 0; }, 8.0));
    EXPECT_EQ(DropColumns(), (std::set<int>{-8}));
    const size_t before = director().enemiesList->size();
    ASSERT_TRUE(engine().RunUntil([&] { return director().enemiesList->size() > before; }, 3.0));
    ZombieMeele* z = director().enemiesList->back()->zm.Get();
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(z->isSpawned);
    EXPECT_TRUE(z->isActive);
    EXPECT_TRUE(z->isAgroTriggered);
    EXPECT_EQ(z->gameObject().name, "runner");
}

// Lists the bosses index are checked where they are read: an empty drop list, a spawner's short payload.
TEST(BossContentTest, ShortListsAreRefusedWithTheFileAndField) {
    eng::Json level = TestLevel(eng::Json::array({Walker(0, 20)}));
    level["reinforcements"] = {{"spawnPoints", eng::Json::array()}, {"enemyToSpawn", "runner"}};
    try {
        LevelData::Parse(level, "levels/c1_30.json", EnemyKinds::Default());
        FAIL() << "an empty drop list was taken";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("levels/c1_30.json: reinforcements.spawnPoints"),
                  std::string::npos)
            << e.what();
    }

    eng::Json kinds = eng::Json::parse(R"({"kinds": {"brood": {
        "health": 100, "body": {"radius": 0.4, "height": 1.8},
        "zombie": {"damage": 1, "fireRate": 5, "fistFireDelay": 1, "attackRadius": 9, "moveSpeed": 2,
                   "knockingTime": 0.3, "stockDimishingLimit": 1, "agroRadius": 9, "randomMoveRadius": 2},
        "attacker": {"type": "ZombieSpawner", "projectile": "pod", "enemiesToSpawn": ["brood", "brood"]},
        "animator": "spawner"}},
      "projectiles": {"pod": {"type": "SpawnerBullet"}}})");
    try {
        EnemyKinds::Parse(kinds, "enemies.json");
        FAIL() << "a payload list of two was taken";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("enemies.json: kinds.brood.attacker.enemiesToSpawn"),
                  std::string::npos)
            << e.what();
    }
}

// A boss's health shows across the top of the screen, wherever the boss stands, until it dies.
TEST_F(LevelFixture, BossHealthShowsAtTheTopUntilTheBossDies) {
    Enter(TestLevel(eng::Json::array({Placed("bottle_boss", 0, 27), Walker(5, 20)})));
    auto* bar = scene().FindObjectOfType<BossHealthBar>(true);
    ASSERT_NE(bar, nullptr);
    Enemy& boss = EnemyOf(Zombie(0));
    EXPECT_EQ(bar->boss.Get(), &boss);
    EXPECT_EQ(bar->title->text, "Juk the Burner");
    EXPECT_TRUE(bar->bar->activeSelf());
    boss.hit(boss.maxHealth / 4, false, false, false);
    engine().Frame(1.0 / 60);
    EXPECT_NEAR(bar->slider->value(), 0.75f, 0.01f);
    boss.hit(boss.maxHealth, false, false, false);
    engine().Frame(1.0 / 60);
    EXPECT_FALSE(bar->bar->activeSelf());
}

TEST_F(LevelFixture, ALevelWithoutABossShowsNoBossBar) {
    Enter(TestLevel(eng::Json::array({Walker(0, 20)})));
    auto* bar = scene().FindObjectOfType<BossHealthBar>(true);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->bar->activeSelf());
}
