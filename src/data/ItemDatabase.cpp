/*
 * Loads the game's catalogue from JSON, checks it strictly and answers lookups and random picks
 * from it. A load reads each entry through EntryReader into a scratch database, checks what the
 * game depends on, and then moves the lists into the live object and rebuilds the derived ones. A
 * CatalogueError during reading or checking therefore leaves the previous lists as they were.
 * Lookups and random picks need a completed load, and they hand out shared pointers to the same
 * const templates that the lists hold.
 */
#include "data/ItemDatabase.h"

#include <algorithm>
#include <fstream>
#include <set>

#include "data/Config.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

// The skills the stats recognise by name; the catalogue must hold a plate for each.
const char* const kSkillNames[] = {"reinforcedBullets", "penetration", "critMastery",  "dodge",
                                   "strongBody",        "sapper",      "extraHealing", "goldDigger"};
// LoadCatalogueJson insists that the first parts entry has this id, which lets GetPartsItem go by
// position.
constexpr int kCraftingPartId = 28;

// Reads one catalogue entry, naming the file, the entry and the field in every complaint.
class EntryReader {
public:
    // The entry is kept by reference, so the JSON document must outlive the reader. The field
    // getters rely on this object check having passed.
    EntryReader(const eng::Json& e, std::string where) : e_(e), where_(std::move(where)) {
        if (!e_.is_object()) Fail("must be an object, got " + e_.dump());
    }
    // A number written with a fraction, such as 5.0, is refused here, while Float also takes whole
    // numbers.
    int Int(const char* f) {
        const eng::Json& v = Get(f);
        if (!v.is_number_integer() && !v.is_number_unsigned()) WrongType(f, "a whole number", v);
        return v.get<int>();
    }
    float Float(const char* f) {
        const eng::Json& v = Get(f);
        if (!v.is_number()) WrongType(f, "a number", v);
        return v.get<float>();
    }
    bool Bool(const char* f) {
        const eng::Json& v = Get(f);
        if (!v.is_boolean()) WrongType(f, "true or false", v);
        return v.get<bool>();
    }
    std::string String(const char* f) {
        const eng::Json& v = Get(f);
        if (!v.is_string()) WrongType(f, "a text", v);
        return v.get<std::string>();
    }
    /// Every field of the entry must have been read: anything else is a misspelling.
    void Done() {
        // Works by comparing the entry's keys with the names Get recorded, so it must run after
        // all fields have been read. A field left unread by the fill function would be reported as
        // unknown.
        for (auto it = e_.begin(); it != e_.end(); ++it)
            if (!seen_.count(it.key())) Fail("unknown field \"" + it.key() + "\"");
    }
    [[noreturn]] void Fail(const std::string& what) const { throw CatalogueError(where_ + ": " + what); }
    [[noreturn]] void FailField(const char* f, const std::string& what) const {
        Fail(std::string("field \"") + f + "\" " + what);
    }

private:
    // The name is recorded before the lookup. The returned reference points into the document, and
    // a missing field throws, so there are no optional fields or defaults.
    const eng::Json& Get(const char* f) {
        seen_.insert(f);
        auto it = e_.find(f);
        if (it == e_.end()) FailField(f, "is missing");
        return *it;
    }
    [[noreturn]] void WrongType(const char* f, const char* want, const eng::Json& got) const {
        FailField(f, std::string("must be ") + want + ", got " + got.dump());
    }
    const eng::Json& e_;
    std::string where_;
    std::set<std::string> seen_;
};

// Builds a prefix such as "catalogue.json: items[3] (id 12)". It runs before the entry has been
// validated, so the id is added just when the entry is an object with a whole-number id. The index
// counts from 0.
std::string Where(const std::string& source, const char* list, size_t index, const eng::Json& e) {
    std::string w = source + ": " + list + "[" + std::to_string(index) + "]";
    if (e.is_object())
        if (auto id = e.find("id"); id != e.end() && id->is_number_integer()) w += " (id " + id->dump() + ")";
    return w;
}

