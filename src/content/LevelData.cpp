/*
 * Turns a level's JSON document into a LevelData and refuses it with a ContentError at the first
 * broken rule. Load reads the file and passes it to Parse, which works through the sections in a
 * fixed order: floor, walls and props come first because the later checks of hero, enemies, doors
 * and spawn points test positions against them. Those tests rest on OnFloor and
 * LevelData::Blocked, which in turn uses InsideBox. Ground points are Vec2 values whose y member
 * holds the world z. Waves, reinforcements and the smoke zone are optional and stay unset when
 * their key is absent.
 */
#include "content/LevelData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "content/EnemyKinds.h"
#include "content/JsonFields.h"
#include "engine/base/Paths.h"

// Tests the box's footprint only; its height plays no part. Points exactly on the edge count as
// inside, and margin widens the box on each side.
bool InsideBox(const LevelBox& b, eng::Vec2 p, float margin) {
    float a = -b.yaw * eng::kDeg2Rad;
    eng::Vec2 d = p - b.center;
    // Into the box's own axes: yaw turns +z towards +x.
    float lx = d.x * std::cos(a) + d.y * std::sin(a);
    // For a box of size x 4, z 2 turned by yaw 90, a point 1.5 along world +x gets lz = 1.5,
    // beyond the half depth 1, so it is outside; 1.5 along world +z gives lx = -1.5, within the
    // half width 2, so it is inside.
    float lz = -d.x * std::sin(a) + d.y * std::cos(a);
    return std::fabs(lx) <= b.size.x / 2 + margin && std::fabs(lz) <= b.size.z / 2 + margin;
}

bool LevelData::Blocked(eng::Vec2 p, float margin) const {
    auto hit = [&](const LevelBox& b) { return InsideBox(b, p, margin); };
    return std::any_of(walls.begin(), walls.end(), hit) || std::any_of(props.begin(), props.end(), hit);
}

namespace {

// The borders belong to the floor, so a point exactly on floorMin or floorMax passes.
bool OnFloor(const LevelData& l, eng::Vec2 p) {
    return p.x >= l.floorMin.x && p.x <= l.floorMax.x && p.y >= l.floorMin.y && p.y <= l.floorMax.y;
}

std::string Text(eng::Vec2 p) {
    return "[" + eng::FloatToString(p.x) + ", " + eng::FloatToString(p.y) + "]";
}

// An absent list gives no boxes, while a present one must be a list of objects. `defaultName` is
// used for a box without a name.
std::vector<LevelBox> ParseBoxes(const JsonFields& top, const char* key, const char* defaultName) {
    std::vector<LevelBox> out;
    if (!top.Has(key)) return out;
    for (const JsonFields& f : top.Objects(key)) {
        LevelBox b;
        b.name = f.String("name", defaultName);
        b.center = f.Point("center");
        b.size = f.Size3("size");
        b.yaw = f.Float("yaw", 0.f);
        f.RejectUnknown();
        out.push_back(b);
    }
    return out;
}

// Lists the known kinds in the message, so a misspelt name can be corrected from the error alone.
void CheckKind(const JsonFields& f, const char* key, const std::string& kind, const EnemyKinds& kinds) {
    if (kinds.Find(kind)) return;
    std::string known;
    for (auto& [n, k] : kinds.all()) known += (known.empty() ? "" : ", ") + n;
    f.Fail(key, "unknown enemy kind '" + kind + "' (known: " + known + ")");
}

// A non-empty list of [x, z] points on the free floor (door and drop points).
std::vector<eng::Vec2> FreePoints(const JsonFields& f, const char* key, const LevelData& l) {
    // Fetched raw because the elements are bare number pairs, which the reader's Objects and Ints
    // can't take; the checks and full names are therefore made by hand below.
    const eng::Json& list = f.Raw(key);
    if (!list.is_array() || list.empty()) f.Fail(key, "expected a list of at least one [x, z] point");
    std::vector<eng::Vec2> out;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = f.Where(key) + "[" + std::to_string(i) + "]";
        if (!list[i].is_array() || list[i].size() != 2 || !list[i][0].is_number() || !list[i][1].is_number())
            throw ContentError(f.file() + ": " + where + ": expected [x, z]");
        eng::Vec2 p{list[i][0].get<float>(), list[i][1].get<float>()};
        // Needs the floor, walls and props of `l` to be filled in already.
        if (!OnFloor(l, p))
            throw ContentError(f.file() + ": " + where + ": " + Text(p) + " is off the floor");
        if (l.Blocked(p))
            throw ContentError(f.file() + ": " + where + ": " + Text(p) + " is inside a wall or prop");
        out.push_back(p);
    }
    return out;
}

}  // namespace

