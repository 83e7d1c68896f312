// The hero: taking hits, the starter protection, targeting through walls, the weapons' rhythm, heal kits.
#include <set>

#include "BattleFixture.h"
#include "battle/KDmgSc.h"
#include "battle/PlayerBullet.h"
#include "enemies/MeleeAttacker.h"
#include "engine/anim/Animator.h"
#include "engine/visual/WorldLabel.h"

namespace {

// The helpers depend on order. Equip has to come before Started, because the hero takes its weapon
// profile from the equipped item as the level starts. Tests about targeting then call CanShot and
// run one frame before reading closestEnemy. The stats and config values they touch are static, so
// each test sets the ones it relies on.
class Hero : public BattleFixture {
protected:
    /// A started hero in `level` with no dodge, so hits are deterministic.
    PlayerControls& Started(const std::string& level, LevelLayout layout = {}) {
        // A caller that gives no enemies gets one at z = 20, farther than the longest weapon range
        // tested below (9), so it neither becomes a target nor disturbs the hit tests.
        if (layout.enemies.empty()) layout.enemies = {{0, 0, 20}};
        Load(level, std::move(layout));
        Run(0.05f);
        // Cleared after the start-up frames, so a value set while the hero starts cannot bring
        // random dodges back.
        hero().dodge = 0;
        return hero();
    }
    // Takes the last element of the search result as the newest number, since numbers from earlier
    // hits may still be in the scene. With no number, or one without a text mesh, it returns an
    // empty string, so a comparison fails instead of crashing.
    std::string LastNumber() {
        auto numbers = engine.scene().FindObjectsOfType<KDmgSc>();
        return numbers.empty() || !numbers.back()->textMesh ? std::string() : numbers.back()->textMesh->text;
    }
    // Puts the first database entry of the wanted weapon list into the inventory and then into the
    // gun slot. Any type other than the three named ones falls through to the automat list.
    void Equip(const std::string& weaponType) {
        auto& db = *ItemDatabase::Instance;
        const std::vector<InvItemRef>& list = weaponType == "shotgun"  ? db.shotgun
                                              : weaponType == "snipe"  ? db.snipe
                                              : weaponType == "pistol" ? db.pistol
                                                                       : db.automat;
        // A fatal assertion leaves only this helper; the calling test would carry on without a
        // weapon.
        ASSERT_FALSE(list.empty());
        auto item = std::make_shared<Item>();
        item->itemDbRef = list.front();
        item->itemLvl = 1;
        item->grade = "gray";
        PlayerStats::inventory.push_back(item);
        PlayerStats::Equip(item, "gun");
        // Equipping recomputes the stats from the (empty) rest of the gear; keep the fixture's hero.
        PlayerStats::health = 200;
        // WeaponProfilesScaleThePlayersDamage computes its expected damage from this same 48, so
        // the two must change together.
        PlayerStats::dps = 48;
    }
    std::vector<PlayerBullet*> Bullets() { return engine.scene().FindObjectsOfType<PlayerBullet>(); }
};

// The table fixes the damage rule by its results. Without armor a hit of 10 costs 12, and armor 20
// brings that down to 9. Area resistance counts for "aoe" only: with 30 of it a bullet still costs
// 9 while an area hit costs 6. A hit of 1 against armor 50 costs 0, so armor never turns a hit
// into healing.
TEST_F(Hero, HitsLoseArmorAndAreaResistance) {
    struct Case {
        float damage;
        const char* type;
        float armor, aoeResist;
        float taken;
    };
    const Case cases[] = {{10, "bullet", 20, 0, 9}, {10, "aoe", 20, 30, 6},  {10, "bullet", 20, 30, 9},
                          {10, "bullet", 0, 0, 12}, {1, "bullet", 50, 0, 0}, {100, "aoe", 0, 50, 60}};
    PlayerControls& h = Started("c1_11");
    for (const Case& c : cases) {
        // All cases share one hero, so health goes back to 200 each time; otherwise the difference
        // below would add up over the cases.
        h.health = 200;
        h.armor = c.armor;
        h.aoeResist = c.aoeResist;
        h.hit(c.damage, c.type);
        EXPECT_FLOAT_EQ(200 - h.health, c.taken) << c.damage << c.type << c.armor;
        EXPECT_EQ(LastNumber(), KDmgSc::NumberText(c.taken));
    }
}

// A hit during the shield is still processed and shows a "0", but health stays full. Once
// resurrectPlayerImmortalTime has passed, a hit of 10 costs the usual 12 again.
TEST_F(Hero, TheRevivalShieldTakesNothing) {
    PlayerControls& h = Started("c1_11");
    h.health = 0;
    h.Resurrect();
    EXPECT_FLOAT_EQ(h.health, h.maxHealth);
    h.hit(50, "bullet");
    EXPECT_FLOAT_EQ(h.health, h.maxHealth);
    EXPECT_EQ(LastNumber(), "0");
    Run(Config::resurrectPlayerImmortalTime + 0.1f);
    EXPECT_TRUE(h.hitAble);
    h.hit(10, "bullet");
    EXPECT_FLOAT_EQ(h.health, h.maxHealth - 12);
}

// With the limit at 2, the first two lethal hits leave health at 5 and show "Dodge". The third
// takes health to 0, not below, and marks the popup as active at once, while the screen report
// itself comes later. In c1_6 the very first lethal hit kills.
TEST_F(Hero, EarlyLevelsAbsorbLethalHitsAFewTimes) {
    Config::preventStarterDeathTimes = 2;
    PlayerControls& h = Started("c1_2");
    h.health = 5;
    h.hit(100, "bullet");
    EXPECT_EQ(LastNumber(), "Dodge");
    h.hit(100, "bullet");
    EXPECT_FLOAT_EQ(h.health, 5);
    EXPECT_FALSE(director().deadPopupActive);
    h.hit(100, "bullet");
    EXPECT_FLOAT_EQ(h.health, 0);
    EXPECT_TRUE(director().deadPopupActive);
    h.hit(100, "bullet");  // a second lethal hit schedules nothing more
    Run(1.6f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].screen, "ShowDeadPopup");
    EXPECT_FALSE(reports[0].won);

