// The catalogue: loading and its error messages, derived lists, lookups, random picks, the shipped content.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "data/ItemDatabase.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"

namespace {

// The smallest catalogue the game accepts.
eng::Json MinimalCatalogue() {
    // The order of this list matters to the tests below, which spoil entries by index: 0 to 9 are
    // the ten types with ids 1 to 10, 10 is the parts item, 11 is Gold and 12 is Crystals. Adding
    // an entry in the middle shifts those indexes and the expected messages.
    eng::Json items = eng::Json::array();
    int id = 1;
    for (const char* t :
         {"automat", "pistol", "snipe", "shotgun", "head", "body", "legs", "shoes", "filler", "accessory"})
        items.push_back({{"id", id++}, {"type", t}, {"name", std::string(t) + "_One"}, {"mainSprite", t}});
    // The id matters: the error test changes it to 29 and expects the file to be refused.
    items.push_back({{"id", 28}, {"type", "parts"}, {"name", "Parts"}, {"mainSprite", "parts"}});
    items.push_back({{"id", 90}, {"type", "custom"}, {"name", "Gold"}, {"mainSprite", "gold"}});
    items.push_back({{"id", 91}, {"type", "custom"}, {"name", "Crystals"}, {"mainSprite", "crystals"}});
    // Id 0 marks the starting hero, without whom loading fails.
    eng::Json hero = {{"id", 0},
                      {"name", "Jack"},
                      {"gender", "male"},
                      {"description", ""},
                      {"avatar", "a"},
                      {"skillIcon", "s"},
                      {"power", 15},
                      {"health", 200},
                      {"crit", 0},
                      {"critDmg", 0},
                      {"dodge", 0},
                      {"accuracy", 0},
                      {"armor", 0},
                      {"priceGold", 0},
                      {"priceCrystals", 0},
                      {"priceMoney", 0},
                      {"isPremiumChar", false}};
    eng::Json plates = eng::Json::array();
    int pid = 1;
    // Skill plates are looked up by exact name, upper and lower case included. The error test
    // respells entry 4, strongBody, as "strongbody" and expects a refusal.
    for (const char* n : {"reinforcedBullets", "penetration", "critMastery", "dodge", "strongBody", "sapper",
                          "extraHealing", "goldDigger"})
        plates.push_back({{"id", pid++},
                          {"name", n},
                          {"mainSprite", n},
                          {"title", n},
                          {"description", ""},
                          {"minChapterRequired", 1},
                          {"skillCoeff", 1}});
    eng::Json chapter = {{"id", 0},           {"isActive", true}, {"name", "One"},
                         {"mainSprite", "c"}, {"minPower", 1},    {"maxPower", 2}};
    // The braces around hero and chapter turn each into a list of one, which the tests reach as
    // characters[0] and chapters[0].
    return {{"items", items}, {"characters", {hero}}, {"chapters", {chapter}}, {"skillPlates", plates}};
}

// Gives each test a new engine and a new catalogue in its scene. The engine must be declared
// before db, because members are initialised in that order and db is created from engine.scene().
// The shipped-content test reads db without loading anything, so Create has to leave the shipped
// catalogue in it; the other tests replace that with the small one when they need known contents.
class ItemDatabaseTest : public ::testing::Test {
protected:
    eng::Engine engine;
    ItemDatabase& db = ItemDatabase::Create(engine.scene());
};

TEST_F(ItemDatabaseTest, FirstInstanceIsTheLiveOne) {
    EXPECT_EQ(ItemDatabase::Instance, &db);
    EXPECT_EQ(&ItemDatabase::Get(), &db);
    // A second database does not take over: Instance stays on the first, and the newcomer's game
    // object is destroyed.
    ItemDatabase& second = ItemDatabase::Create(engine.scene());
    EXPECT_EQ(ItemDatabase::Instance, &db);
    EXPECT_TRUE(second.gameObject().destroyed());
}

TEST_F(ItemDatabaseTest, DerivedListsLeaveOutPistolsPartsAndCustom) {
    db.LoadCatalogueJson(MinimalCatalogue(), "mini.json");
    auto types = [](const std::vector<InvItemRef>& l) {
        std::vector<std::string> t;
        for (auto& e : l) t.push_back(e->type);
        return t;
    };
    // The order is part of the check: weapons first, then filler and accessory, then armour,
    // whatever the order in the file. The pistol is in this list but missing from allWeapons
    // below.
    EXPECT_EQ(types(db.allItems), (std::vector<std::string>{"automat", "pistol", "snipe", "shotgun", "filler",
                                                            "accessory", "head", "body", "legs", "shoes"}));
    EXPECT_EQ(types(db.allWeapons), (std::vector<std::string>{"automat", "snipe", "shotgun"}));
    EXPECT_EQ(types(db.allArmors), (std::vector<std::string>{"head", "body", "legs", "shoes"}));
    EXPECT_EQ(types(db.allAccessories), (std::vector<std::string>{"filler", "accessory"}));
    EXPECT_EQ(db.GetPartsItem()->id, 28);
    EXPECT_EQ(db.GetGoldItem()->name, "Gold");
    EXPECT_EQ(db.GetCrystalsItem()->name, "Crystals");
    EXPECT_EQ(db.GetItemById(3)->type, "snipe");
    EXPECT_EQ(db.GetItemById(28), nullptr);  // parts are not among allItems
    EXPECT_EQ(db.GetItemById(777), nullptr);
}

TEST(ItemDatabaseStatic, ParentTypes) {
    // The mapping is wider than the derived lists: pistol counts as a weapon and parts as an
    // accessory, though allWeapons and allAccessories leave them out. A name that is no child type
    // with a parent, such as custom or the parent name weapon itself, gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"automat", "weapon"},      {"pistol", "weapon"},   {"shoes", "armor"}, {"filler", "accessory"},
        {"accessory", "accessory"}, {"parts", "accessory"}, {"custom", ""},     {"weapon", ""}};
    for (auto [child, parent] : cases) EXPECT_EQ(ItemDatabase::GetItemParentType(child), parent) << child;
    // Rolls run from 0 to 100. Below 25 is a weapon, 25 to 71 with both ends included is armour,
    // and anything above 71 is an accessory, so the shares are about 25, 46 and 29 percent.
    const std::pair<float, const char*> rolls[] = {{0, "weapon"}, {24.99f, "weapon"},    {25, "armor"},
                                                   {71, "armor"}, {71.01f, "accessory"}, {100, "accessory"}};
    for (auto [r, parent] : rolls) EXPECT_EQ(ItemDatabase::ParentTypeForRoll(r), parent) << r;
}

