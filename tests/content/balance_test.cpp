// The enemy content against the hero it is made for: no kind met in a level kills, in one blow, a hero
// geared in green at that level's item range (a shot, a bite, a rocket's hit and blast, a grenade, a charge,
// a farmer's whole volley).
#include <cmath>
#include <set>

#include "../enemies/LevelFixture.h"
#include "app/GearFill.h"
#include "content/EnemyTemplates.h"
#include "data/Config.h"
#include "data/LevelStats.h"
#include "enemies/BossJuk.h"
#include "enemies/FarmerShot.h"
#include "enemies/GrenadeThrower.h"
#include "enemies/RocketBullet.h"
#include "enemies/Shooter.h"
#include "progression/PlayerStats.h"

namespace {

// The heaviest single blow of a kind before the level's scaling, and whether it is area damage.
struct Blow {
    float damage = 0;
    bool aoe = false;
};

Blow HeaviestBlow(eng::Scene& scene, const std::string& kind) {
    eng::GameObject& go = scene.Instantiate(EnemyTemplates::ForKind(kind), nullptr, {500, -50, 500});
    Blow b;
    auto* zm = go.GetComponent<ZombieMeele>();
    b.damage = zm->damage;
    if (auto* gun = go.GetComponent<Shooter>()) {
        // A rocket hurts as the bullet and again by its blast; a farmer's five pellets may all land.
        eng::GameObject& shot = scene.Instantiate(gun->playerBullet, nullptr, {500, -50, 500});
        if (shot.GetComponent<RocketBullet>()) b.damage *= 2;
        eng::Destroy(shot);
        if (dynamic_cast<FarmerShot*>(gun)) b.damage *= FarmerShot::kVolley;
    }
    if (auto* thrower = go.GetComponent<GrenadeThrower>()) {
        if (!go.GetComponent<BossJuk>()) {  // the boss's bottle hurts by the tick of its pool
            b.damage = std::max(b.damage, thrower->power > 0 ? thrower->power : zm->damage);
            b.aoe = true;
        }
    }
    eng::Destroy(go);
    return b;
}

}  // namespace

TEST_F(LevelFixture, NoKindKillsAGreenHeroOfItsLevelInOneBlow) {
    std::map<std::string, Blow> blows;
    for (const auto& [name, kind] : EnemyKinds::Default().all()) blows[name] = HeaviestBlow(scene(), name);
    engine().Frame(1.0 / 60);
    for (const std::string& level : AllLevelNames()) {
        LevelData l = LevelData::Load(level, EnemyKinds::Default());
        std::set<std::string> met;
        for (const LevelEnemy& e : l.enemies) {
            met.insert(e.kind);
            for (const EnemyAttacker& a : EnemyKinds::Default().Find(e.kind)->attackers)
                for (const std::string& k : a.enemiesToSpawn) met.insert(k);
        }
        if (l.waves) met.insert(l.waves->enemiesToSpawn.begin(), l.waves->enemiesToSpawn.end());
        if (l.reinforcements) met.insert(l.reinforcements->enemyToSpawn);
        // The weakest green hero among a few draws of the level's items.
        float health = 1e9f, armor = 0, aoeResist = 0;
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            eng::Random::Seed(seed);
            FillSlotsWithGear("green", level);
            if (static_cast<float>(PlayerStats::health) < health) {
                health = static_cast<float>(PlayerStats::health);
                armor = PlayerStats::armor;
                aoeResist = PlayerStats::aoeResist;
            }
        }
        const Level* row = LevelStats::GetLevelByName(level.substr(0, level.find('_')), level);
        ASSERT_NE(row, nullptr);
        for (const std::string& kind : met) {
            const Blow& b = blows[kind];
            const float scaled = std::ceil(b.damage * row->dmgCoeff * Config::configDmgCoeff) * 1.2f;
            const float taken = scaled * (1 - armor / 100 - (b.aoe ? aoeResist / 100 : 0));
            EXPECT_LT(taken, health) << level << ": " << kind << " deals " << taken << " to a hero of "
                                     << health;
        }
    }
}