// An empty list passes here; whether that is acceptable is decided by the later checks in
// LoadCatalogueJson.
const eng::Json& List(const eng::Json& doc, const std::string& source, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end()) throw CatalogueError(source + ": list \"" + key + "\" is missing");
    if (!it->is_array()) throw CatalogueError(source + ": \"" + key + "\" must be a list");
    return *it;
}

// Reads the list `key`: each entry through fill(reader, entry), then checked for fields nobody read.
template <class T, class Fill>
std::vector<std::shared_ptr<const T>> ReadEntries(const eng::Json& doc, const std::string& source,
                                                  const char* key, Fill fill) {
    // Entries are filled while still mutable and become const when they enter the result, which
    // keeps the authored order. The first bad entry throws and discards the whole list.
    std::vector<std::shared_ptr<const T>> out;
    const eng::Json& list = List(doc, source, key);
    for (size_t i = 0; i < list.size(); ++i) {
        EntryReader r(list[i], Where(source, key, i, list[i]));
        auto e = std::make_shared<T>();
        fill(r, *e);
        r.Done();
        out.push_back(std::move(e));
    }
    return out;
}

// Each entry that shares its id is counted, not each id: ids 5, 5 and 7 give two duplicate lines
// and a duplicated total of 2. Comparing every entry with the whole list takes quadratic time. The
// maximum starts at 0, so an empty list reports 0.
template <class T>
void ReportDuplicates(const std::vector<std::shared_ptr<const T>>& list, const char* label,
                      const char* totalDup, const char* total, const char* maxLabel,
                      std::vector<std::string>& out) {
    int duplicated = 0, maxId = 0;
    for (const auto& e : list) {
        maxId = std::max(maxId, e->id);
        auto same = std::count_if(list.begin(), list.end(), [&](const auto& o) { return o->id == e->id; });
        if (same > 1) {
            out.push_back(std::string(label) + std::to_string(e->id) + " name - " + e->name);
            ++duplicated;
        }
    }
    out.push_back(totalDup + std::to_string(duplicated));
    out.push_back(total + std::to_string(list.size()));
    out.push_back(maxLabel + std::to_string(maxId));
}

}  // namespace

// The keys are the same ones the loader reads for "items". A key added on one side alone would
// break reading the output back, because the loader refuses both missing and unknown fields.
void to_json(eng::Json& j, const InvItemDataScriptAble& e) {
    j = eng::Json{{"id", e.id}, {"type", e.type}, {"name", e.name}, {"mainSprite", e.mainSprite}};
}

// Mirrors the fields read for "characters" in LoadCatalogueJson; the two lists of keys have to
// change together.
void to_json(eng::Json& j, const CharacterDataScriptAble& e) {
    j = eng::Json{{"id", e.id},
                  {"name", e.name},
                  {"gender", e.gender},
                  {"description", e.description},
                  {"avatar", e.avatar},
                  {"skillIcon", e.skillIcon},
                  {"power", e.power},
                  {"health", e.health},
                  {"crit", e.crit},
                  {"critDmg", e.critDmg},
                  {"dodge", e.dodge},
                  {"accuracy", e.accuracy},
                  {"armor", e.armor},
                  {"priceGold", e.priceGold},
                  {"priceCrystals", e.priceCrystals},
                  {"priceMoney", e.priceMoney},
                  {"isPremiumChar", e.isPremiumChar}};
}

// Mirrors the fields read for "chapters"; change both together.
void to_json(eng::Json& j, const ChapterDataScriptAble& e) {
    j = eng::Json{{"id", e.id},
                  {"isActive", e.isActive},
                  {"name", e.name},
                  {"mainSprite", e.mainSprite},
                  {"minPower", e.minPower},
                  {"maxPower", e.maxPower}};
}