TEST_F(ItemDatabaseTest, RandomPicksStayInTheirLists) {
    eng::Random::Seed(5);
    std::set<std::string> weaponTypes;
    for (int i = 0; i < 300; ++i) {
        // With the flag set, a weapon pick is narrowed to automats; without it, it may be any type
        // in allWeapons.
        EXPECT_EQ(db.GetRandomItemByType("weapon", true)->type, "automat");
        weaponTypes.insert(db.GetRandomItemByType("weapon", false)->type);
        EXPECT_EQ(ItemDatabase::GetItemParentType(db.GetRandomItemByType("armor", false)->type), "armor");
        EXPECT_EQ(ItemDatabase::GetItemParentType(db.GetRandomItemByType("accessory", false)->type),
                  "accessory");
    }
    // Equality checks both directions: 300 draws must have produced all three types, and never a
    // pistol.
    EXPECT_EQ(weaponTypes, (std::set<std::string>{"automat", "snipe", "shotgun"}));
    // The argument is a parent type. Parts is a child type, so there is no list to draw from and
    // the result is null.
    EXPECT_EQ(db.GetRandomItemByType("parts", false), nullptr);
}

TEST_F(ItemDatabaseTest, DuplicateIdsAreReportedOncePerEntry) {
    eng::Json doc = MinimalCatalogue();
    doc["items"][4]["id"] = 2;  // "head" takes the pistol's id
    // Duplicate ids do not stop the load; they only appear in the lines that ValidateIds returns.
    db.LoadCatalogueJson(doc, "dup.json");
    auto lines = db.ValidateIds();
    // Matches by prefix, since the item's name follows. Both holders of id 2, the pistol and the
    // head, get a line of their own, and the total below counts both as well.
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.rfind("Items DB Duplicated ID 2 name - ", 0) == 0; }),
              2);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Total ITEMS duplicated - 2"), lines.end());
    // The count and the highest id cover allItems only. Parts (28), Gold (90) and Crystals (91)
    // are left out, so both figures are 10.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Total ITEMS - 10"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "MAX ITEM ID - 10"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Total Chars duplicated - 0"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "MAX Chapter ID - 0"), lines.end());
}

