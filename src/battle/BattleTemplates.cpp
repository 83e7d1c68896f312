/*
 * Builds battle objects in code from hero.json and fixed numbers. HeroData loads and checks the
 * file once, and the hero, its animator controllers and the projectile read that shared data. The
 * template functions return named builders that add components to a root object, and larger
 * templates hold smaller ones, as the projectile holds its impact effect. CreateHero assembles the
 * player, hands the pieces to PlayerControls by reference and sets the layer rule the projectiles
 * depend on. CreateSceneDirector fills an inactive object and switches it on last.
 */
#include "battle/BattleTemplates.h"

#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include "battle/BulletFloorShine.h"
#include "battle/DropBoxDrop.h"
#include "battle/DropTextCanvas.h"
#include "battle/KDmgSc.h"
#include "battle/KyHealthBar.h"
#include "battle/MedkitDrop.h"
#include "battle/PlayerBullet.h"
#include "battle/PlayerControls.h"
#include "battle/SceneDirector.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Paths.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Visual.h"
#include "engine/visual/WorldLabel.h"
#include "progression/PlayerStats.h"

namespace BattleTemplates {
namespace {

// Bullets of the hero never touch each other; keeping them on their own layer spares the contact pairs.
constexpr int kBulletLayer = 8;
// Canvas units per world unit of the floating labels and numbers.
constexpr float kUnits = 100;

// Joins the parts as "source: field: what", for example "hero.json: bullet.radius: missing". It
// never returns, so the checks below can go on to use a value right after their Fail line.
[[noreturn]] void Fail(const std::string& source, const std::string& field, const std::string& what) {
    throw std::runtime_error(source + ": " + field + ": " + what);
}

// The lookup uses only j and key; path is a prefix for the error text. Key "offset" with path
// "healthBar." is reported as "healthBar.offset".
float Num(const eng::Json& j, const std::string& key, const std::string& source, const std::string& path) {
    if (!j.contains(key)) Fail(source, path + key, "missing");
    if (!j[key].is_number()) Fail(source, path + key, "must be a number");
    return j[key].get<float>();
}

// Accepts exactly three numbers, so [0, 1] and [0, "1", 0] are both rejected before the conversion
// to floats.
eng::Vec3 Vec(const eng::Json& j, const std::string& key, const std::string& source,
              const std::string& path) {
    if (!j.contains(key)) Fail(source, path + key, "missing");
    const eng::Json& v = j[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        Fail(source, path + key, "must be [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Missing and non-text values share one message. An empty text passes, since only the type is
// tested.
std::string Str(const eng::Json& j, const std::string& key, const std::string& source,
                const std::string& path) {
    if (!j.contains(key) || !j[key].is_string()) Fail(source, path + key, "must be a text");
    return j[key].get<std::string>();
}

// ValidateHeroData demands an attack clip for each of these names. "automat" is also the fallback
// clip in ControllerFor.
const char* const kWeapons[] = {"automat", "shotgun", "snipe", "pistol"};
// These keys must exist for both "male" and "female", because CreateHero reads all six from each
// set.
const char* const kPoints[] = {"muzzle", "automat", "pistol", "snipe", "shotgun", "scopeLineEnd"};

// Works on a copy of the shared animator description, so the hero data stays unchanged and one
// weapon's clip cannot leak into another's controller. A weapon without an attack clip of its own
// gets the "automat" one.
eng::Json ControllerFor(const eng::Json& hero, const std::string& weapon) {
    eng::Json c = hero["animator"];
    const eng::Json& clip =
        hero["attackClips"].contains(weapon) ? hero["attackClips"][weapon] : hero["attackClips"]["automat"];
    for (eng::Json& s : c["states"])
        if (s["name"] == "attack") {
            // Only the length and events of the "attack" state are replaced; its other settings,
            // and the other states, stay common to all weapons.
            s["length"] = clip["length"];
            s["events"] = clip["events"];
        }
    // The automatic rifle's next shot restarts the clip before its ResetBurst is reached, so the burst
    // runs on while a target stays; losing the target lets the clip end and cut the burst.
    if (clip.value("restartOnTrigger", false))
        for (eng::Json& t : c["transitions"])
            if (t.value("from", "any") == "any" && t["to"] == "attack") t["canTransitionToSelf"] = true;
    return c;
}

// Builds a controller on the first request for a weapon and returns the same shared, read-only one
// afterwards. The cache lasts as long as the program, so later heroes with that weapon skip the
// build.
std::shared_ptr<const eng::AnimatorController> HeroController(const std::string& weapon) {
    static std::map<std::string, std::shared_ptr<const eng::AnimatorController>> cache;
    auto it = cache.find(weapon);
    if (it != cache.end()) return it->second;
    auto c = std::make_shared<const eng::AnimatorController>(
        eng::AnimatorController::FromJson(ControllerFor(HeroData(), weapon), "hero_" + weapon));
    cache.emplace(weapon, c);
    return c;
}

// The position is relative to the parent, so a child made at {} sits on the parent's origin and
// moves with it.
eng::GameObject& Child(eng::GameObject& parent, const std::string& name, eng::Vec3 local) {
    eng::GameObject& go = parent.scene().CreateObject(name, &parent.transform());
    go.transform().localPosition = local;
    return go;
}

eng::AudioSource& Sound(eng::GameObject& go, const std::string& clip) {
    auto& s = go.AddComponent<eng::AudioSource>();
    s.clip = clip;
    s.outputGroup = "gameSounds";
    return s;
}

// Creates the emitter on a child object of its own. Unlike PlayingEffect it makes no Play call, so
// the holder of the reference can start it when needed.
eng::ParticleSystem& Effect(eng::GameObject& parent, const std::string& name, eng::Vec3 local, float duration,
                            const std::string& look) {
    auto& p = Child(parent, name, local).AddComponent<eng::ParticleSystem>();
    p.duration = duration;
    p.look = look;
    return p;
}

// An emitter on the template's own object that plays as soon as it is made.
void PlayingEffect(eng::GameObject& root, const std::string& look) {
    auto& p = root.AddComponent<eng::ParticleSystem>();
    p.look = look;
    p.Play();
}

/// A world-space text on a tiny canvas, the way a drop's label floats over the floor; it keeps its own
/// object, which its grow-in animation scales.
eng::Text& WorldText(eng::GameObject& root, float fontSize) {
    auto& canvas = root.AddComponent<eng::Canvas>();
    canvas.worldSpace = true;
    // Shrinks the canvas so that kUnits canvas units span one world unit: the 300 by 80 rectangle
    // set below covers 3 by 0.8 world units.
    root.transform().localScale = eng::Vec3::One() / kUnits;
    if (auto* rt = root.GetComponent<eng::RectTransform>()) rt->sizeDelta = {300, 80};
    eng::GameObject& holder = root.scene().CreateObject("Text", &root.transform());
    holder.AddComponent<eng::RectTransform>().Stretch();
    auto& text = holder.AddComponent<eng::Text>();
    text.fontSize = fontSize;
    text.bold = true;
    return text;
}

// DropTextCanvas sits on the root and receives the text that WorldText made on the child. Font
// size 40 at 100 units per world unit is 0.4 world units.
eng::Template LabelTemplate() {
    return eng::Template("DropLabel", [](eng::GameObject& root) {
        eng::Text& t = WorldText(root, 40);
        root.AddComponent<DropTextCanvas>().text = &t;
    });
}

eng::Template DustTemplate() {
    return eng::Template("LandingDust", [](eng::GameObject& root) {
        PlayingEffect(root, "dust");
        // The puff removes itself after 1 second, so whoever creates it need not keep track of it.
        eng::Destroy(root, 1);
    });
}

/// A tossed body: falls through the floor (trigger only) so the landing test sees height 0.
eng::Rigidbody& TossBody(eng::GameObject& root, float radius) {
    // Gravity is not switched off here, unlike on the hero and the projectile, because a tossed
    // body has to come down. Frozen rotation keeps it upright on the way.
    auto& rb = root.AddComponent<eng::Rigidbody>();
    rb.setConstraints(eng::RigidbodyConstraints::FreezeRotation);
    // The collider is as tall as it is wide: radius 0.3 gives height 0.6.
    auto& c = root.AddComponent<eng::CircleCollider>(radius, radius * 2);
    c.setTrigger(true);
    return rb;
}

}  // namespace

// Dividing by 1.6 is the same as taking 5/8. A death clip of 1.6 s at speed 1 gives 1 s, and at
// speed 2 it gives 0.5 s. A speed of zero or less gives 0, which also avoids a division by zero.
float FallSeconds(const eng::AnimatorController& c) {
    const int i = c.FindState("death");
    if (i < 0) return 0;
    const eng::AnimatorState& s = c.states[static_cast<size_t>(i)];
    return s.speed > 0 ? s.clip.length / s.speed / 1.6f : 0;
}

// Stops at the first bad field, so one run reports one problem. Containers are checked before
// their contents, which lets the later lines index into them. CreateHero and the projectile
// template convert these fields without further type tests, so a new required field needs a check
// here too.
void ValidateHeroData(const eng::Json& j, const std::string& source) {
    if (!j.is_object()) Fail(source, "(root)", "must be an object");
    for (const char* k :
         {"moveSpeed", "armor", "dodge", "aoeResist", "knockBackDistance", "radius", "height"})
        Num(j, k, source, "");
    // Num has already proved the field to be a number, so only the range is left to test; zero is
    // refused as well.
    if (Num(j, "moveSpeed", source, "") <= 0) Fail(source, "moveSpeed", "must be positive");
    Vec(j, "dmgTextPosition", source, "");
    if (!j.contains("healthBar") || !j["healthBar"].is_object())
        Fail(source, "healthBar", "must be an object");
    Vec(j["healthBar"], "offset", source, "healthBar.");
    if (!j.contains("firePoints") || !j["firePoints"].is_object())
        Fail(source, "firePoints", "must be an object");
    for (const char* g : {"male", "female"}) {
        if (!j["firePoints"].contains(g)) Fail(source, std::string("firePoints.") + g, "missing");
        for (const char* p : kPoints)
            Vec(j["firePoints"][g], p, source, std::string("firePoints.") + g + ".");
    }
    if (!j.contains("sounds") || !j["sounds"].is_object()) Fail(source, "sounds", "must be an object");
    for (const char* k : {"automat", "snipe", "pistol", "shotgun", "hit", "dead", "heal"})
        Str(j["sounds"], k, source, "sounds.");
    if (!j.contains("bullet") || !j["bullet"].is_object()) Fail(source, "bullet", "must be an object");
    for (const char* k : {"radius", "height", "lifetime"}) Num(j["bullet"], k, source, "bullet.");
    if (!j.contains("animator") || !j["animator"].is_object()) Fail(source, "animator", "must be an object");
    if (!j.contains("attackClips") || !j["attackClips"].is_object())
        Fail(source, "attackClips", "must be an object");
    // The list starts with "automat", so the clip that ControllerFor falls back on is known to
    // exist before any controller is built.
    for (const char* w : kWeapons) {
        const std::string path = std::string("attackClips.") + w;
        if (!j["attackClips"].contains(w)) Fail(source, path, "missing");
        const eng::Json& clip = j["attackClips"][w];
        const float length = Num(clip, "length", source, path + ".");
        if (!clip.contains("events") || !clip["events"].is_array())
            Fail(source, path + ".events", "must be a list");
        bool shot = false;
        for (const eng::Json& e : clip["events"]) {
            const float t = Num(e, "time", source, path + ".events[].");
            // Both ends are allowed: in a clip of 0.5 s, events at 0 and 0.5 pass and one at 0.6
            // fails.
            if (t < 0 || t > length) Fail(source, path + ".events[].time", "must lie within the clip");
            if (Str(e, "function", source, path + ".events[].") == "Shot") shot = true;
        }
        // One Shot event anywhere in the clip is enough, and extra ones are accepted, so a clip
        // may fire several times.
        if (!shot) Fail(source, path + ".events", "must call Shot");
        // Builds the controller once to let the animator's own checks name any bad state or transition.
        try {
            eng::AnimatorController::FromJson(ControllerFor(j, w), w);
        } catch (const std::exception& ex) {
            // Rethrown through Fail so that the message starts with the source, like those of the
            // other checks.
            Fail(source, "animator", ex.what());
        }
    }
}

// The static is filled by the first call and shared by reference from then on. If loading or
// checking throws, it stays unset and the next call tries again, so unusable data is never handed
// out.
const eng::Json& HeroData() {
    static const eng::Json data = [] {
        const std::string path = eng::Paths::Content("hero.json");
        eng::Json j;
        try {
            j = eng::LoadJsonFile(path);
        } catch (const eng::JsonError& ex) {
            // Turned into std::runtime_error so that a file that cannot be loaded and a bad field
            // reach callers as the same kind of exception.
            throw std::runtime_error(ex.what());
        }
        ValidateHeroData(j, path);
        return j;
    }();
    return data;
}

eng::Template ImpactTemplate() {
    return eng::Template("BulletImpact", [](eng::GameObject& root) {
        PlayingEffect(root, "sparks");
        eng::Destroy(root, 0.5f);
    });
}

// The projectile flies level: gravity is off and its height is frozen. As a trigger it reports
// what it meets without being pushed off course.
eng::Template PlayerBulletTemplate() {
    return eng::Template("PlayerBullet", [](eng::GameObject& root) {
        const eng::Json& b = HeroData()["bullet"];
        // The layer alone changes nothing; CreateHero switches off contacts within it for the
        // scene.
        root.layer = kBulletLayer;
        auto& rb = root.AddComponent<eng::Rigidbody>();
        rb.setUseGravity(false);
        // Continuous detection keeps a fast shot from passing through a thin collider between two
        // physics steps.
        rb.setContinuous(true);
        rb.setConstraints(eng::RigidbodyConstraints::FreezeRotation |
                          eng::RigidbodyConstraints::FreezePositionY);
        auto& c = root.AddComponent<eng::CircleCollider>(b["radius"].get<float>(), b["height"].get<float>());
        c.setTrigger(true);
        root.AddComponent<eng::Visual>("bullet").glow = 1;
        auto& bullet = root.AddComponent<PlayerBullet>();
        bullet.rb = &rb;
        bullet.impactEffect = ImpactTemplate();
        auto& shine = Child(root, "FloorShine", {}).AddComponent<BulletFloorShine>();
        // The two refer to each other: the shine knows its projectile, and the projectile knows
        // the shine it has to place.
        shine.parentBullet = &bullet;
        bullet.bulletFloorShine = &shine;
        // A stray shot that leaves the arena without meeting a wall still goes.
        eng::Destroy(root, b["lifetime"].get<float>());
    });
}

eng::Template DamageNumberTemplate() {
    return eng::Template("DamageNumber", [](eng::GameObject& root) {
        // Numbers come by the dozen: a label of their own, no canvas.
        root.transform().localScale = eng::Vec3::One() / kUnits;
        auto& t = root.AddComponent<eng::WorldLabel>();
        t.fontSize = 36;
        t.bold = true;
        root.AddComponent<KDmgSc>().textMesh = &t;
    });
}

// Both models are made as empty children here. Dust and label are stored as templates, so neither
// exists in the scene until something creates it from the drop.
eng::Template ItemDropTemplate() {
    return eng::Template("ItemDrop", [](eng::GameObject& root) {
        TossBody(root, 0.3f);
        root.AddComponent<eng::Visual>("drop_item").glow = 1;
        auto& d = root.AddComponent<DropBoxDrop>();
        d.itemModel = &Child(root, "ItemModel", {});
        d.partsModel = &Child(root, "PartsModel", {});
        d.shining = &Effect(root, "Shining", {}, 3, "");
        d.shining->loop = true;
        d.landingDust = DustTemplate();
        d.label = LabelTemplate();
    });
}

// Purely an effect: it has no body, collider or label, and it is gone after 1.2 seconds.
eng::Template CoinsDropTemplate() {
    return eng::Template("CoinsDrop", [](eng::GameObject& root) {
        PlayingEffect(root, "coins");
        eng::Destroy(root, 1.2f);
    });
}

// Shares the toss body and label with the item drop. The landing and the healing cloud both use
// the dust template.
eng::Template HealKitDropTemplate() {
    return eng::Template("HealKitDrop", [](eng::GameObject& root) {
        TossBody(root, 0.3f);
        root.AddComponent<eng::Visual>("medkit");
        auto& m = root.AddComponent<MedkitDrop>();
        m.landingDust = DustTemplate();
        m.healCloud = DustTemplate();
        m.label = LabelTemplate();
    });
}

PlayerControls& CreateHero(eng::Scene& scene, eng::Vec3 pos) {
    const eng::Json& j = HeroData();
    // Turns off contacts between projectiles in this scene's physics world. It has to be repeated
    // for a new scene with its own world, which is why it sits with the hero's creation.
    scene.Service<eng::PhysicsWorld>().IgnoreLayerCollision(kBulletLayer, kBulletLayer);

    eng::GameObject& hero = scene.CreateObject("Player");
    hero.tag = "Player";
    hero.transform().setPosition(pos);
    auto& rb = hero.AddComponent<eng::Rigidbody>();
    rb.setUseGravity(false);
    // Contacts can push the hero across the floor but can neither tip nor lift the body.
    rb.setConstraints(eng::RigidbodyConstraints::FreezeRotation | eng::RigidbodyConstraints::FreezePositionY);
    rb.setMass(70);
    // The collider's centre is raised by half its height so that the object's origin lies at the
    // feet: a height of 1.8 puts the centre at 0.9.
    hero.AddComponent<eng::CircleCollider>(j["radius"].get<float>(), j["height"].get<float>())
        .setCenter({0, j["height"].get<float>() / 2, 0});
    // Read once, at creation. The animator controller, the held weapon and the fall time all
    // follow from this value, so changing the equipped weapon later does not alter them here.
    const std::string weapon = PlayerStats::GetEquippedWeaponType();
    auto controller = HeroController(weapon);
    hero.AddComponent<eng::Animator>(controller);
    auto& look = hero.AddComponent<eng::Visual>("hero");
    look.held = weapon;
    look.fallSeconds = FallSeconds(*controller);

    // The sniper's sight: drawn only while it aims.
    auto& sight = Child(hero, "ScopeLine", {}).AddComponent<eng::LineRenderer>();
    sight.color = {1, 0.2f, 0.2f, 0.8f};
    sight.width = 0.06f;
    sight.setEnabled(false);

    // Set before PlayerControls so its Start (next frame) sees every reference.
    auto& pc = hero.AddComponent<PlayerControls>();
    pc.rb = &rb;
    pc.moveSpeed = j["moveSpeed"].get<float>();
    pc.armor = j["armor"].get<float>();
    pc.dodge = j["dodge"].get<float>();
    pc.aoeResist = j["aoeResist"].get<float>();
    pc.knockBackDistance = j["knockBackDistance"].get<float>();
    pc.playerBullet = PlayerBulletTemplate();
    pc.KDamageTextOb = DamageNumberTemplate();
    pc.dmgTextPosition = &Child(hero, "DmgTextPosition", Vec(j, "dmgTextPosition", "hero.json", ""));
    const eng::Json& bar = j["healthBar"];
    // The size is optional in the data, so this default stands when it is absent or is not a list
    // of two entries.
    eng::Vec2 barSize{1.4f, 0.18f};
    if (bar.contains("size") && bar["size"].is_array() && bar["size"].size() == 2)
        barSize = {bar["size"][0].get<float>(), bar["size"][1].get<float>()};
    pc.kyHealthBar = &KyHealthBar::Create(hero, Vec(bar, "offset", "hero.json", "healthBar."), barSize);

    const eng::Json& fm = j["firePoints"]["male"];
    const eng::Json& ff = j["firePoints"]["female"];
    // Each call creates a new child directly under the hero, so the points follow the hero's
    // position and turning. The name must be distinct for the child to be told apart in the scene.
    auto point = [&](const eng::Json& g, const char* key, const std::string& name) {
        return eng::Ref<eng::GameObject>(&Child(hero, name, Vec(g, key, "hero.json", "firePoints.")));
    };
    pc.maleFirePoint = point(fm, "muzzle", "MaleFirePoint");
    pc.maleFirePointAutomat = point(fm, "automat", "MaleFirePointAutomat");
    pc.maleFirePointPistol = point(fm, "pistol", "MaleFirePointPistol");
    pc.maleFirePointSnipe = point(fm, "snipe", "MaleFirePointSnipe");
    pc.maleFirePointShotgun = point(fm, "shotgun", "MaleFirePointShotgun");
    pc.maleSnipeScopeLineEnd = point(fm, "scopeLineEnd", "MaleSnipeScopeLineEnd");
    pc.femaleFirePoint = point(ff, "muzzle", "FemaleFirePoint");
    pc.femaleFirePointAutomat = point(ff, "automat", "FemaleFirePointAutomat");
    pc.femaleFirePointPistol = point(ff, "pistol", "FemaleFirePointPistol");
    pc.femaleFirePointSnipe = point(ff, "snipe", "FemaleFirePointSnipe");
    pc.femaleFirePointShotgun = point(ff, "shotgun", "FemaleFirePointShotgun");
    pc.femaleSnipeScopeLineEnd = point(ff, "scopeLineEnd", "FemaleSnipeScopeLineEnd");
    // The flashes are children of the muzzle points, so those two points must be created before
    // these lines dereference them.
    pc.maleGunFire = &Effect(*pc.maleFirePoint, "MaleGunFire", {}, 0.05f, "flash");
    pc.femaleGunFire = &Effect(*pc.femaleFirePoint, "FemaleGunFire", {}, 0.05f, "flash");
    pc.healStartCloud = &Effect(hero, "HealStartCloud", {0, 1, 0}, 1, "heal");
    pc.healTickParticle = &Effect(hero, "HealTick", {0, 1, 0}, 0.5f, "heal");
    eng::GameObject& shield = Child(hero, "PlayerShield", {0, 1, 0});
    // Starts hidden; the reference is still handed over, so the shield can be switched on without
    // creating it.
    shield.SetActive(false);
    pc.playerShield = &shield;

    const eng::Json& s = j["sounds"];
    // The four shot sounds are passed as clip names beside a single shooting source, while the
    // hit, death and heal sources have their clips fixed here.
    pc.automatSound = s["automat"].get<std::string>();
    pc.snipeSound = s["snipe"].get<std::string>();
    pc.pistolSound = s["pistol"].get<std::string>();
    pc.shotgunSound = s["shotgun"].get<std::string>();
    pc.shootAudioSource = &Sound(Child(hero, "ShootAudio", {}), "");
    pc.playerHitAudioSource = &Sound(Child(hero, "HitAudio", {}), s["hit"].get<std::string>());
    pc.playerDeadAudioSource = &Sound(Child(hero, "DeadAudio", {}), s["dead"].get<std::string>());
    pc.playerHealAudioSource = &Sound(Child(hero, "HealAudio", {}), s["heal"].get<std::string>());
    return pc;
}

// The order matters: the object goes inactive, prepare adds its components, the director joins,
// its templates are set, and only then is the object activated. An empty prepare is simply
// skipped.
SceneDirector& CreateSceneDirector(eng::Scene& scene, const std::function<void(eng::GameObject&)>& prepare) {
    // Built inactive so the Spawner and the templates are in place when the director's set-up runs.
    eng::GameObject& go = scene.CreateObject("SceneDirector");
    go.SetActive(false);
    if (prepare) prepare(go);
    auto& d = go.AddComponent<SceneDirector>();
    d.healKitDrop = HealKitDropTemplate();
    d.coinsDrop = CoinsDropTemplate();
    d.itemDrop = ItemDropTemplate();
    go.SetActive(true);
    return d;
}

}  // namespace BattleTemplates