// Mirrors the fields read for "skillPlates"; change both together.
void to_json(eng::Json& j, const SkillPlateItemScriptAble& e) {
    j = eng::Json{{"id", e.id},
                  {"name", e.name},
                  {"mainSprite", e.mainSprite},
                  {"title", e.title},
                  {"description", e.description},
                  {"minChapterRequired", e.minChapterRequired},
                  {"skillCoeff", e.skillCoeff}};
}

ItemDatabase::~ItemDatabase() {
    // The comparison is essential: LoadCatalogueJson destroys a scratch ItemDatabase at the end of
    // each load, and that must not clear the pointer to the live one.
    if (Instance == this) Instance = nullptr;
}

ItemDatabase& ItemDatabase::Create(eng::Scene& scene) {
    eng::GameObject& go = scene.CreateObject("ItemDatabase");
    // Marks the object itself, so the component added to it lives on with it across scene changes.
    scene.DontDestroyOnLoad(go);
    return go.AddComponent<ItemDatabase>();
}

ItemDatabase& ItemDatabase::Get() {
    // An existing instance is returned without touching the engine, so the engine is required just
    // for the first creation.
    if (Instance) return *Instance;
    eng::Engine* engine = eng::Engine::TryGet();
    if (!engine) throw std::logic_error("there is no ItemDatabase and no running engine to create one in");
    return Create(engine->scene());
}

void ItemDatabase::Awake() {
    // The first database to wake becomes the shared instance; a later one leaves the pointer alone
    // and has its own object destroyed.
    if (!Instance)
        Instance = this;
    else if (Instance != this)
        gameObject().scene().Destroy(gameObject());
    LoadCatalogue(DefaultCataloguePath());
}

void ItemDatabase::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string ItemDatabase::DefaultCataloguePath() {
    // The override is read at the time of the call, so it has to be set before the database wakes
    // to affect that load.
    if (!cataloguePath.empty()) return cataloguePath;
    return eng::Paths::Content("catalogue.json");
}

void ItemDatabase::LoadCatalogue(const std::string& path) {
    eng::Json doc;
    try {
        doc = eng::LoadJsonFile(path);
    } catch (const eng::JsonError& e) {
        // Translated so that callers have one exception type to catch for both unreadable files
        // and bad content.
        throw CatalogueError(e.what());
    }
    LoadCatalogueJson(doc, path);
}

std::vector<InvItemRef>* ItemDatabase::ListForType(const std::string& t) {
    // The order must match childTypes position by position, since the index found there selects
    // the list here. A new child type needs an entry at the same place in both. The result points
    // into this object, and null means an unknown type.
    std::vector<InvItemRef>* lists[] = {&automat, &pistol, &snipe, &shotgun, &filler, &accessory,
                                        &head,    &body,   &legs,  &shoes,   &parts,  &custom};
    for (size_t i = 0; i < childTypes.size(); ++i)
        if (childTypes[i] == t) return lists[i];
    return nullptr;
}

