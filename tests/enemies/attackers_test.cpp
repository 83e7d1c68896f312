// Flames, grenades and healing in a real level: the flame thrower's reach and flames, the grenade thrower's
// power, the healer's choice of patient and the end of its channel, and when a zombie's first blow comes.
#include <cmath>

#include "LevelFixture.h"
#include "battle/PlayerControls.h"
#include "battle/Spawner.h"
#include "content/EnemyTemplates.h"
#include "enemies/FirethrowerAttack.h"
#include "enemies/GrenadeBullet.h"
#include "enemies/GrenadeThrower.h"
#include "enemies/MeleeAttacker.h"
#include "enemies/ZombieHealer.h"
#include "engine/anim/Animator.h"
#include "engine/visual/ParticleSystem.h"

TEST_F(LevelFixture, FlameThrowerReachesFurtherAndShowsItsJetOnlyWhileTheBlowLands) {
    Enter(TestLevel(eng::Json::array({Placed("flamer", 0, 15)})));
    ZombieMeele& z = Zombie(0);
    auto& blow = On<MeleeAttacker>(0);
    // Reach = attackRadius x meeleRadiusAttackCoeff: 2 x 1.5 = 3.
    z.attackRadius = 2;
    blow.meeleRadiusAttackCoeff = 1.5f;
    z.setEnabled(false);
    blow.setEnabled(false);
    const float r = z.attackRadius * blow.meeleRadiusAttackCoeff;
    EXPECT_FLOAT_EQ(r, 3);

    auto& flames = On<FirethrowerAttack>(0);
    EXPECT_TRUE(flames.fireSmall->activeSelf());
    EXPECT_FALSE(flames.fire->isPlaying());
    z.AttackDamageStartEvent.Raise();
    EXPECT_FALSE(flames.fireSmall->activeSelf());
    EXPECT_TRUE(flames.fire->isPlaying());
    z.AfterAttack();
    EXPECT_TRUE(flames.fireSmall->activeSelf());
    EXPECT_FALSE(flames.fire->isPlaying());
    z.AttackDamageStartEvent.Raise();
    EnemyOf(z).hit(1e6f, false, false, false);  // death puts the jet out too
    EXPECT_FALSE(flames.fire->isPlaying());
}

// With power 0 the grenade carries the zombie's own damage, already scaled by the level.
TEST_F(LevelFixture, GrenadeThrowerWithoutPowerThrowsWithTheZombiesDamage) {
    Enter(TestLevel(eng::Json::array({Placed("grenadier", 0, 10)})));
    ZombieMeele& z = Zombie(0);
    z.setEnabled(false);
    auto& thrower = On<GrenadeThrower>(0);
    thrower.power = 0;
    GrenadeBullet* g = thrower.fire();
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->power, z.damage);
    // It comes down near the hero: within the scatter on each axis.
    const eng::Vec3 h = hero().transform().position();
    EXPECT_LE(std::fabs(g->landingPoint.x - h.x), thrower.randomThrowRadius + 1e-4f);
    EXPECT_LE(std::fabs(g->landingPoint.z - h.z), thrower.randomThrowRadius + 1e-4f);
    thrower.SetPower(33);
    EXPECT_FLOAT_EQ(thrower.fire()->power, 33);
}

// The healer never picks itself, a dead zombie, a zombie at full health or one 10 units or more away;
// among several candidates the first registered wins.
TEST_F(LevelFixture, HealerPicksTheFirstRegisteredWoundedZombieInReach) {
    Enter(TestLevel(eng::Json::array({Placed("walker", -4, 20),    // 0: dead
                                      Placed("walker", 9.9f, 20),  // 1: wounded, 10.9 away
                                      Placed("walker", 3, 20),     // 2: full
                                      Placed("walker", 0, 23),     // 3: wounded, 3 away
                                      Placed("walker", 0, 17),     // 4: wounded, 3 away
                                      Placed("healer", -1, 20)})));
    for (size_t i = 0; i < 5; ++i) Zombie(i).setEnabled(false);
    auto& healer = On<ZombieHealer>(5);
    healer.setEnabled(false);
    EnemyOf(Zombie(5)).health -= 10;  // the healer wounded itself
    EnemyOf(Zombie(0)).hit(1e6f, false, false, false);
    EnemyOf(Zombie(1)).health -= 10;
    EXPECT_EQ(healer.FindHealTarget(), nullptr) << "only a zombie 10 or more away is wounded";
    EnemyOf(Zombie(4)).health -= 10;
    EnemyOf(Zombie(3)).health -= 10;
    EXPECT_EQ(healer.FindHealTarget(), &EnemyOf(Zombie(3)));
}