    // The old director is dropped before another level is loaded within the same test; the other
    // tests here that load repeatedly do the same.
    SceneDirector::Instance.Reset();
    PlayerControls& later = Started("c1_6");
    later.health = 5;
    later.hit(100, "bullet");
    EXPECT_FLOAT_EQ(later.health, 0);
}

// The hero stands at the origin. A wall is given by its centre and size: the one at z = 1.5 spans
// x from -1 to 1, so it cuts the line to enemy 0 at z = 3 but not the line to enemy 1 along the x
// axis. Walls without a tag and those tagged "Env" block sight, "Untagged" ones do not.
TEST_F(Hero, TheNearestVisibleEnemyIsTheTarget) {
    struct Case {
        const char* what;
        std::vector<WallLayout> walls;
        size_t target;
    };
    // Enemy 0 is nearest (3 ahead), enemy 1 farther (5 to the right), enemy 2 out of range.
    const Case cases[] = {
        {"open field", {}, 0},
        {"wall before the nearest", {{{0, 1, 1.5f}, {2, 3, 0.3f}}}, 1},
        {"prop before the nearest", {{{0, 1, 1.5f}, {2, 3, 0.3f}, "Env"}}, 1},
        {"crate that is not an obstacle", {{{0, 1, 1.5f}, {2, 3, 0.3f}, "Untagged"}}, 0},
        {"wall behind the nearest", {{{0, 1, 4.5f}, {2, 3, 0.3f}}}, 0},
    };
    for (const Case& c : cases) {
        SceneDirector::Instance.Reset();
        LevelLayout s;
        s.enemies = {{0, 0, 3}, {5, 0, 0}, {0, 0, 12}};
        s.walls = c.walls;
        PlayerControls& h = Started("c1_11", s);
        h.CanShot();
        Run(1.f / 60);
        // Checked first so that a missing target is reported with its case name before the pointer
        // comparison.
        ASSERT_TRUE(h.closestEnemy) << c.what;
        EXPECT_EQ(h.closestEnemy.Get(), &enemy(c.target)) << c.what;
    }
    // Every enemy hidden: no target at all.
    SceneDirector::Instance.Reset();
    LevelLayout s;
    s.enemies = {{0, 0, 3}};
    // Width 4 instead of 2; the only enemy is straight behind it, and no other is there to fall
    // back on.
    s.walls = {{{0, 1, 1.5f}, {4, 3, 0.3f}}};
    PlayerControls& h = Started("c1_11", s);
    h.CanShot();
    Run(1.f / 60);
    EXPECT_FALSE(h.closestEnemy);
}