void ItemDatabase::LoadCatalogueJson(const eng::Json& doc, const std::string& source) {
    if (!doc.is_object()) throw CatalogueError(source + ": must be an object with the catalogue lists");
    ItemDatabase fresh;  // filled completely before anything of this one changes
    // The type is checked inside the fill function, where the error can still name the entry. That
    // check also guarantees that the lookup in the loop body is not null when the item is appended
    // to its list.
    for (const auto& e : ReadEntries<InvItemDataScriptAble>(doc, source, "items", [&](EntryReader&r, auto&e) {
             e.id = r.Int("id");
             e.type = r.String("type");
             e.name = r.String("name");
             e.mainSprite = r.String("mainSprite");
             if (!fresh.ListForType(e.type))
                 r.FailField("type", "names an unknown child type \"" + e.type + "\"");
         }))
        fresh.ListForType(e->type)->push_back(e);
    fresh.characters =
        ReadEntries<CharacterDataScriptAble>(doc, source, "characters", [](EntryReader& r, auto& e) {
            e.id = r.Int("id");
            e.name = r.String("name");
            e.gender = r.String("gender");
            e.description = r.String("description");
            e.avatar = r.String("avatar");
            e.skillIcon = r.String("skillIcon");
            e.power = r.Float("power");
            e.health = r.Int("health");
            e.crit = r.Float("crit");
            e.critDmg = r.Float("critDmg");
            e.dodge = r.Float("dodge");
            e.accuracy = r.Float("accuracy");
            e.armor = r.Float("armor");
            e.priceGold = r.Int("priceGold");
            e.priceCrystals = r.Int("priceCrystals");
            e.priceMoney = r.Float("priceMoney");
            e.isPremiumChar = r.Bool("isPremiumChar");
        });
    fresh.chapters = ReadEntries<ChapterDataScriptAble>(doc, source, "chapters", [](EntryReader& r, auto& e) {
        e.id = r.Int("id");
        e.isActive = r.Bool("isActive");
        e.name = r.String("name");
        e.mainSprite = r.String("mainSprite");
        e.minPower = r.Int("minPower");
        e.maxPower = r.Int("maxPower");
    });
    fresh.skillPlates =
        ReadEntries<SkillPlateItemScriptAble>(doc, source, "skillPlates", [](EntryReader& r, auto& e) {
            e.id = r.Int("id");
            e.name = r.String("name");
            e.mainSprite = r.String("mainSprite");
            e.title = r.String("title");
            e.description = r.String("description");
            e.minChapterRequired = r.Int("minChapterRequired");
            e.skillCoeff = r.Float("skillCoeff");
        });
    // Missing lists were already refused while reading, so this pass catches the opposite case, a
    // misspelled or extra top-level key.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        if (k != "items" && k != "characters" && k != "chapters" && k != "skillPlates")
            throw CatalogueError(source + ": unknown list \"" + k + "\"");
    }

    // What the game relies on by position, id or name.
    if (fresh.parts.empty() || fresh.parts[0]->id != kCraftingPartId)
        throw CatalogueError(source + ": the first \"parts\" item must be the crafting part with id 28");
    // GetGoldItem and GetCrystalsItem take positions 0 and 1. The check covers the count alone, so
    // the order of the two entries is up to the catalogue's author.
    if (fresh.custom.size() < 2)
        throw CatalogueError(source +
                             ": \"custom\" needs the gold entry first and the crystals entry second");
    // Together these make allWeapons, allArmors, allAccessories and the automat list non-empty, so
    // random picks by parent type have something to choose from. Pistol, snipe and shotgun may be
    // empty.
    for (const char* t : {"automat", "head", "body", "legs", "shoes", "filler", "accessory"})
        if (fresh.ListForType(t)->empty())
            throw CatalogueError(source + ": needs at least one item of type \"" + t + "\"");
    if (std::none_of(fresh.characters.begin(), fresh.characters.end(), [](auto& c) { return c->id == 0; }))
        throw CatalogueError(source + ": needs the starting hero with id 0");
    // Names are compared exactly, including case. Further plates with other names are allowed.
    for (const char* skill : kSkillNames)
        if (std::none_of(fresh.skillPlates.begin(), fresh.skillPlates.end(),
                         [&](auto& s) { return s->name == skill; }))
            throw CatalogueError(source + ": needs a skill plate named \"" + skill + "\"");

    // All checks are done by now, so the live lists start to change here. Templates that other
    // code still holds through an InvItemRef stay alive after their list is replaced.
    for (const std::string& t : childTypes) *ListForType(t) = std::move(*fresh.ListForType(t));
    characters = std::move(fresh.characters);
    chapters = std::move(fresh.chapters);
    skillPlates = std::move(fresh.skillPlates);
    // Must follow the moves: the derived lists hold their own pointers and would otherwise keep
    // offering templates from the previous load.
    BuildDerivedLists();
    if (Config::debugMode)
        for (const std::string& line : ValidateIds()) eng::Log::Info("{}", line);
}

