/*
 * Reads the enemy content document into checked kinds, projectiles and pools, and turns optional
 * tuning fields into setters that are applied later to live components. Parsing runs from pools
 * over projectiles to kinds, and each entry's parser takes the fields it knows and then rejects
 * what is left over. A kind is checked against its own animator as soon as it is read, while names
 * that point from one entry to another wait until everything is loaded. Errors are thrown, so a
 * caller gets a complete set or none at all. The shared default set is loaded on first use.
 */
#include "content/EnemyKinds.h"

#include <algorithm>
#include <type_traits>

#include "content/JsonFields.h"
#include "enemies/AcidBullet.h"
#include "enemies/AimedShooter.h"
#include "enemies/BossJuk.h"
#include "enemies/FatBossZM.h"
#include "enemies/GrenadeBullet.h"
#include "enemies/GrenadeThrower.h"
#include "enemies/MeleeAttacker.h"
#include "enemies/MoltovaBullet.h"
#include "enemies/RocketBullet.h"
#include "enemies/Shooter.h"
#include "enemies/SniperShot.h"
#include "enemies/TntBullet.h"
#include "enemies/ZombieHealer.h"
#include "enemies/ZombieMeele.h"
#include "enemies/ZombieSpawner.h"
#include "engine/base/Paths.h"
#include "engine/nav/NavMesh.h"