LevelData LevelData::Parse(const eng::Json& doc, const std::string& shownName, const EnemyKinds& kinds) {
    JsonFields top(shownName, doc);
    LevelData l;
    l.name = top.String("name");

    JsonFields floor = top.Object("floor");
    l.floorMin = floor.Point("min");
    l.floorMax = floor.Point("max");
    // Also catches swapped corners, since the difference is then negative. From min [0, 0] to max
    // [4, 3] fails too, as 3 is below 4.
    if (l.floorMax.x - l.floorMin.x < 4 || l.floorMax.y - l.floorMin.y < 4)
        floor.Fail("max", "the floor must be at least 4 by 4 units beyond min");
    floor.RejectUnknown();

    l.walls = ParseBoxes(top, "walls", "Wall");
    l.props = ParseBoxes(top, "props", "Env");

    JsonFields hero = top.Object("hero");
    l.heroPosition = hero.Point("position");
    l.heroYaw = hero.Float("yaw", 0.f);
    if (!OnFloor(l, l.heroPosition)) hero.Fail("position", Text(l.heroPosition) + " is off the floor");
    if (l.Blocked(l.heroPosition)) hero.Fail("position", Text(l.heroPosition) + " is inside a wall or prop");
    hero.RejectUnknown();

    JsonFields gate = top.Object("gate");
    l.gate.position = gate.Point("position");
    l.gate.width = gate.Positive("width", 4.f);
    l.gate.depth = gate.Positive("depth", 1.f);
    l.gate.height = gate.Positive("height", 3.f);
    l.gate.yaw = gate.Float("yaw", 0.f);
    gate.RejectUnknown();

    std::vector<JsonFields> enemies = top.Objects("enemies");
    if (enemies.empty())
        top.Fail("enemies", "a level needs at least one enemy (its rewards are shared out per enemy)");
    // The count is taken before the loop so that an enemy may name friends that come later in the
    // list.
    const int n = static_cast<int>(enemies.size());
    for (int i = 0; i < n; ++i) {
        const JsonFields& f = enemies[i];
        LevelEnemy e;
        e.kind = f.String("kind");
        CheckKind(f, "kind", e.kind, kinds);
        e.position = f.Point("position");
        if (!OnFloor(l, e.position)) f.Fail("position", Text(e.position) + " is off the floor");
        if (l.Blocked(e.position)) f.Fail("position", Text(e.position) + " is inside a wall or prop");
        e.yaw = f.Float("yaw", 180.f);
        e.group = f.Int("group", 0);
        if (e.group < 0) f.Fail("group", "must not be negative (0 is no group)");
        if (f.Has("friends")) {
            e.friends = f.Ints("friends");
            std::set<int> seen;
            for (size_t k = 0; k < e.friends.size(); ++k) {
                int id = e.friends[k];
                std::string key = "friends[" + std::to_string(k) + "]";
                // Friends are zero-based positions in the enemies list: with three enemies, 0 to 2
                // are valid and 3 is refused. Whether the friend names this enemy in return is not
                // checked.
                if (id < 0 || id >= n)
                    f.Fail(key,
                           "no enemy " + std::to_string(id) + " (the level has " + std::to_string(n) + ")");
                if (id == i) f.Fail(key, "an enemy cannot be its own friend");
                // insert reports false for an id that is already in the set, which reveals a
                // duplicate.
                if (!seen.insert(id).second) f.Fail(key, "enemy " + std::to_string(id) + " is listed twice");
            }
        }
        f.RejectUnknown();
        l.enemies.push_back(std::move(e));
    }

    if (top.Has("waves")) {
        JsonFields w = top.Object("waves");
        LevelWaves v;
        v.doors = FreePoints(w, "doors", l);
        v.minEnemiesPerWave = w.Int("minEnemiesPerWave", 2);
        v.maxEnemiesPerWave = w.Int("maxEnemiesPerWave", 4);
        if (v.minEnemiesPerWave < 1) w.Fail("minEnemiesPerWave", "must be at least 1");
        // Compares the values after defaults are applied: a file that gives only a minimum of 5
        // fails, because the maximum is then 4.
        if (v.maxEnemiesPerWave < v.minEnemiesPerWave)
            w.Fail("maxEnemiesPerWave", "must not be below minEnemiesPerWave");
        v.timeBetweenWaves = w.Positive("timeBetweenWaves", 10.f);
        // Zero is accepted here, unlike for the two other times of a wave, which must be above 0.
        v.firstWaveDelay = w.Positive("firstWaveDelay", 3.f, true);
        v.timeBetweenEmenyInWave = w.Positive("timeBetweenEmenyInWave", 1.1f);
        v.enemiesToSpawn = w.Strings("enemiesToSpawn");
        if (v.enemiesToSpawn.size() < 3)
            w.Fail("enemiesToSpawn", "needs at least three kinds (entries 0 and 2 are spawned)");
        // Checks the whole list, not just the entries that are spawned. The temporary key string
        // lives until the call returns, so its c_str() stays valid throughout.
        for (size_t i = 0; i < v.enemiesToSpawn.size(); ++i)
            CheckKind(w, ("enemiesToSpawn[" + std::to_string(i) + "]").c_str(), v.enemiesToSpawn[i], kinds);
        w.RejectUnknown();
        l.waves = std::move(v);
    }

    if (top.Has("reinforcements")) {
        JsonFields r = top.Object("reinforcements");
        LevelReinforcements v;
        v.spawnPoints = FreePoints(r, "spawnPoints", l);
        v.enemyToSpawn = r.String("enemyToSpawn");
        CheckKind(r, "enemyToSpawn", v.enemyToSpawn, kinds);
        v.spawnTime = r.Positive("spawnTime", 12.f);
        v.spawnFromStart = r.Bool("spawnFromStart", true);
        r.RejectUnknown();
        l.reinforcements = std::move(v);
    }

    if (top.Has("smokeZone")) {
        JsonFields z = top.Object("smokeZone");
        l.smokeZone = LevelZone{z.Point("center"), z.Size2("size")};
        z.RejectUnknown();
    }
    // Has to come last, once the optional sections have been asked for. A "comment" field is
    // tolerated at the top level only; the nested objects refuse it.
    top.RejectUnknown({"comment"});
    return l;
}

// An empty `path` means the level's place in the content folder; another path changes where the
// file is read from, but messages still show "levels/<name>.json".
LevelData LevelData::Load(const std::string& name, const EnemyKinds& kinds, const std::string& path) {
    std::string shown = "levels/" + name + ".json";
    LevelData l = Parse(ReadJsonFile(path.empty() ? eng::Paths::Content(shown) : path, shown), shown, kinds);
    // The name inside the file must equal the requested one, so a level file copied under a new
    // name is refused until its name field is changed as well.
    if (l.name != name)
        throw ContentError(shown + ": name: '" + l.name + "' does not match the file's level '" + name + "'");
    return l;
}
