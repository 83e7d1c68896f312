#include "content/EnemyKinds.h"

#include "content/JsonFields.h"
#include "enemies/ZombieMeele.h"
#include "engine/base/Paths.h"
#include "engine/nav/NavMesh.h"

namespace {

const char* const kAttackers[] = {"MeleeAttacker"};

struct NumberField {
    const char* name;
    float ZombieMeele::*member;
    bool allowZero;
};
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
const FlagField kFlags[] = {
    {"isMeele", &ZombieMeele::isMeele},
    {"moveRandomly", &ZombieMeele::moveRandomly},
    {"randomStinky", &ZombieMeele::randomStinky},
    {"hasFourAnimations", &ZombieMeele::hasFourAnimations},
};

// Every number is required (a kind states its whole rhythm); flags default to the brain's own defaults.
ZombieTuning ParseZombie(const JsonFields& z) {
    ZombieTuning t;
    const ZombieMeele defaults;
    for (const NumberField& f : kNumbers) t.numbers.emplace_back(f.member, z.Positive(f.name, f.allowZero));
    for (const FlagField& f : kFlags) t.flags.emplace_back(f.member, z.Bool(f.name, defaults.*f.member));
    z.RejectUnknown();
    return t;
}

float Tuned(const ZombieTuning& t, float ZombieMeele::*member) {
    for (auto& [m, v] : t.numbers)
        if (m == member) return v;
    return ZombieMeele().*member;
}

bool Tuned(const ZombieTuning& t, bool ZombieMeele::*member) {
    for (auto& [m, v] : t.flags)
        if (m == member) return v;
    return ZombieMeele().*member;
}

// The brain and the attacker act on these events, so a kind without them would never bite or never
// finish an attack.
void CheckAnimator(const JsonFields& k, const EnemyKind& kind) {
    const eng::AnimatorController& c = *kind.animator;
    for (const char* p : {"moving", "attacking", "damage", "waiting_next_attack", "death"})
        if (c.FindParameter(p) < 0) k.Fail("animator", std::string("needs the bool parameter '") + p + "'");
    if (Tuned(kind.zombie, &ZombieMeele::hasFourAnimations))
        for (const char* p : {"death_b", "death_c", "death_d"})
            if (c.FindParameter(p) < 0)
                k.Fail("animator", std::string("hasFourAnimations needs the bool parameter '") + p + "'");
    bool bite = false, after = false;
    for (const auto& s : c.states)
        for (const auto& e : s.clip.events) {
            if (e.function == "attackDamage") bite = true;
            if (e.function == "AfterAttack") {
                after = true;
                const float fireRate = Tuned(kind.zombie, &ZombieMeele::fireRate);
                if (e.time / s.speed >= fireRate)
                    k.Fail("animator", "state '" + s.name + "' calls AfterAttack after zombie.fireRate (" +
                                           eng::FloatToString(fireRate) +
                                           " s): every other attack would be lost");
            }
        }
    if (kind.attacker == "MeleeAttacker" && !bite)
        k.Fail("animator", "no clip calls attackDamage (the bite)");
    if (!after) k.Fail("animator", "no clip calls AfterAttack at the end of the attack");
}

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
    kind.drag = body.Positive("drag", 8.f, true);
    body.RejectUnknown();
    kind.zombie = ParseZombie(k.Object("zombie"));
    JsonFields att = k.Object("attacker");
    kind.attacker = att.String("type");
    bool known = false;
    for (const char* a : kAttackers) known |= kind.attacker == a;
    if (!known) att.Fail("type", "unknown attacker '" + kind.attacker + "' (known: MeleeAttacker)");
    kind.meeleRadiusAttackCoeff = att.Positive("meeleRadiusAttackCoeff", 1.f);
    att.RejectUnknown();
    if (k.Has("skins")) {
        JsonFields skins = k.Object("skins");
        kind.heads = skins.Strings("heads");
        kind.bodies = skins.Strings("bodies");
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
    if (k.Has("look")) {
        JsonFields look = k.Object("look");
        if (look.Has("color")) {
            std::string hex = look.String("color");
            if (hex.size() != 7 || hex[0] != '#' ||
                hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
                look.Fail("color", "expected a colour like \"#7a9a4a\"");
            kind.color = eng::Color::FromHex(hex.c_str());
        }
        kind.scale = look.Positive("scale", 1.f);
        look.RejectUnknown();
    }
    try {
        kind.animator = std::make_shared<const eng::AnimatorController>(
            eng::AnimatorController::FromJson(k.Raw("animator"), name));
    } catch (const std::runtime_error& e) {
        if (dynamic_cast<const ContentError*>(&e)) throw;
        k.Fail("animator", e.what());
    }
    CheckAnimator(k, kind);
    k.RejectUnknown();
    return kind;
}

}  // namespace

void ZombieTuning::ApplyTo(ZombieMeele& zm) const {
    for (auto& [m, v] : numbers) zm.*m = v;
    for (auto& [m, v] : flags) zm.*m = v;
}

EnemyKinds EnemyKinds::Parse(const eng::Json& doc, const std::string& shownName) {
    JsonFields top(shownName, doc);
    const eng::Json& kinds = top.Raw("kinds");
    if (!kinds.is_object() || kinds.empty()) top.Fail("kinds", "expected an object of at least one kind");
    EnemyKinds out;
    JsonFields all = top.Object("kinds");
    for (auto it = kinds.begin(); it != kinds.end(); ++it) {
        JsonFields k = all.Object(it.key().c_str());
        out.kinds_.emplace(it.key(), ParseKind(k, it.key()));
    }
    top.RejectUnknown({"comment"});
    return out;
}

EnemyKinds EnemyKinds::Load(const std::string& path, const std::string& shownName) {
    return Parse(ReadJsonFile(path, shownName), shownName);
}

const EnemyKinds& EnemyKinds::Default() {
    static const EnemyKinds kinds = Load(eng::Paths::Content("enemies.json"));
    return kinds;
}

const EnemyKind* EnemyKinds::Find(const std::string& name) const {
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : &it->second;
}