// One way to break a good catalogue: spoil changes a copy of the small one, and message is how the
// resulting error must begin. The label what only appears in failure output.
struct BadCase {
    const char* what;
    std::function<void(eng::Json&)> spoil;
    const char* message;
};

TEST_F(ItemDatabaseTest, ErrorsNameTheFileTheEntryAndTheField) {
    // The cases fall into two groups. The first seven break the form of an entry or list, and
    // their messages give the index, the id where the entry has one, and the field. The last four
    // leave each entry well formed but break a rule of the whole file: the first parts item, the
    // pair of custom items, the starting hero, and the named skill plates.
    const BadCase cases[] = {
        {"missing field", [](eng::Json& d) { d["items"][0].erase("name"); },
         "bad.json: items[0] (id 1): field \"name\" is missing"},
        {"wrong type", [](eng::Json& d) { d["characters"][0]["health"] = "lots"; },
         "bad.json: characters[0] (id 0): field \"health\" must be a whole number, got \"lots\""},
        {"fraction for an int", [](eng::Json& d) { d["chapters"][0]["minPower"] = 1.5; },
         "bad.json: chapters[0] (id 0): field \"minPower\" must be a whole number, got 1.5"},
        {"unknown child type", [](eng::Json& d) { d["items"][2]["type"] = "rifle"; },
         "bad.json: items[2] (id 3): field \"type\" names an unknown child type \"rifle\""},
        {"misspelt field", [](eng::Json& d) { d["skillPlates"][1]["skilCoeff"] = 2; },
         "bad.json: skillPlates[1] (id 2): unknown field \"skilCoeff\""},
        {"entry not an object", [](eng::Json& d) { d["chapters"][0] = 5; },
         "bad.json: chapters[0]: must be an object"},
        {"missing list", [](eng::Json& d) { d.erase("skillPlates"); },
         "bad.json: list \"skillPlates\" is missing"},
        {"parts first", [](eng::Json& d) { d["items"][10]["id"] = 29; },
         "bad.json: the first \"parts\" item"},
        {"custom pair", [](eng::Json& d) { d["items"].erase(12); }, "bad.json: \"custom\" needs"},
        {"starting hero", [](eng::Json& d) { d["characters"][0]["id"] = 4; },
         "bad.json: needs the starting hero"},
        {"skill names", [](eng::Json& d) { d["skillPlates"][4]["name"] = "strongbody"; },
         "bad.json: needs a skill plate named \"strongBody\""},
    };
    // Loads a valid catalogue first, so there is a known state, ten items and one character, that
    // each rejected file must leave untouched.
    db.LoadCatalogueJson(MinimalCatalogue(), "good.json");
    for (const auto& c : cases) {
        // Each case starts from a new copy, so the damage of one case cannot cause the error of
        // the next.
        eng::Json doc = MinimalCatalogue();
        c.spoil(doc);
        try {
            db.LoadCatalogueJson(doc, "bad.json");
            // Reached only if the load did not throw. ADD_FAILURE records this and lets the
            // remaining cases run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const CatalogueError& e) {
            // Compares only the start of the message, because several expected texts stop before
            // the end of the sentence.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.what << ": " << e.what();
        }
        // A rejected file leaves the catalogue as it was.
        EXPECT_EQ(db.allItems.size(), 10u) << c.what;
        EXPECT_EQ(db.characters.size(), 1u) << c.what;
    }
}