namespace {

// ---- tables of tunable fields: the name in the file, the field it sets, and whether 0 is allowed ----

template <class C, class T>
struct TunableField {
    const char* name;
    // A pointer to member and not a reference, because no component exists yet while the file is
    // being read; the field is found on the instance later.
    T C::*member;
    bool allowZero = false;
};

// Picks the reader by the field's C++ type. Only the float branch looks at allowZero; an int
// passes from 0 upwards, so -1 fails and 0 is taken.
template <class T>
T ValueOf(const JsonFields& f, const char* name, bool allowZero) {
    if constexpr (std::is_same_v<T, bool>) {
        // Read asks for a value only when the field is present, so the false fallback does not
        // come into play there.
        return f.Bool(name, false);
    } else if constexpr (std::is_same_v<T, int>) {
        const int v = f.Int(name);
        if (v < 0) f.Fail(name, "must not be negative");
        return v;
    } else {
        return f.Positive(name, allowZero);
    }
}

// The fields the file gives (the others keep the component's defaults), each as a setter for later.
template <class C, class T>
void Read(const JsonFields& f, std::initializer_list<TunableField<C, T>> fields, Tuning& t) {
    for (const TunableField<C, T>& s : fields) {
        if (!f.Has(s.name)) continue;
        // Read and checked now, while the field's name is at hand for the error; only the store
        // into the component is put off.
        const T v = ValueOf<T>(f, s.name, s.allowZero);
        // Member pointer and value are captured by copy, since the field table is a temporary that
        // may be gone when the setter runs. The cast makes the setter pass over a component that
        // is not a C, and a class derived from C is served too.
        t.sets.push_back([m = s.member, v](eng::Component& c) {
            if (auto* x = dynamic_cast<C*>(&c)) x->*m = v;
        });
    }
}

// ---- the zombie brain ----

struct NumberField {
    const char* name;
    float ZombieMeele::*member;
    bool allowZero;
};
// A row added here makes that number mandatory for each kind, so content without it stops loading.
// fireRate, attackRadius and moveSpeed must be above zero; the other numbers may be 0.
const NumberField kNumbers[] = {
    {"damage", &ZombieMeele::damage, true},
    {"fireRate", &ZombieMeele::fireRate, false},
    {"fistFireDelay", &ZombieMeele::fistFireDelay, true},
    {"attackRadius", &ZombieMeele::attackRadius, false},
    {"moveSpeed", &ZombieMeele::moveSpeed, false},
    {"knockingTime", &ZombieMeele::knockingTime, true},
    {"stockDimishingLimit", &ZombieMeele::stockDimishingLimit, true},
    {"agroRadius", &ZombieMeele::agroRadius, true},
    {"randomMoveRadius", &ZombieMeele::randomMoveRadius, true},
};
struct FlagField {
    const char* name;
    bool ZombieMeele::*member;
};
// A row added here needs no change to existing content, because a missing flag takes the value of
// a freshly built ZombieMeele.
const FlagField kFlags[] = {
    {"isMeele", &ZombieMeele::isMeele},
    {"moveRandomly", &ZombieMeele::moveRandomly},
    {"randomStinky", &ZombieMeele::randomStinky},
    {"isStinky", &ZombieMeele::isStinky},
    {"hasFourAnimations", &ZombieMeele::hasFourAnimations},
};

// Every number is required (a kind states its whole rhythm); flags default to the brain's own defaults.
ZombieTuning ParseZombie(const JsonFields& z) {
    // Keeps pairs of member and value where Read keeps closed setters, because Tuned has to read
    // the numbers back for the animator checks.
    ZombieTuning t;
    // Built only to be asked for its flags, so the defaults are stated in one place, the component
    // itself.
    const ZombieMeele defaults;
    for (const NumberField& f : kNumbers) t.numbers.emplace_back(f.member, z.Positive(f.name, f.allowZero));
    for (const FlagField& f : kFlags) t.flags.emplace_back(f.member, z.Bool(f.name, defaults.*f.member));
    // Comes after the last read: it is given no list of names, so a field counts as known by
    // having been asked for.
    z.RejectUnknown();
    return t;
}

// Gives the value the brain will have once tuned: the parsed one if the member is listed, else
// that of a fresh ZombieMeele. A member without a row in kNumbers therefore yields its default and
// no error.
float Tuned(const ZombieTuning& t, float ZombieMeele::*member) {
    for (auto& [m, v] : t.numbers)
        if (m == member) return v;
    return ZombieMeele().*member;
}

// The same lookup over the flags. The member pointer's type selects the overload, so
// hasFourAnimations comes here and fireRate goes to the one above.
bool Tuned(const ZombieTuning& t, bool ZombieMeele::*member) {
    for (auto& [m, v] : t.flags)
        if (m == member) return v;
    return ZombieMeele().*member;
}

// The error text in ParseBrain spells these names out by hand, so a new brain has to be added in
// both places.
const char* const kBrains[] = {"ZombieMeele", "ZombieHealer", "FatBossZM", "BossJuk"};

// Each branch asks only for its own brain's fields, so a hookCd given to a BossJuk stays unread
// and is rejected at the end. A ZombieMeele takes nothing here but its type, as its numbers come
// from the kind's "zombie" object.
void ParseBrain(const JsonFields& b, EnemyKind& kind) {
    kind.brain = b.String("type");
    Tuning& t = kind.brainTuning;
    if (kind.brain == "ZombieHealer") {
        Read<ZombieHealer, float>(b,
                                  {{"healDistance", &ZombieHealer::healDistance},
                                   {"healAmountTick", &ZombieHealer::healAmountTick},
                                   {"healTimeTick", &ZombieHealer::healTimeTick},
                                   {"timeBetweenHeals", &ZombieHealer::timeBetweenHeals, true}},
                                  t);
        // A second call because one Read handles one field type; both append to the same tuning.
        Read<ZombieHealer, int>(b, {{"maxHealTicks", &ZombieHealer::maxHealTicks}}, t);
    } else if (kind.brain == "FatBossZM") {
        Read<FatBossZM, float>(b,
                               {{"hookCd", &FatBossZM::hookCd},
                                {"hookSpeed", &FatBossZM::hookSpeed},
                                {"hookMaxDistance", &FatBossZM::hookMaxDistance}},
                               t);
    } else if (kind.brain == "BossJuk") {
        Read<BossJuk, float>(b,
                             {{"distanceShotAttackRate", &BossJuk::distanceShotAttackRate},
                              {"molotvaDamage", &BossJuk::molotvaDamage, true}},
                             t);
    } else if (std::find(std::begin(kBrains), std::end(kBrains), kind.brain) == std::end(kBrains)) {
        b.Fail("type",
               "unknown brain '" + kind.brain + "' (known: ZombieMeele, ZombieHealer, FatBossZM, BossJuk)");
    }
    b.RejectUnknown();
}

// ---- attackers ----

const char* const kAttackers[] = {"MeleeAttacker", "FirethrowerAttack", "Shooter",      "SniperShot",
                                  "DoctorShooter", "RocketShooter",     "FarmerShot",   "SheriffShot",
                                  "AutomatorShot", "GrenadeThrower",    "ZombieSpawner"};

// The types whose tuning includes the Shooter fields. SheriffShot and AutomatorShot fire bullets
// too but take none of these fields, hence the wider test in FiresBullets.
bool IsShooter(const std::string& t) {
    return t == "Shooter" || t == "SniperShot" || t == "DoctorShooter" || t == "RocketShooter" ||
           t == "FarmerShot";
}
// The types that aim before they shoot: they must state a scopeTime, and their animator needs
// StartScope where other bullet shooters need fire. Each of them is also a shooter by the test
// above.
bool IsAimed(const std::string& t) {
    return t == "SniperShot" || t == "DoctorShooter" || t == "RocketShooter";
}
// Decides both that a projectile must be named and, in CheckReferences, that it must not be a
// thrown one.
bool FiresBullets(const std::string& t) {
    return IsShooter(t) || t == "SheriffShot" || t == "AutomatorShot";
}

// Reads one attacker in layers: fields shared by several types, then the type's own, then
// projectile and fire point. The tests are not exclusive, so a RocketShooter passes through the
// shooter block and the aiming block, while a FirethrowerAttack takes only its type and a fire
// point.
EnemyAttacker ParseAttacker(const JsonFields& a) {
    EnemyAttacker out;
    out.type = a.String("type");
    if (std::find(std::begin(kAttackers), std::end(kAttackers), out.type) == std::end(kAttackers)) {
        std::string known;
        for (const char* k : kAttackers) known += (known.empty() ? "" : ", ") + std::string(k);
        a.Fail("type", "unknown attacker '" + out.type + "' (known: " + known + ")");
    }
    Tuning& t = out.tuning;
    if (out.type == "MeleeAttacker")
        Read<MeleeAttacker, float>(a, {{"meeleRadiusAttackCoeff", &MeleeAttacker::meeleRadiusAttackCoeff}},
                                   t);
    if (IsShooter(out.type)) {
        Read<Shooter, float>(a,
                             {{"bulletSpeed", &Shooter::bulletSpeed},
                              {"randomBulletsAngle", &Shooter::randomBulletsAngle, true},
                              {"minRandomRangeCoeff", &Shooter::minRandomRangeCoeff},
                              {"maxRandomRangeCoeff", &Shooter::maxRandomRangeCoeff},
                              {"followTargetSpeed", &Shooter::followTargetSpeed, true}},
                             t);
        Read<Shooter, bool>(a,
                            {{"maxDistanceIsRangeToTarget", &Shooter::maxDistanceIsRangeToTarget},
                             {"followTarget", &Shooter::followTarget}},
                            t);
    }
    if (out.type == "SniperShot") {
        Read<SniperShot, float>(a,
                                {{"scopeTime", &SniperShot::scopeTime},
                                 {"shotAnimationDelay", &SniperShot::shotAnimationDelay, true}},
                                t);
        // Asked for again without a test for presence, which makes scopeTime mandatory.
        // CheckAnimator needs it as a plain number, and the setters above hide theirs inside
        // closures.
        out.scopeTime = a.Positive("scopeTime");
    }
    if (out.type == "DoctorShooter" || out.type == "RocketShooter") {
        Read<AimedShooter, float>(a,
                                  {{"scopeTime", &AimedShooter::scopeTime},
                                   {"shotAnimationDelay", &AimedShooter::shotAnimationDelay, true}},
                                  t);
        // Mandatory and kept as a number for the same timing check as the sniper's.
        out.scopeTime = a.Positive("scopeTime");
    }
    if (out.type == "GrenadeThrower")
        Read<GrenadeThrower, float>(a,
                                    {{"throwFlyTime", &GrenadeThrower::throwFlyTime},
                                     {"randomThrowRadius", &GrenadeThrower::randomThrowRadius, true},
                                     {"distanceTimeDelimer", &GrenadeThrower::distanceTimeDelimer},
                                     {"power", &GrenadeThrower::power, true}},
                                    t);
    if (out.type == "ZombieSpawner") {
        Read<ZombieSpawner, float>(a,
                                   {{"shielderSpawnChance", &ZombieSpawner::shielderSpawnChance, true},
                                    {"distanceTimeDelimer", &ZombieSpawner::distanceTimeDelimer}},
                                   t);
        // Both limits are read with the component's defaults filled in, so a file that gives only
        // one has it compared with the default of the other. The Read below then makes setters
        // just for those present.
        const int lo = a.Int("minEnemiesPerWave", ZombieSpawner().minEnemiesPerWave);
        const int hi = a.Int("maxEnemiesPerWave", ZombieSpawner().maxEnemiesPerWave);
        if (lo < 1) a.Fail("minEnemiesPerWave", "must be at least 1");
        // Equal limits are fine: 3 and 3 pass, 4 and 3 fail. As the minimum is at least 1 by now,
        // the maximum is as well.
        if (hi < lo) a.Fail("maxEnemiesPerWave", "must not be below minEnemiesPerWave");
        Read<ZombieSpawner, int>(a,
                                 {{"minEnemiesPerWave", &ZombieSpawner::minEnemiesPerWave},
                                  {"maxEnemiesPerWave", &ZombieSpawner::maxEnemiesPerWave}},
                                 t);
        out.enemiesToSpawn = a.Strings("enemiesToSpawn");
        // The names are only counted here. Whether each one is a kind is settled in
        // CheckReferences, because it may stand further down the file.
        if (out.enemiesToSpawn.size() < 3)
            a.Fail("enemiesToSpawn",
                   "needs at least three kinds (entry 0 is thrown, entry 2 as the shield zombie)");
    }
    // MeleeAttacker and FirethrowerAttack are the two types left out; a projectile given to them
    // stays unread and is rejected as unknown.
    const bool needsProjectile =
        FiresBullets(out.type) || out.type == "GrenadeThrower" || out.type == "ZombieSpawner";
    if (needsProjectile) out.projectile = a.String("projectile");
    if (a.Has("firePoint")) {
        const eng::Json& p = a.Raw("firePoint");
        // Each element is tested before the conversion, so a string or null among them is reported
        // under the field's name and does not reach get.
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
            a.Fail("firePoint", "expected [x, y, z] in the zombie's own frame");
        out.firePoint = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    }
    a.RejectUnknown();
    return out;
}

// ---- projectiles and pools ----

const char* const kProjectiles[] = {"PlayerBullet",  "AcidBullet", "RocketBullet", "GrenadeBullet",
                                    "MoltovaBullet", "TntBullet",  "SpawnerBullet"};

// defaultKey steps in when the look names no key, so a look can change just the scale and still go
// by its owner's name.
EnemyLook ParseLook(const JsonFields& look, const std::string& defaultKey) {
    EnemyLook l;
    l.key = look.String("key", defaultKey);
    if (look.Has("color")) {
        std::string hex = look.String("color");
        // Demands '#' and six hex digits; the search starts at index 1 to step over the '#'.
        // "#7a9a4a" passes, "#fff" fails on its length and "#12345g" on the g.
        if (hex.size() != 7 || hex[0] != '#' ||
            hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            look.Fail("color", "expected a colour like \"#7a9a4a\"");
        l.color = eng::Color::FromHex(hex.c_str());
    }
    l.scale = look.Positive("scale", 1.f);
    l.held = look.String("held", "");
    look.RejectUnknown();
    return l;
}

// The optional "look" of a kind, projectile or pool; without one the look is named after it.
EnemyLook LookOf(const JsonFields& parent, const std::string& name) {
    if (!parent.Has("look")) {
        EnemyLook l;
        l.key = name;
        return l;
    }
    return ParseLook(parent.Object("look"), name);
}

// Splits on Thrown: a shot has a speed and a lifetime, a thrown thing a blast radius, except the
// SpawnerBullet, which has neither. A speed written on a grenade is thus never asked for and gets
// rejected.
EnemyProjectile ParseProjectile(const JsonFields& p, const std::string& name) {
    EnemyProjectile out;
    out.name = name;
    // Must be set before the first call of Thrown, which decides by this string.
    out.type = p.String("type");
    if (std::find(std::begin(kProjectiles), std::end(kProjectiles), out.type) == std::end(kProjectiles))
        p.Fail(
            "type",
            "unknown projectile '" + out.type +
                "' (known: PlayerBullet, AcidBullet, RocketBullet, GrenadeBullet, MoltovaBullet, TntBullet, "
                "SpawnerBullet)");
    // Two radii meet here: the file's "collider" becomes radius, while the file's "radius" is the
    // blast and goes to blastRadius.
    out.radius = p.Positive("collider", 0.15f);
    Tuning& t = out.tuning;
    if (!out.Thrown()) {
        out.speed = p.Positive("speed", 12.f);
        out.lifetime = p.Positive("lifetime", 6.f);
    }
    if (out.type == "AcidBullet")
        Read<AcidBullet, float>(p,
                                {{"zoneKoeffRadius", &AcidBullet::zoneKoeffRadius},
                                 {"zoneDuration", &AcidBullet::zoneDuration},
                                 {"tickTime", &AcidBullet::tickTime}},
                                t);
    if (out.type == "RocketBullet")
        Read<RocketBullet, float>(p, {{"explosionRadius", &RocketBullet::explosionRadius}}, t);
    if (out.Thrown() && out.type != "SpawnerBullet") {
        // Mandatory, and kept twice: as a plain number here and, through the Read below, as a
        // setter for the live grenade.
        out.blastRadius = p.Positive("radius");
        Read<GrenadeBullet, float>(p, {{"radius", &GrenadeBullet::radius}}, t);
    }
    if (out.type == "MoltovaBullet")
        Read<MoltovaBullet, float>(
            p, {{"zoneDuration", &MoltovaBullet::zoneDuration}, {"tickTime", &MoltovaBullet::tickTime}}, t);
    if (out.type == "TntBullet")
        Read<TntBullet, float>(p, {{"detonationTime", &TntBullet::detonationTime}}, t);
    // For these two types the pool is mandatory. Only its name is taken now; CheckReferences finds
    // out whether such a pool exists.
    if (out.type == "AcidBullet" || out.type == "MoltovaBullet") out.pool = p.String("pool");
    out.sound = p.String("sound", "");
    out.look = LookOf(p, name);
    p.RejectUnknown();
    return out;
}

EnemyPool ParsePool(const JsonFields& p, const std::string& name) {
    EnemyPool out;
    out.name = name;
    out.increasingSize = p.Positive("increasingSize", 1.f);
    // Positive alone would let 0.5 through, a pool that shrinks.
    if (out.increasingSize < 1) p.Fail("increasingSize", "must be at least 1 (1: the pool does not grow)");
    out.increasingTime = p.Positive("increasingTime", 2.f);
    out.defaultTemplateRadius = p.Positive("defaultTemplateRadius", 1.2f);
    out.look = LookOf(p, name);
    p.RejectUnknown();
    return out;
}

// ---- the animator: the events and parameters the brain and the attackers act on ----

bool CallsEvent(const eng::AnimatorController& c, const std::string& function) {
    // One call in one state is enough; whether that state can be reached is not examined.
    for (const auto& s : c.states)
        for (const auto& e : s.clip.events)
            if (e.function == function) return true;
    return false;
}

// The time of the first event of `function` in a state, over the state's speed; negative when none.
float EventTime(const eng::AnimatorState& s, const std::string& function) {
    // Clip time divided by playing speed gives real time: an event at 0.6 s in a state of speed 2
    // comes after 0.3 s.
    for (const auto& e : s.clip.events)
        if (e.function == function) return e.time / s.speed;
    // As fireRate is above zero, this negative value lets a state without the event pass the
    // timing test in CheckAnimator.
    return -1;
}

// Holds the animator against what the brain and the attackers wait for, so a missing event or
// parameter is reported at loading and does not surface as an attack that never strikes or never
// ends.
void CheckAnimator(const JsonFields& k, const EnemyKind& kind) {
    const eng::AnimatorController& c = *kind.animator;
    auto needParameter = [&](const char* p, const std::string& why) {
        if (c.FindParameter(p) < 0)
            k.Fail("animator", std::string("needs the parameter '") + p + "' (" + why + ")");
    };
    auto needEvent = [&](const char* fn, const std::string& why) {
        if (!CallsEvent(c, fn)) k.Fail("animator", std::string("no clip calls ") + fn + " (" + why + ")");
    };
    for (const char* p : {"moving", "attacking", "damage", "waiting_next_attack", "death"})
        if (c.FindParameter(p) < 0) k.Fail("animator", std::string("needs the bool parameter '") + p + "'");
    // Asked through Tuned, so the flag counts whether the file sets it or the brain's default
    // does.
    if (Tuned(kind.zombie, &ZombieMeele::hasFourAnimations))
        for (const char* p : {"death_b", "death_c", "death_d"})
            if (c.FindParameter(p) < 0)
                k.Fail("animator", std::string("hasFourAnimations needs the bool parameter '") + p + "'");
    // The time from one attack to the next, which the ends of the attack clips are measured
    // against.
    const float fireRate = Tuned(kind.zombie, &ZombieMeele::fireRate);
    for (const auto& s : c.states) {
        const float after = EventTime(s, "AfterAttack");
        // Equality fails too: with a fireRate of 1.5, AfterAttack at 1.5 s is refused and at 1.4 s
        // accepted.
        if (after >= fireRate)
            k.Fail("animator", "state '" + s.name + "' calls AfterAttack after zombie.fireRate (" +
                                   eng::FloatToString(fireRate) + " s): every other attack would be lost");
    }
    // Needed besides the loop above, which judges only when the event comes and lets a controller
    // pass that never calls it.
    needEvent("AfterAttack", "the end of the attack");
    for (const EnemyAttacker& a : kind.attackers) {
        if (a.type == "MeleeAttacker") needEvent("attackDamage", "the bite");
        // For a BossJuk the throw is tied to DistanceShot, demanded further down, so its
        // GrenadeThrower does not need fire.
        if (a.type == "GrenadeThrower" && kind.brain != "BossJuk") needEvent("fire", "the throw");
        if (a.type == "ZombieSpawner") needEvent("fire", "the volley");
        if (FiresBullets(a.type) && !IsAimed(a.type)) needEvent("fire", "the shot");
        if (IsAimed(a.type)) {
            needEvent("StartScope", "the aim");
            needParameter("attack_after_scope", "the shot after the aim");
            // The aim and the clip after it must end before the brain starts the next attack, or that
            // attack cuts the clip short of its AfterAttack.
            for (const auto& t : c.transitions)
                for (const auto& cond : t.conditions)
                    if (cond.parameter == "attack_after_scope") {
                        // Aim and clip run one after the other, so their times add up: a scopeTime
                        // of 1 and AfterAttack at 0.5 s make 1.5, which needs a fireRate above
                        // 1.5. The max turns the -1 of a state without the event into 0; otherwise
                        // it would take a second off the sum.
                        const float end =
                            a.scopeTime + std::max(0.f, EventTime(c.states[t.to], "AfterAttack"));
                        if (end >= fireRate)
                            k.Fail("animator", "the aim (" + eng::FloatToString(a.scopeTime) +
                                                   " s) and state '" + c.states[t.to].name +
                                                   "' up to AfterAttack last " + eng::FloatToString(end) +
                                                   " s, not less than zombie.fireRate");
                    }
        }
    }
    // The three special brains each bring one event and one parameter of their own; a plain
    // ZombieMeele adds nothing to the demands above.
    if (kind.brain == "FatBossZM") {
        needEvent("Hook", "the throw of the hook");
        needParameter("hooking", "the hook's wind-up");
    }
    if (kind.brain == "BossJuk") {
        needEvent("DistanceShot", "the bottle throw");
        needParameter("distance_shot", "the bottle throw");
    }
    if (kind.brain == "ZombieHealer") {
        needEvent("StartHeal", "the heal's channel");
        needParameter("heal_started", "the heal's wind-up");
    }
}

// Accepts two forms: a string names a file in the animators folder, and anything else is parsed in
// place as the controller itself, under the kind's name.
const std::shared_ptr<const eng::AnimatorController> LoadAnimator(const JsonFields& k,
                                                                  const std::string& name) {
    const eng::Json& raw = k.Raw("animator");
    try {
        if (raw.is_string())
            return eng::AnimatorController::Load(
                eng::Paths::Content("animators/" + raw.get<std::string>() + ".json"));
        return std::make_shared<const eng::AnimatorController>(eng::AnimatorController::FromJson(raw, name));
    } catch (const std::runtime_error& e) {
        // A ContentError already tells its place in the content, so it travels on unchanged. Other
        // runtime errors, such as those from the loader, are reworded below to point at this
        // kind's animator field.
        if (dynamic_cast<const ContentError*>(&e)) throw;
        k.Fail("animator", e.what());
    }
}

// Reads one kind from its sections. Body, skins and sounds are nested objects, and each is closed
// by its own RejectUnknown, so a misspelt name inside one is caught there.
EnemyKind ParseKind(const JsonFields& k, const std::string& name) {
    EnemyKind kind;
    kind.name = name;
    kind.health = k.Positive("health");
    JsonFields body = k.Object("body");
    kind.radius = body.Positive("radius");
    // Paths keep the mesh's agent radius from walls; a wider body would catch on every corner.
    if (const float limit = eng::NavMeshSettings().agentRadius; kind.radius > limit)
        body.Fail("radius", "wider than the navigation mesh's agent radius (" + eng::FloatToString(limit) +
                                "): the zombie would catch on corners");
    kind.height = body.Positive("height");
    kind.mass = body.Positive("mass", 1.f);
    // The last argument allows a drag of 0; the mass has no such allowance and must be above zero.
    kind.drag = body.Positive("drag", 8.f, true);
    body.RejectUnknown();
    kind.zombie = ParseZombie(k.Object("zombie"));
    // Without this section kind.brain keeps the value EnemyKind starts with, and brainTuning stays
    // empty.
    if (k.Has("brain")) ParseBrain(k.Object("brain"), kind);
    const eng::Json& att = k.Raw("attacker");
    // A single object and a list end up in the same vector, and an empty list is refused, so a
    // parsed kind has at least one attacker.
    if (att.is_array()) {
        for (const JsonFields& a : k.Objects("attacker")) kind.attackers.push_back(ParseAttacker(a));
        if (kind.attackers.empty()) k.Fail("attacker", "expected at least one attacker");
    } else {
        kind.attackers.push_back(ParseAttacker(k.Object("attacker")));
    }
    // Stays empty when the kind names none, and CheckReferences then skips it.
    kind.stinkyAcid = k.String("stinkyAcid", "");
    kind.boss = k.Bool("boss", false);
    kind.title = k.String("title", name);
    if (k.Has("skins")) {
        JsonFields skins = k.Object("skins");
        kind.heads = skins.Strings("heads");
        kind.bodies = skins.Strings("bodies");
        // Once a skins section is present it must fill both lists; heads alone are refused. A kind
        // without the section has both lists left as they were.
        if (kind.heads.empty() || kind.bodies.empty()) skins.Fail("", "needs at least one head and one body");
        skins.RejectUnknown();
    }
    if (k.Has("sounds")) {
        JsonFields s = k.Object("sounds");
        kind.dieSound = s.String("die", "");
        kind.hitSound = s.String("hit", "");
        kind.attackSound = s.String("attack", "");
        s.RejectUnknown();
    }
    kind.look = LookOf(k, name);
    kind.animator = LoadAnimator(k, name);
    // Has to follow the zombie, brain, attacker and animator steps, since it compares the results
    // of all four.
    CheckAnimator(k, kind);
    k.RejectUnknown();
    return kind;
}

// References between kinds, projectiles and pools, once all are read; a scoped shooter's whole shot must
// fit in its attack rhythm.
void CheckReferences(const JsonFields& all, const EnemyKinds& kinds) {
    for (const auto& [name, kind] : kinds.all()) {
        // Opened again just so that errors name the kind's place in the file; its fields were read
        // and checked in ParseKind.
        JsonFields k = all.Object(name.c_str());
        auto need = [&](const std::string& projectile, const char* field, auto&& ok, const char* what) {
            // Relies on Fail to throw: the pointer is dereferenced right after the null test. A
            // name must exist before its type can be judged by ok.
            const EnemyProjectile* p = kinds.FindProjectile(projectile);
            if (!p) k.Fail(field, "no projectile '" + projectile + "' in projectiles");
            if (!ok(*p)) k.Fail(field, "'" + projectile + "' is a " + p->type + ", not " + what);
        };
        for (size_t i = 0; i < kind.attackers.size(); ++i) {
            const EnemyAttacker& a = kind.attackers[i];
            // The index appears only with two or more attackers: a lone one is reported as
            // attacker.projectile, the second of three as attacker[1].projectile.
            const std::string field =
                "attacker" + (kind.attackers.size() > 1 ? "[" + std::to_string(i) + "]" : "") + ".projectile";
            if (FiresBullets(a.type))
                need(
                    a.projectile, field.c_str(), [](const EnemyProjectile& p) { return !p.Thrown(); },
                    "a shot");
            if (a.type == "GrenadeThrower")
                need(
                    a.projectile, field.c_str(),
                    [](const EnemyProjectile& p) { return p.Thrown() && p.type != "SpawnerBullet"; },
                    "a thrown grenade, bottle or charge");
            // A SpawnerBullet counts as thrown as well, so the grenade test above shuts it out by
            // name, while this one accepts nothing else.
            if (a.type == "ZombieSpawner") {
                need(
                    a.projectile, field.c_str(),
                    [](const EnemyProjectile& p) { return p.type == "SpawnerBullet"; }, "a SpawnerBullet");
                // The search runs over the finished set, so a kind may name one that stands later
                // in the file, or itself.
                for (const std::string& s : a.enemiesToSpawn)
                    if (!kinds.Find(s)) k.Fail("attacker.enemiesToSpawn", "no kind '" + s + "'");
            }
        }
        if (!kind.stinkyAcid.empty())
            need(
                kind.stinkyAcid, "stinkyAcid",
                [](const EnemyProjectile& p) { return p.type == "AcidBullet"; }, "an AcidBullet");
    }
    // Walks the projectiles directly and not by way of the kinds, so a bad pool name is found even
    // on a projectile that no attacker uses.
    for (const auto& [name, p] : kinds.projectiles())
        if (!p.pool.empty() && !kinds.FindPool(p.pool))
            throw ContentError(all.file() + ": projectiles." + name + ".pool: no pool '" + p.pool +
                               "' in pools");
}

}  // namespace

// Runs the setters in the order they were read. They hold their values by copy, so one tuning can
// be applied to many components.
void Tuning::ApplyTo(eng::Component& c) const {
    for (const auto& set : sets) set(c);
}

// Writes the flags the file left out as well, since ParseZombie stored their defaults; a flag
// changed on the brain before this call is overwritten.
void ZombieTuning::ApplyTo(ZombieMeele& zm) const {
    for (auto& [m, v] : numbers) zm.*m = v;
    for (auto& [m, v] : flags) zm.*m = v;
}

// The other three known types, PlayerBullet, AcidBullet and RocketBullet, count as shots. A new
// thrown type must be added here, or ParseProjectile will read it as a shot with speed and
// lifetime.
bool EnemyProjectile::Thrown() const {
    return type == "GrenadeBullet" || type == "MoltovaBullet" || type == "TntBullet" ||
           type == "SpawnerBullet";
}

// Returns the first match in file order, so a second attacker of the same type is not found this
// way. The pointer leads into the kind's own vector and is good only while that vector stays
// unchanged.
const EnemyAttacker* EnemyKind::FindAttacker(const std::string& type) const {
    for (const EnemyAttacker& a : attackers)
        if (a.type == type) return &a;
    return nullptr;
}

// Builds the whole set from one document. The kinds section is mandatory; pools and projectiles
// may be absent, but then an attacker that names a projectile fails in CheckReferences.
EnemyKinds EnemyKinds::Parse(const eng::Json& doc, const std::string& shownName) {
    JsonFields top(shownName, doc);
    const eng::Json& kinds = top.Raw("kinds");
    if (!kinds.is_object() || kinds.empty()) top.Fail("kinds", "expected an object of at least one kind");
    EnemyKinds out;
    if (top.Has("pools")) {
        JsonFields pools = top.Object("pools");
        for (auto it = top.Raw("pools").begin(); it != top.Raw("pools").end(); ++it)
            out.pools_.emplace(it.key(), ParsePool(pools.Object(it.key().c_str()), it.key()));
    }
    if (top.Has("projectiles")) {
        JsonFields projectiles = top.Object("projectiles");
        for (auto it = top.Raw("projectiles").begin(); it != top.Raw("projectiles").end(); ++it)
            out.projectiles_.emplace(it.key(),
                                     ParseProjectile(projectiles.Object(it.key().c_str()), it.key()));
    }
    JsonFields all = top.Object("kinds");
    for (auto it = kinds.begin(); it != kinds.end(); ++it) {
        JsonFields k = all.Object(it.key().c_str());
        out.kinds_.emplace(it.key(), ParseKind(k, it.key()));
    }
    // Must stay behind the last emplace, because it looks names up in all three maps.
    CheckReferences(all, out);
    // Lets one extra field, "comment", stand at the top level.
    top.RejectUnknown({"comment"});
    return out;
}

EnemyKinds EnemyKinds::Load(const std::string& path, const std::string& shownName) {
    return Parse(ReadJsonFile(path, shownName), shownName);
}

const EnemyKinds& EnemyKinds::Default() {
    // Loaded on the first call and kept until the program ends; the language guards this against
    // several threads at once. If loading throws, nothing is kept and the next call tries again.
    static const EnemyKinds kinds = Load(eng::Paths::Content("enemies.json"));
    return kinds;
}

// Null for an unknown name. The pointer leads into this object's map, so it must not outlive the
// set; from Default it holds for the whole run.
const EnemyKind* EnemyKinds::Find(const std::string& name) const {
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : &it->second;
}

const EnemyProjectile* EnemyKinds::FindProjectile(const std::string& name) const {
    auto it = projectiles_.find(name);
    return it == projectiles_.end() ? nullptr : &it->second;
}

const EnemyPool* EnemyKinds::FindPool(const std::string& name) const {
    auto it = pools_.find(name);
    return it == pools_.end() ? nullptr : &it->second;
}