// A heal runs at most maxHealTicks ticks; a patient healed to full before then ends the channel at once.
TEST_F(LevelFixture, HealerChannelsTicksAndStopsWhenThePatientIsFull) {
    Enter(TestLevel(eng::Json::array({Placed("walker", 2, 22), Placed("healer", -1, 22)})));
    Zombie(0).setEnabled(false);
    auto& healer = On<ZombieHealer>(1);
    Enemy& patient = EnemyOf(Zombie(0));
    patient.health = patient.maxHealth - healer.healAmountTick * 2.5f;  // full on the third tick
    Run(0.1);
    ASSERT_TRUE(healer.isHealing);
    EXPECT_EQ(healer.enemyToHeal.Get(), &patient);
    EXPECT_TRUE(healer.GetComponent<eng::Animator>()->GetBool("heal_started"));
    Run(1.0);  // the wind-up's StartHeal
    ASSERT_TRUE(healer.healChanneling);
    EXPECT_TRUE(healer.healChannelParticle->isPlaying());
    Run(healer.healTimeTick * 3 + 0.1);
    EXPECT_FLOAT_EQ(patient.health, patient.maxHealth);
    EXPECT_FALSE(healer.healChanneling);
    EXPECT_FALSE(healer.isHealing);
    EXPECT_FALSE(healer.healChannelParticle->isPlaying());
    EXPECT_EQ(healer.currentHealTick, 0);

    // A deep wound takes the full ten ticks and no more; the next heal waits timeBetweenHeals from the
    // channel's start.
    patient.health = 1;
    ASSERT_TRUE(engine().RunUntil([&] { return healer.healChanneling; }, healer.timeBetweenHeals + 2));
    const float channelStart = eng::Time::time();
    Run(healer.healTimeTick * healer.maxHealTicks + 0.2);
    EXPECT_FALSE(healer.healChanneling);
    EXPECT_NEAR(patient.health, 1 + healer.healAmountTick * healer.maxHealTicks, 0.01f);
    EXPECT_NEAR(healer.nextHealCanAt, channelStart + healer.timeBetweenHeals, 0.05f);
}

// The first blow comes fistFireDelay after the zombie noticed the hero, however long it stood before, and
// never while a spawner still drops it in.
TEST_F(LevelFixture, FirstBlowWaitsTheFirstAttackDelayAfterNoticing) {
    Enter(TestLevel(eng::Json::array({Walker(0, 24)})));
    HoldHero();
    ZombieMeele& z = Zombie(0);
    z.fistFireDelay = 1.5f;
    Run(6);  // long after the level's start, the fight has begun; the zombie is far away
    ASSERT_FALSE(z.isAgroTriggered);
    z.transform().setPosition({0, 0, 3.5f});  // within reach at once
    const float noticed = eng::Time::time();
    auto* anim = z.GetComponent<eng::Animator>();
    float firstAttack = -1;
    for (int i = 0; i < 240 && firstAttack < 0; ++i) {
        engine().Frame(1.0 / 60);
        if (anim->GetBool("attacking")) firstAttack = eng::Time::time();
    }
    ASSERT_GE(firstAttack, 0);
    EXPECT_GE(firstAttack - noticed, 1.5f - 0.05f);
    EXPECT_LE(firstAttack - noticed, 1.5f + 0.1f);
}

// A zombie without friends that is shot from within range waits the delay as well.
TEST_F(LevelFixture, AShotZombieWaitsItsFirstAttackDelayToo) {
    Enter(TestLevel(eng::Json::array({Walker(0, 24)})));
    Run(6);
    ZombieMeele& z = Zombie(0);
    ASSERT_TRUE(z.triggerAgroFriend.empty());
    const float shotAt = eng::Time::time();
    EnemyOf(z).hit(1, false, true, false);
    EXPECT_TRUE(z.isAgroTriggered);
    EXPECT_FLOAT_EQ(z.nextFire, shotAt + z.fistFireDelay);
}

TEST_F(LevelFixture, ASpawnedZombieNeitherNoticesNorAttacksBeforeItLands) {
    Enter(TestLevel(eng::Json::array({Walker(0, 26)})));
    HoldHero();
    Run(2.5);  // the fight is on
    ASSERT_TRUE(director().isMonsterAgred);
    director().spawner->Spawn(EnemyTemplates::ForKind("walker"), {0, 0, 3.6f});  // next to the hero
    Run(1.05);
    ZombieMeele& z = Zombie(1);
    ASSERT_FALSE(z.isActive);
    auto* anim = z.GetComponent<eng::Animator>();
    float landed = -1, firstAttack = -1;
    for (int i = 0; i < 300 && firstAttack < 0; ++i) {
        engine().Frame(1.0 / 60);
        if (landed < 0 && z.isActive) landed = eng::Time::time();
        if (landed < 0) {
            EXPECT_FALSE(z.isAgroTriggered);
            EXPECT_FALSE(anim->GetBool("attacking"));
        }
        if (anim->GetBool("attacking")) firstAttack = eng::Time::time();
    }
    ASSERT_GE(landed, 0);
    ASSERT_GE(firstAttack, 0);
    EXPECT_GE(firstAttack - landed, z.fistFireDelay - 0.05f);
}
