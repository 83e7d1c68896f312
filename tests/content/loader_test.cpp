// The content loaders: every committed file loads, and a broken file is refused with a message that
// names the file and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "content/EnemyKinds.h"
#include "content/JsonFields.h"
#include "content/LevelData.h"
#include "content/LevelScenes.h"
#include "engine/base/Paths.h"

namespace {

// The smallest useful level that still has something in most sections, and the base that each
// level fault is cut into. The cases lean on its numbers: the floor runs from -8 to 8 in x and 0
// to 30 in z, the wall covers x -2 to 2 and z 11.5 to 12.5, the crate stands on (5, 20), and there
// are exactly two enemies and three wave kinds. Moving any of these can change which fault a case
// meets.
eng::Json GoodLevel() {
    return eng::Json::parse(R"({
      "name": "c1_1",
      "floor": {"min": [-8, 0], "max": [8, 30]},
      "hero": {"position": [0, 2.5]},
      "gate": {"position": [0, 30.5]},
      "walls": [{"center": [0, 12], "size": [4, 3, 1]}],
      "props": [{"name": "Crate", "center": [5, 20], "size": [1.2, 1.2, 1.2], "yaw": 30}],
      "enemies": [{"kind": "walker", "position": [0, 20], "group": 1},
                  {"kind": "runner", "position": [2, 22], "friends": [0]}],
      "waves": {"doors": [[-7, 25]], "enemiesToSpawn": ["walker", "runner", "shield"]}
    })");
}