TEST_F(Hero, AZombieCloseEnoughToBiteIsShotPastACrateCorner) {
    // The biter stands diagonally beside the hero; the corner of a crate lies on the line between their
    // centres. A farther zombie in the open must not win over it.
    LevelLayout s;
    // Enemy 0 is about 1.13 away, enemy 1 is 4 away with a clear line.
    s.enemies = {{0.8f, 0, 0.8f}, {-4, 0, 0}};
    // The crate covers x from 0.4 to 1.0 and z from -0.1 to 0.5, so the diagonal from the hero to
    // enemy 0 runs through it between (0.4, 0.4) and (0.5, 0.5).
    s.walls = {{{0.7f, 1, 0.2f}, {0.6f, 3, 0.6f}, "Env"}};
    s.zombies = true;
    // The attacker component is added to each zombie while the scene is set up; it is what makes
    // them biters for this test.
    s.extra = [](eng::Scene& scene) {
        for (ZombieMeele* z : scene.FindObjectsOfType<ZombieMeele>())
            z->gameObject().AddComponent<MeleeAttacker>();
    };
    PlayerControls& h = Started("c1_11", s);
    h.CanShot();
    Run(1.f / 60);
    ASSERT_TRUE(h.closestEnemy);
    EXPECT_EQ(h.closestEnemy.Get(), &enemy(0));
    // And the shots reach it rather than the crate.
    Run(1.5f);
    EXPECT_LT(enemy(0).health, enemy(0).maxHealth);

    // Out of biting reach the crate hides it again.
    enemy(0).transform().setPosition({1.6f, 0, 1.6f});
    Run(1.f / 60);
    ASSERT_TRUE(h.closestEnemy);
    EXPECT_EQ(h.closestEnemy.Get(), &enemy(1));
}

// Shots fired by hand within one frame share the same time, so the expected nextFire values are
// exact. Shots one and two of a burst of three set it 0.05 s ahead; the third sets it a whole
// fireRate ahead and returns the burst counter to 0.
TEST_F(Hero, TheRifleBurstsUntilItsTargetIsLost) {
    LevelLayout s;
    s.enemies = {{0, 0, 4}};
    PlayerControls& h = Started("c1_11", s);
    h.animator->setEnabled(false);  // the test fires by hand
    h.burstCountBullets = 3;
    h.CanShot();
    Run(1.f / 60);
    ASSERT_TRUE(h.closestEnemy);
    const float t0 = eng::Time::time();
    h.Shot();
    EXPECT_FLOAT_EQ(h.nextFire, t0 + 0.05f);
    EXPECT_EQ(h.currentBurstBullet, 1);
    h.Shot();
    EXPECT_FLOAT_EQ(h.nextFire, t0 + 0.05f);
    h.Shot();  // the last of the burst waits a full pause
    EXPECT_FLOAT_EQ(h.nextFire, t0 + h.fireRate);
    EXPECT_EQ(h.currentBurstBullet, 0);
    EXPECT_EQ(h.shotsCount, 3);

    // Losing the target mid-burst pauses it for fireRate from the last shot.
    h.Shot();
    const float last = h.lastFireTime;
    // At z = 30 the enemy is beyond the weapon's range, which makes the hero drop it during the
    // next frames.
    enemy(0).transform().setPosition({0, 0, 30});
    Run(0.1f);
    EXPECT_FALSE(h.closestEnemy);
    EXPECT_FLOAT_EQ(h.nextFire, last + h.fireRate);
}