void ItemDatabase::BuildDerivedLists() {
    // Copies the shared pointers, not the templates, in the order the lists are named. That order
    // decides which entry GetItemById finds first when an id is repeated.
    auto join = [](std::initializer_list<const std::vector<InvItemRef>*> lists) {
        std::vector<InvItemRef> out;
        for (auto* l : lists) out.insert(out.end(), l->begin(), l->end());
        return out;
    };
    allItems = join({&automat, &pistol, &snipe, &shotgun, &filler, &accessory, &head, &body, &legs, &shoes});
    allWeapons = join({&automat, &snipe, &shotgun});
    allArmors = join({&head, &body, &legs, &shoes});
    allAccessories = join({&filler, &accessory});
}

// Duplicates are reported and do not stop a load. Items are taken from allItems, so parts, custom
// entries and skill plates are not covered.
std::vector<std::string> ItemDatabase::ValidateIds() const {
    std::vector<std::string> out;
    ReportDuplicates(allItems, "Items DB Duplicated ID ", "Total ITEMS duplicated - ", "Total ITEMS - ",
                     "MAX ITEM ID - ", out);
    ReportDuplicates(characters, "Character DB Duplicated ID ", "Total Chars duplicated - ", "Total Chars - ",
                     "MAX Character ID - ", out);
    ReportDuplicates(chapters, "Chapter DB Duplicated ID ", "Total Chapters duplicated - ",
                     "Total Chapters - ", "MAX Chapter ID - ", out);
    return out;
}

InvItemRef ItemDatabase::GetItemById(int id) const {
    // Searches equipment alone, because allItems leaves out parts and custom. The crafting part,
    // gold and crystals have their own getters below.
    for (const auto& e : allItems)
        if (e->id == id) return e;
    return nullptr;
}

std::string ItemDatabase::GetItemParentType(const std::string& childType) {
    auto in = [&](const std::vector<std::string>& l) {
        return std::find(l.begin(), l.end(), childType) != l.end();
    };
    if (in(weaponsTypes)) return "weapon";
    if (in(armorsTypes)) return "armor";
    if (in(accessoriesTypes)) return "accessory";
    return "";
}

std::string ItemDatabase::GetRandomItemParentType() {
    return ParentTypeForRoll(eng::Random::Range(0.f, 100.f));
}

std::string ItemDatabase::ParentTypeForRoll(float r) {
    // Both bounds belong to armor: rolls of exactly 25 and 71 give "armor". For an even roll over
    // 0 to 100 this makes about 25% weapons, 46% armor and 29% accessories.
    if (r < 25) return "weapon";
    if (r > 71) return "accessory";
    return "armor";
}

InvItemRef ItemDatabase::GetRandomItemByType(const std::string& type, bool forceAutomat) const {
    // Takes parent types, so a child type such as "automat" leaves the list null and yields null.
    // The forceAutomat flag has no effect on armor or accessories.
    const std::vector<InvItemRef>* list = nullptr;
    if (type == "weapon")
        list = forceAutomat ? &automat : &allWeapons;
    else if (type == "armor")
        list = &allArmors;
    else if (type == "accessory")
        list = &allAccessories;
    if (!list || list->empty()) return nullptr;
    // Passing the size as the upper bound relies on the integer Range leaving that bound out.
    return (*list)[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(list->size())))];
}

InvItemRef ItemDatabase::GetPartsItem() const {
    // On a database that has not been loaded, at() throws std::out_of_range, as it does in the two
    // getters below.
    return parts.at(0);
}
InvItemRef ItemDatabase::GetGoldItem() const {
    return custom.at(0);
}
InvItemRef ItemDatabase::GetCrystalsItem() const {
    return custom.at(1);
}