// Builds a fresh document for each call, so one case's damage never reaches the next. Gives the
// loader's message, or an empty string when the level loads; an exception of another type is not
// caught and fails the test that called.
std::string LevelError(const std::function<void(eng::Json&)>& spoil) {
    eng::Json doc = GoodLevel();
    spoil(doc);
    try {
        LevelData::Parse(doc, "levels/c1_1.json", EnemyKinds::Default());
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

// Reads the committed enemies.json rather than a sample, so the kind cases below depend on what
// that file holds.
eng::Json Kinds() {
    return ReadJsonFile(eng::Paths::Content("enemies.json"), "enemies.json");
}

// The counterpart of LevelError for the kinds file: a fresh copy is spoiled and parsed, and an
// empty result means it was accepted.
std::string KindError(const std::function<void(eng::Json&)>& spoil) {
    eng::Json doc = Kinds();
    spoil(doc);
    try {
        EnemyKinds::Parse(doc, "enemies.json");
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(ContentFiles, EveryLevelAndEveryKindLoads) {
    const EnemyKinds& kinds = EnemyKinds::Default();
    // These are the kinds that the sample level and the fault cases name, so a renamed kind shows
    // up here first.
    for (const char* k : {"walker", "runner", "heavy", "shield"}) EXPECT_NE(kinds.Find(k), nullptr) << k;
    std::vector<std::string> faults = ValidateAllLevels();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_EQ(AllLevelNames().size(), 90u);
}

// Something new to learn every few levels through all three chapters, and a boss (alone of its kind, with no
// waves) on every tenth level.
TEST(ContentFiles, KindsEnterOneAfterTheOtherAndEveryTenthLevelHoldsABoss) {
    const EnemyKinds& kinds = EnemyKinds::Default();
    std::map<std::string, int> firstSeen;
    int index = 0;
    for (const std::string& name : AllLevelNames()) {
        LevelData l = LevelData::Load(name, kinds);
        // The number after the underscore decides: "c1_10" gives 10 and is a boss level, "c2_7"
        // gives 7 and is not.
        const bool bossLevel = std::stoi(name.substr(name.find('_') + 1)) % 10 == 0;
        int bosses = 0;
        for (const LevelEnemy& e : l.enemies) {
            // Counts placed enemies, not kinds, so two copies of one boss in a level give 2 and
            // fail.
            bosses += kinds.Find(e.kind)->boss;
            // emplace leaves an existing entry alone, so each kind keeps the index of the first
            // level that places it. Kinds that come only with waves are not recorded.
            firstSeen.emplace(e.kind, index);
        }
        EXPECT_EQ(bosses, bossLevel ? 1 : 0) << name;
        if (bossLevel) {
            EXPECT_FALSE(l.waves) << name;
        }
        ++index;
    }
    // The map is ordered by kind name, so the level indexes have to be sorted before neighbours
    // can be compared.
    std::vector<int> entries;
    for (auto& [kind, at] : firstSeen) entries.push_back(at);
    std::sort(entries.begin(), entries.end());
    // First meetings at 0, 0, 3 and 10 pass with gaps of 0, 3 and 7; a next one at 18 would fail
    // with a gap of 8. Indexes start at 0, hence the + 1 in the message.
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LE(entries[i] - entries[i - 1], 7) << "after level " << entries[i - 1] + 1;
    EXPECT_GE(entries.back(), 60) << "the last chapter brings new kinds too";
    EXPECT_EQ(firstSeen.size(), kinds.all().size()) << "every kind is met somewhere";
}

// Each case spoils one thing in the sample level and gives the start of the message it must
// produce, with the path down to the array index.
TEST(ContentFiles, LevelFaultsNameTheFileAndTheField) {
    struct Case {
        const char* expected;
        std::function<void(eng::Json&)> spoil;
    };
    const Case cases[] = {
        {"levels/c1_1.json: floor: missing", [](eng::Json& d) { d.erase("floor"); }},
        {"levels/c1_1.json: floor.max: the floor must be at least 4 by 4",
         [](eng::Json& d) {
             // Leaves a floor of 2 by 2. The hero at z 2.5 is then off the floor too, so this also
             // holds the size check to being reported first.
             d["floor"]["max"] = {-6, 2};
         }},
        {"levels/c1_1.json: hero.position: [0, 40] is off the floor",
         [](eng::Json& d) {
             d["hero"]["position"] = {0, 40};
         }},
        {"levels/c1_1.json: hero.position: [0, 12] is inside a wall or prop",
         [](eng::Json& d) {
             // The centre of the wall, well within the floor, so only the overlap can be at fault.
             d["hero"]["position"] = {0, 12};
         }},
        {"levels/c1_1.json: enemies: a level needs at least one enemy",
         [](eng::Json& d) { d["enemies"] = eng::Json::array(); }},
        {"levels/c1_1.json: enemies[1].kind: unknown enemy kind 'zombi'",
         [](eng::Json& d) { d["enemies"][1]["kind"] = "zombi"; }},
        {"levels/c1_1.json: enemies[0].position: expected [x, z]",
         [](eng::Json& d) { d["enemies"][0]["position"] = {1}; }},
        {"levels/c1_1.json: enemies[0].position[1]: expected a number",
         [](eng::Json& d) {
             d["enemies"][0]["position"] = {1, "a"};
         }},
        {"levels/c1_1.json: enemies[0].position: [5, 20] is inside a wall or prop",
         [](eng::Json& d) {
             // The centre of the crate, which is a prop, where the hero's case above uses a wall.
             d["enemies"][0]["position"] = {5, 20};
         }},
        {"levels/c1_1.json: enemies[1].friends[0]: an enemy cannot be its own friend",
         [](eng::Json& d) { d["enemies"][1]["friends"] = {1}; }},
        {"levels/c1_1.json: enemies[1].friends[0]: no enemy 7 (the level has 2)",
         [](eng::Json& d) { d["enemies"][1]["friends"] = {7}; }},
        {"levels/c1_1.json: enemies[0].group: must not be negative",
         [](eng::Json& d) { d["enemies"][0]["group"] = -2; }},
        {"levels/c1_1.json: enemies[0].group: expected a whole number",
         [](eng::Json& d) { d["enemies"][0]["group"] = 1.5; }},
        {"levels/c1_1.json: enemies[0].agroRadus: unknown field",
         [](eng::Json& d) { d["enemies"][0]["agroRadus"] = 3; }},
        {"levels/c1_1.json: walls[0].size: every extent must be above 0",
         [](eng::Json& d) {
             d["walls"][0]["size"] = {4, 0, 1};
         }},
        {"levels/c1_1.json: waves.doors[0]: [-9, 25] is off the floor",
         [](eng::Json& d) {
             // One unit beyond the floor's left edge at x -8.
             d["waves"]["doors"][0] = {-9, 25};
         }},
        {"levels/c1_1.json: waves.enemiesToSpawn: needs at least three kinds",
         [](eng::Json& d) {
             d["waves"]["enemiesToSpawn"] = {"walker", "runner"};
         }},
        {"levels/c1_1.json: waves.maxEnemiesPerWave: must not be below minEnemiesPerWave",
         [](eng::Json& d) { d["waves"]["maxEnemiesPerWave"] = 1; }},
        {"levels/c1_1.json: waves.timeBetweenWaves: must be above 0",
         [](eng::Json& d) { d["waves"]["timeBetweenWaves"] = 0; }},
        {"levels/c1_1.json: waves.enemiesToSpawn[2]: unknown enemy kind 'boss'",
         [](eng::Json& d) { d["waves"]["enemiesToSpawn"][2] = "boss"; }},
        {"levels/c1_1.json: smokeZone.size: expected [x, z] extents",
         [](eng::Json& d) {
             // Each inner pair begins with a string, so these braces build an object; the plain
             // number pairs in the other cases build arrays.
             d["smokeZone"] = {{"center", {0, 3}}, {"size", 5}};
         }},
    };
    for (const Case& c : cases) {
        std::string msg = LevelError(c.spoil);
        // rfind from position 0 matches only at the start, so text may follow the expected part.
        // An empty message, from a level that loaded after all, fails as well.
        EXPECT_EQ(msg.rfind(c.expected, 0), 0u) << "expected: " << c.expected << "\n     got: " << msg;
    }
    // The unspoiled sample must load, or the cases above could be failing for a reason of their
    // own.
    EXPECT_EQ(LevelError([](eng::Json&) {}), "");
}

TEST(ContentFiles, KindFaultsNameTheKindAndTheField) {
    struct Case {
        const char* expected;
        std::function<void(eng::Json&)> spoil;
    };
    // Some cases reach into the file by position: the walker's first transition and the first
    // event of the shield's third state. Reordering those in enemies.json can break a case without
    // any fault in the loader.
    const Case cases[] = {
        {"enemies.json: kinds.walker.health: must be above 0",
         [](eng::Json& d) { d["kinds"]["walker"]["health"] = 0; }},
        {"enemies.json: kinds.heavy.body.radius: wider than the navigation mesh's agent radius (0.5)",
         [](eng::Json& d) { d["kinds"]["heavy"]["body"]["radius"] = 0.7; }},
        {"enemies.json: kinds.runner.zombie.fireRate: missing",
         [](eng::Json& d) { d["kinds"]["runner"]["zombie"].erase("fireRate"); }},
        {"enemies.json: kinds.heavy.zombie.agroRadus: unknown field",
         [](eng::Json& d) { d["kinds"]["heavy"]["zombie"]["agroRadus"] = 7; }},
        {"enemies.json: kinds.walker.attacker.type: unknown attacker 'Bite'",
         [](eng::Json& d) { d["kinds"]["walker"]["attacker"]["type"] = "Bite"; }},
        {"enemies.json: kinds.walker.look.color: expected a colour",
         [](eng::Json& d) { d["kinds"]["walker"]["look"]["color"] = "green"; }},
        {"enemies.json: kinds.walker.animator: animator walker: transition to unknown state 'jump'",
         [](eng::Json& d) { d["kinds"]["walker"]["animator"]["transitions"][0]["to"] = "jump"; }},
        {"enemies.json: kinds.shield.animator: no clip calls attackDamage",
         [](eng::Json& d) { d["kinds"]["shield"]["animator"]["states"][2]["events"].erase(0); }},
        {"enemies.json: kinds.walker.animator: state 'attack' calls AfterAttack after zombie.fireRate",
         [](eng::Json& d) { d["kinds"]["walker"]["zombie"]["fireRate"] = 0.5; }},
        {"enemies.json: kinds: expected an object of at least one kind",
         [](eng::Json& d) { d["kinds"] = eng::Json::object(); }},
    };
    for (const Case& c : cases) {
        std::string msg = KindError(c.spoil);
        EXPECT_EQ(msg.rfind(c.expected, 0), 0u) << "expected: " << c.expected << "\n     got: " << msg;
    }
}

TEST(ContentFiles, UnreadableFilesAreNamed) {
    try {
        LevelData::Load("c9_9", EnemyKinds::Default());
        // FAIL returns from the test at once, so the later steps do not run after a load that
        // should have been refused.
        FAIL() << "a missing level file loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("levels/c9_9.json: cannot be read", 0), 0u) << e.what();
    }
    // The path given to Load replaces where the file is read from, while the messages still name
    // it after the level asked for, as levels/c1_2.json.
    const std::string path = testing::TempDir() + "/broken_level.json";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(path) << "{\"name\": \"c1_2\",";
    try {
        LevelData::Load("c1_2", EnemyKinds::Default(), path);
        FAIL() << "a broken file loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("levels/c1_2.json: not valid JSON", 0), 0u) << e.what();
    }
    std::ofstream(path) << GoodLevel().dump();  // a good level saved under another level's name
    try {
        LevelData::Load("c1_2", EnemyKinds::Default(), path);
        FAIL() << "a level loaded under another name";
    } catch (const ContentError& e) {
        // Compared whole, since both names belong to the message; the two checks above fix only
        // the start and leave the rest open.
        EXPECT_STREQ(e.what(), "levels/c1_2.json: name: 'c1_1' does not match the file's level 'c1_2'");
    }
}