TEST_F(ItemDatabaseTest, UnreadableFilesAreErrorsToo) {
    // A file that cannot be opened raises the same exception type as bad contents, so a caller
    // needs only one handler.
    EXPECT_THROW(db.LoadCatalogue("/nonexistent/catalogue.json"), CatalogueError);
}

// What the issue asks of the shipped catalogue.
TEST_F(ItemDatabaseTest, ShippedCatalogueIsComplete) {
    // Minimum numbers per type, 50 items in all. Adding content keeps the test passing; removing
    // it below these numbers does not.
    std::map<std::string, size_t> atLeast{{"automat", 6}, {"pistol", 6},   {"snipe", 6}, {"shotgun", 6},
                                          {"head", 4},    {"body", 4},     {"legs", 4},  {"shoes", 4},
                                          {"filler", 4},  {"accessory", 6}};
    const std::map<std::string, const std::vector<InvItemRef>*> lists{
        {"automat", &db.automat}, {"pistol", &db.pistol},      {"snipe", &db.snipe}, {"shotgun", &db.shotgun},
        {"head", &db.head},       {"body", &db.body},          {"legs", &db.legs},   {"shoes", &db.shoes},
        {"filler", &db.filler},   {"accessory", &db.accessory}};
    for (auto& [type, n] : atLeast) EXPECT_GE(lists.at(type)->size(), n) << type;
    for (const std::string& line : db.ValidateIds())
        if (line.find("duplicated - ") != std::string::npos) {
            EXPECT_EQ(line.back(), '0') << line;
        }

    const auto& heroes = db.characters;
    ASSERT_GE(heroes.size(), 5u);
    // Each call asks whether at least one hero fits, so different heroes may satisfy different
    // lines. Conditions that must hold for the same hero stand together in one predicate, as for
    // hero 0, who must cost neither gold nor crystals.
    auto any = [&](auto pred) { return std::any_of(heroes.begin(), heroes.end(), pred); };
    EXPECT_TRUE(any([](auto& h) { return h->id == 0 && h->priceGold <= 0 && h->priceCrystals <= 0; }));
    EXPECT_TRUE(any([](auto& h) { return h->priceGold > 0; }));
    EXPECT_TRUE(any([](auto& h) { return h->priceCrystals > 0; }));
    // Ties the money price to id 2 in particular, so renumbering the heroes breaks this line even
    // if one is still sold for money.
    EXPECT_TRUE(any([](auto& h) { return h->id == 2 && h->priceMoney > 0; }));
    EXPECT_TRUE(any([](auto& h) { return h->isPremiumChar; }));
    EXPECT_TRUE(any([](auto& h) { return h->gender == "male"; }));
    EXPECT_TRUE(any([](auto& h) { return h->gender == "female"; }));

    std::set<int> active;
    int inactive = 0;
    for (auto& c : db.chapters) {
        if (c->isActive)
            active.insert(c->id);
        else
            ++inactive;
        EXPECT_LT(c->minPower, c->maxPower) << c->name;
    }
    // Active chapters are fixed exactly, so switching on another one means changing this set. At
    // least one inactive chapter must remain too.
    EXPECT_EQ(active, (std::set<int>{0, 1, 2}));
    EXPECT_GE(inactive, 1);

    std::set<int> chaptersRequired;
    for (auto& s : db.skillPlates) {
        chaptersRequired.insert(s->minChapterRequired);
        EXPECT_GT(s->skillCoeff, 0) << s->name;
    }
    EXPECT_EQ(db.skillPlates.size(), 8u);
    // Required chapters are numbered from 1, while the chapter ids above start at 0. Each of the
    // three must unlock at least one plate.
    EXPECT_EQ(chaptersRequired, (std::set<int>{1, 2, 3}));
}

}  // namespace