// One Shot call releases all nine pellets, and each one rolls its own damage. With 100 base and 40
// random the roll lies from 60 up to, but not including, 140.
TEST_F(Hero, TheShotgunFiresNinePelletsWithTheirOwnDamage) {
    Equip("shotgun");
    LevelLayout s;
    s.enemies = {{0, 0, 6}};
    PlayerControls& h = Started("c1_11", s);
    EXPECT_EQ(h.GetShotType(), "shotgun");
    EXPECT_EQ(h.burstCountBullets, 9);
    EXPECT_FLOAT_EQ(h.fireRate, 1.1f);
    // With the animator running, further shots could be fired and the count of nine would no
    // longer hold.
    h.animator->setEnabled(false);
    h.bulletDamage = 100;
    h.bulletRandomDamage = 40;
    // A critical pellet could exceed the upper bound checked below.
    h.bulletCritChanse = 0;
    h.CanShot();
    Run(1.f / 60);
    ASSERT_TRUE(h.closestEnemy);
    h.Shot();
    auto pellets = Bullets();
    ASSERT_EQ(pellets.size(), 9u);
    std::set<float> damages;
    for (PlayerBullet* b : pellets) {
        EXPECT_TRUE(b->manyHits);
        EXPECT_GE(b->damage, 60);
        EXPECT_LT(b->damage, 140);
        damages.insert(b->damage);
    }
    // One roll shared by the volley would leave a single value in the set.
    EXPECT_GT(damages.size(), 1u);
}

// Damage is the player's dps times the factors of the weapon. From 48 that gives about 15 for the
// automat, 49.4 for the pistol, 66.9 for the snipe and 10.5 per shotgun pellet.
TEST_F(Hero, WeaponProfilesScaleThePlayersDamage) {
    struct Case {
        const char* type;
        float damage;
        float range;
        float penetration;
    };
    const float d = 48;
    const Case cases[] = {{"automat", d * 0.6875f * 0.454545f, 9, 25},
                          {"pistol", d * 0.6875f * 1.1515f * 1.3f, 8, 10},
                          {"snipe", d * 0.6875f * 1.8181f * 1.115f, 9, 80},
                          {"shotgun", d * 0.78125f * 0.26666f * 0.7f * 1.5f, 8.2f, 5}};
    for (const Case& c : cases) {
        // The gun slot is emptied and refilled before the level loads, because the started hero is
        // what gets compared.
        PlayerStats::UnEquipSlot("gun");
        Equip(c.type);
        SceneDirector::Instance.Reset();
        PlayerControls& h = Started("c1_11");
        EXPECT_FLOAT_EQ(h.bulletDamage, c.damage) << c.type;
        EXPECT_FLOAT_EQ(h.shootMaxDistance, c.range) << c.type;
        EXPECT_FLOAT_EQ(h.breakingThroughPercent, c.penetration) << c.type;
        EXPECT_FLOAT_EQ(h.bulletCritChanse, 10);
        EXPECT_FLOAT_EQ(h.dodge, 0);
    }
}

// A kit needs three things at once: health below the threshold, a kit in stock and a level that is
// not yet won. Each failing case breaks just one of the last two.
TEST_F(Hero, HealKitsAreUsedOnlyWhenTheyMayBe) {
    struct Case {
        const char* what;
        int kits;
        bool finished;
        bool used;
    };
    const Case cases[] = {{"a kit at low health", 1, false, true},
                          {"no kit left", 0, false, false},
                          {"level already won", 1, true, false}};
    for (const Case& c : cases) {
        SceneDirector::Instance.Reset();
        PlayerControls& h = Started("c1_11");
        PlayerStats::SetHealKitsCount(c.kits);
        // Set after loading, since the flag belongs to the director of the level just started.
        director().levelFinished = c.finished;
        h.CanShot();
        h.health = 50;  // below 40 % of 200
        Run(0.7f);
        EXPECT_EQ(PlayerStats::healKitsCount, c.used ? 0 : c.kits) << c.what;
        // 35 % of 200 is 70: 28 at once, then three ticks of 14 two seconds apart.
        EXPECT_FLOAT_EQ(h.health, c.used ? 78.f : 50.f) << c.what;
        if (!c.used) continue;
        EXPECT_EQ(h.healTickHealAmount, 14);
        // Three ticks two seconds apart need 6 s; the rest is margin. Health ends at 78 + 42 =
        // 120.
        Run(6.2f);
        EXPECT_FLOAT_EQ(h.health, 78.f + 3 * 14);
        EXPECT_EQ(h.currentHealTick, Config::healKitTicks);
    }
}

}  // namespace
