/*
 * Converts the live player model to a save record and back, and decides which records may be
 * stored or loaded. A save goes from BuildSaveData through Validate to SaveWriter, and its outcome
 * comes back later through DeliverResults, which updates lastSaveError and raises SaveFailed. A
 * load goes through DecodeAndValidate first and LoadProgress second, because LoadProgress itself
 * checks nothing about the record. The modelReady flag joins the two: until it is set,
 * SaveProgress refuses to write, so an empty model cannot replace a stored player.
 */
#include "persistence/PlayerProgress.h"

#include <algorithm>
#include <map>

#include "data/ItemDatabase.h"
#include "data/LevelStats.h"
#include "engine/base/Base64.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/DailyRewards.h"
#include "persistence/SaveWriter.h"
#include "progression/PlayerStats.h"

namespace {

// The one item id that TemplateFor resolves through GetPartsItem instead of GetItemById.
constexpr int kPartsTemplateId = 28;
// The slot names a record may use. CheckPossible relies on the accessory slots, and no others,
// starting with "acc".
const std::vector<std::string> kSlots{"gun",    "head", "body", "legs", "shoes",
                                      "filler", "acc1", "acc2", "acc3"};

bool Contains(const std::vector<std::string>& list, const std::string& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

std::string Joined(const std::vector<std::string>& list) {
    std::string s;
    for (const auto& v : list) s += (s.empty() ? "" : ", ") + v;
    return s;
}

// The path comes first so the message points at the field, as in "gold: -5 is negative". It never
// returns, so the code after a failed check can count on the condition.
[[noreturn]] void Fail(const std::string& path, const std::string& why) {
    throw SaveRecordError(path + ": " + why);
}

// The value is written as JSON, so an empty or oddly spaced text still shows between quotes in the
// message.
void CheckIn(const std::string& path, const std::string& v, const std::vector<std::string>& allowed,
             const char* what) {
    if (!Contains(allowed, v))
        Fail(path, eng::Json(v).dump() + " is not " + what + " (" + Joined(allowed) + ")");
}

// A missing catalogue is reported as a SaveRecordError because callers such as IsGood catch only
// that type. While the catalogue is not loaded, IsGood therefore answers false even for a sound
// record.
const ItemDatabase& Catalogue() {
    try {
        return ItemDatabase::Get();
    } catch (const std::logic_error& e) {
        throw SaveRecordError(std::string("the catalogue is not loaded: ") + e.what());
    }
}

InvItemRef TemplateFor(const ItemDatabase& db, int id) {
    return id == kPartsTemplateId ? db.GetPartsItem() : db.GetItemById(id);
}

eng::DateTime ParsedDate(const std::string& text) {
    // The decoder has checked every date of a stored record.
    return eng::DateTime::Parse(text).value_or(eng::DateTime::MinValue());
}

// Saved flags are texts; LoadProgress compares them with "true" and takes anything else as false.
const char* Flag(bool b) {
    return b ? "true" : "false";
}

// The values an inventory item and its saved form share, in either direction.
template <class From, class To>
void CopyItemValues(const From& f, To& t) {
    // The template and isNew are missing here because the two forms keep them differently: pointer
    // against id, and bool against text. A value added to both types must be added here too, or it
    // is lost on saving and on loading.
    t.itemLvl = f.itemLvl;
    t.grade = f.grade;
    t.power = f.power;
    t.health = f.health;
    t.crit = f.crit;
    t.critDmg = f.critDmg;
    t.dodge = f.dodge;
    t.accuracy = f.accuracy;
    t.armor = f.armor;
    t.aoeResist = f.aoeResist;
    t.penetration = f.penetration;
    t.stack = f.stack;
    t.equippedSlot = f.equippedSlot;
}

}  // namespace

// Only reads the model and checks nothing; SaveProgress validates the result before it is
// submitted.
SaveData PlayerProgress::BuildSaveData() {
    SaveData d;
    d.saveDate = eng::Clock::Now().ToString();
    d.gold = PlayerStats::GetGold();
    d.crystals = PlayerStats::GetCrystals();
    d.healKits = PlayerStats::healKitsCount;
    d.interstitialWatched = PlayerStats::interstitialWatched;
    d.rewardedWatched = PlayerStats::rewardedWatched;
    d.isTutorialFinished = PlayerStats::isTutorialFinished;
    d.premiumEndTime = PlayerStats::premiumEndTime.ToString();
    d.maxChapter = PlayerStats::maxChapter;

    d.items.reserve(PlayerStats::inventory.size());
    for (const ItemPtr& it : PlayerStats::inventory) {
        SavedInventoryItem& s = d.items.emplace_back();
        // An item without a template is saved with id 0, which Validate refuses unless the
        // catalogue has a template for it.
        s.itemDbId = it->itemDbRef ? it->itemDbRef->id : 0;
        CopyItemValues(*it, s);
        s.isNew = Flag(it->isNew);
    }

    // Without a linked active hero the id keeps the default of SaveData, and Validate then decides
    // whether it names a hero.
    if (HeroItemPtr active = PlayerStats::GetActiveCharacter(); active && active->heroDbLink)
        d.choosedHeroId = active->heroDbLink->id;
    for (const HeroItemPtr& h : PlayerStats::heroesList)
        if (h->purchased && h->heroDbLink) d.purchasedHeroesIds.push_back(h->heroDbLink->id);

    // The values are given by position, so their order must follow the fields of the saved craft
    // type.
    for (const CraftingItemPtr& c : PlayerStats::craftingList)
        d.crafts.push_back({c->slotId, c->type, c->startTime.ToString(), c->endTime.ToString(), c->level,
                            c->grade, Flag(c->adsSpeedUpUsed), c->notificationId});

    // Skills still at level 0 are left out, which agrees with CheckPossible, where a stored level
    // starts at 1.
    for (const SkillItemPtr& s : PlayerStats::skillsList)
        if (s->currentLevel >= 1 && s->dbLink) d.skills.push_back({s->dbLink->id, s->currentLevel});

    d.shopFreeDailyChestLastOpened = DailyRewards::shopFreeDailyChestLastOpened.ToString();
    d.shopFreeDailyAdsChestLastOpened = DailyRewards::shopFreeDailyAdsChestLastOpened.ToString();
    d.battleFreeDailyAds5CrystalsOpened = DailyRewards::battleFreeDailyAds5CrystalsOpened.ToString();
    d.zombie100killedOpened = DailyRewards::zombie100killedOpened.ToString();
    d.zombiesKilled = DailyRewards::zombiesKilled;
    d.watch5AdsChestOpened = DailyRewards::watch5AdsChestOpened.ToString();
    d.watch5AdsAdsWatched = DailyRewards::watch5AdsAdsWatched;
    d.daily5DaysChestOpened = DailyRewards::daily5DaysChestOpened.ToString();
    d.daily5DaysChestLasNumChestOpened = DailyRewards::daily5DaysChestLasNumChestOpened;
    d.personalizedAdsAccepted = PlayerStats::personalizedAdsAccepted;
    return d;
}

// Checks that the ids and names which loading depends on exist in the catalogue; numeric ranges
// are left to CheckPossible. It throws at the first problem and runs before a save as well as
// after decoding, so a record that could not be loaded again is not written.
void PlayerProgress::Validate(const SaveData& d) {
    const ItemDatabase& db = Catalogue();
    for (size_t i = 0; i < d.items.size(); ++i) {
        const SavedInventoryItem& it = d.items[i];
        std::string path = "items[" + std::to_string(i) + "]";
        if (!TemplateFor(db, it.itemDbId))
            Fail(path + ".itemDbId", "no item template has the id " + std::to_string(it.itemDbId));
        CheckIn(path + ".grade", it.grade, ItemDatabase::gradesTypes, "a grade");
        // An empty slot means the item is not worn, so there is no name to check.
        if (!it.equippedSlot.empty()) CheckIn(path + ".equippedSlot", it.equippedSlot, kSlots, "a slot");
    }
    for (size_t i = 0; i < d.crafts.size(); ++i) {
        std::string path = "crafts[" + std::to_string(i) + "]";
        CheckIn(path + ".type", d.crafts[i].type, ItemDatabase::itemsTypes, "an item type");
        CheckIn(path + ".grade", d.crafts[i].grade, ItemDatabase::gradesTypes, "a grade");
    }
    // Without a chosen hero the battle stats cannot be computed.
    const auto& heroes = db.Characters();
    if (std::none_of(heroes.begin(), heroes.end(),
                     [&](const CharacterRef& h) { return h->id == d.choosedHeroId; }))
        Fail("choosedHeroId", "no hero has the id " + std::to_string(d.choosedHeroId));
}

namespace {

// The slot an item of a child type goes to ("acc" for the three accessory slots), empty for none.
std::string SlotKind(const std::string& childType) {
    // The four weapon types share the "gun" slot. Any other wearable type is its own slot name, so
    // "head" gives "head", while "accessory" gives "acc".
    static const std::vector<std::string> kWeapons{"automat", "pistol", "snipe", "shotgun"};
    if (Contains(kWeapons, childType)) return "gun";
    if (childType == "parts" || childType == "custom") return "";
    return childType == "accessory" ? "acc" : childType;
}

void NotNegative(const char* path, long long v) {
    if (v < 0) Fail(path, std::to_string(v) + " is negative");
}

// Skill prices grow by a quarter a level: far before this one no amount of gold buys the next.
constexpr int kMaxSkillLevel = 100;

}  // namespace

// A stricter check than Validate: are the values ones that play could have produced? It is
// separate from DecodeAndValidate and SaveProgress, neither of which calls it.
void PlayerProgress::CheckPossible(const SaveData& d) {
    const ItemDatabase& db = Catalogue();
    if (!eng::DateTime::Parse(d.saveDate))
        Fail("saveDate",
             eng::Json(d.saveDate).dump() + " is not a date and time like \"1/31/2026 9:05:00 PM\"");
    NotNegative("gold", d.gold);
    NotNegative("crystals", d.crystals);
    NotNegative("healKits", d.healKits);
    NotNegative("interstitialWatched", d.interstitialWatched);
    NotNegative("rewardedWatched", d.rewardedWatched);
    NotNegative("zombiesKilled", d.zombiesKilled);
    NotNegative("watch5AdsAdsWatched", d.watch5AdsAdsWatched);

    // Progress is chapter x 100 + level, the last level of a chapter counting as the next one's 00.
    const int chapters = static_cast<int>(LevelStats::dict().size());
    // With 5 chapters, 315 is chapter 3 level 15 and passes. 600 gives c = 6 and r = 0, the end of
    // chapter 5, and passes too. 100 is refused because no chapter precedes the first, and 130
    // because r stops at 29. 0 stands for no progress yet.
    const int c = d.maxChapter / 100, r = d.maxChapter % 100;
    const bool progressExists = d.maxChapter == 0 || (c >= 1 && c <= chapters && r >= 1 && r <= 29) ||
                                (c >= 2 && c <= chapters + 1 && r == 0);
    if (!progressExists)
        Fail("maxChapter", std::to_string(d.maxChapter) + " is no level of the " + std::to_string(chapters) +
                               " chapters (101 to " + std::to_string((chapters + 1) * 100) + ")");

    // No drop, craft or offer makes an item above the level range of the furthest progress.
    const int maxItemLvl = PlayerStats::CalculateMinMaxItemLvlBasedOnProgress((chapters + 1) * 100).max;
    // Remembers which item took each slot first, so that the message about a second one can name
    // it.
    std::map<std::string, size_t> slotHolder;
    for (size_t i = 0; i < d.items.size(); ++i) {
        const SavedInventoryItem& it = d.items[i];
        const std::string path = "items[" + std::to_string(i) + "]";
        const InvItemRef t = TemplateFor(db, it.itemDbId);
        // A template that is not found counts as not stackable here, since this function does not
        // rely on Validate having run. Parts and custom items have level 1 and a stack of 1 or
        // more; everything else has a stack of exactly 1.
        const bool stackable = t && (t->Type() == "parts" || t->Type() == "custom");
        const int lvlMax = stackable ? 1 : maxItemLvl;
        if (it.itemLvl < 1 || it.itemLvl > lvlMax)
            Fail(path + ".itemLvl",
                 std::to_string(it.itemLvl) + " is not an item level (1 to " + std::to_string(lvlMax) + ")");
        if (stackable ? it.stack < 1 : it.stack != 1)
            Fail(path + ".stack",
                 std::to_string(it.stack) + (stackable ? " is not a stack (1 or more)"
                                                       : " is not 1 for an item that does not stack"));
        if (it.health < 0) Fail(path + ".health", std::to_string(it.health) + " is negative");
        for (auto [name, v] : {std::pair{"power", it.power},
                               {"crit", it.crit},
                               {"critDmg", it.critDmg},
                               {"dodge", it.dodge},
                               {"accuracy", it.accuracy},
                               {"armor", it.armor},
                               {"aoeResist", it.aoeResist},
                               {"penetration", it.penetration}})
            if (v < 0) Fail(path + "." + name, eng::FloatToString(v) + " is negative");
        // Items that are not worn skip only the slot checks; their level, stack and values have
        // been tested above.
        if (it.equippedSlot.empty()) continue;
        const std::string kind = t ? SlotKind(t->Type()) : "";
        // rfind with position 0 is a "starts with" test: "acc2" becomes "acc", so an accessory
        // fits any of its slots. Other slot names must equal the item's kind exactly, and the
        // empty kind of parts and custom items fits none.
        const std::string slotKind = it.equippedSlot.rfind("acc", 0) == 0 ? "acc" : it.equippedSlot;
        if (kind != slotKind)
            Fail(path + ".equippedSlot", "an item of type \"" + (t ? t->Type() : std::string()) +
                                             "\" does not go in \"" + it.equippedSlot + "\"");
        // emplace keeps the existing entry when the slot is taken. If items 0 and 4 are both in
        // "head", the error is reported for items[4] and names items[0] as the holder.
        if (auto [at, fresh] = slotHolder.emplace(it.equippedSlot, i); !fresh)
            Fail(path + ".equippedSlot",
                 "items[" + std::to_string(at->second) + "] is already in \"" + it.equippedSlot + "\"");
    }

    const auto& heroes = db.Characters();
    for (size_t i = 0; i < d.purchasedHeroesIds.size(); ++i) {
        const int id = d.purchasedHeroesIds[i];
        if (std::none_of(heroes.begin(), heroes.end(), [&](const CharacterRef& h) { return h->id == id; }))
            Fail("purchasedHeroesIds[" + std::to_string(i) + "]", "no hero has the id " + std::to_string(id));
    }

    // Crafts share the level ceiling of finished items.
    for (size_t i = 0; i < d.crafts.size(); ++i)
        if (d.crafts[i].level < 1 || d.crafts[i].level > maxItemLvl)
            Fail("crafts[" + std::to_string(i) + "].level", std::to_string(d.crafts[i].level) +
                                                                " is not an item level (1 to " +
                                                                std::to_string(maxItemLvl) + ")");

    const auto& plates = db.SkillPlates();
    for (size_t i = 0; i < d.skills.size(); ++i) {
        const SavedSkillItem& sk = d.skills[i];
        const std::string path = "skills[" + std::to_string(i) + "]";
        if (std::none_of(plates.begin(), plates.end(),
                         [&](const SkillPlateRef& p) { return p->id == sk.skillDbLink; }))
            Fail(path + ".skillDbLink", "no skill has the id " + std::to_string(sk.skillDbLink));
        if (sk.currentLevel < 1 || sk.currentLevel > kMaxSkillLevel)
            Fail(path + ".currentLevel", std::to_string(sk.currentLevel) + " is not a skill level (1 to " +
                                             std::to_string(kMaxSkillLevel) + ")");
    }
}

// Decode goes first because Validate needs a parsed record; either one throws, so a returned
// record has passed both.
SaveData PlayerProgress::DecodeAndValidate(std::string_view stored) {
    SaveData d = SaveData::Decode(stored);
    Validate(d);
    return d;
}

// Runs the full decoding and discards the result, leaving the model alone. Exceptions other than
// SaveRecordError still reach the caller.
bool PlayerProgress::IsGood(std::string_view stored) {
    try {
        DecodeAndValidate(stored);
        return true;
    } catch (const SaveRecordError&) {
        return false;
    }
}

// Expects a validated record, since template lookups are not tested for null here. Items and
// crafts are appended, so the inventory and the crafting list must be empty beforehand.
void PlayerProgress::LoadProgress(const SaveData& d) {
    // Fetched before the first change, so a missing catalogue throws while the model is still
    // untouched.
    const ItemDatabase& db = Catalogue();
    PlayerStats::SetGold(d.gold);
    PlayerStats::SetCrystals(d.crystals);
    PlayerStats::SetHealKitsCount(d.healKits);
    PlayerStats::isTutorialFinished = d.isTutorialFinished;
    PlayerStats::premiumEndTime = ParsedDate(d.premiumEndTime);
    PlayerStats::maxChapter = d.maxChapter;
    PlayerStats::interstitialWatched = d.interstitialWatched;
    PlayerStats::rewardedWatched = d.rewardedWatched;

    PlayerStats::InitHeroesList(d.choosedHeroId, d.purchasedHeroesIds);

    PlayerStats::inventory.reserve(PlayerStats::inventory.size() + d.items.size());
    for (const SavedInventoryItem& s : d.items) {
        auto it = std::make_shared<Item>();
        it->itemDbRef = TemplateFor(db, s.itemDbId);
        CopyItemValues(s, *it);
        it->isNew = s.isNew == "true";
        PlayerStats::inventory.push_back(std::move(it));
    }

    for (const SavedCraftItem& s : d.crafts) {
        auto c = std::make_shared<CraftingItem>();
        c->slotId = s.slotId;
        c->type = s.type;
        c->startTime = ParsedDate(s.startTime);
        c->endTime = ParsedDate(s.endTime);
        c->level = s.level;
        c->grade = s.grade;
        c->adsSpeedUpUsed = s.adsSpeedUpUsed == "true";
        c->notificationId = s.notificationId;
        PlayerStats::craftingList.push_back(std::move(c));
    }

    // Keyed by skill id, so the last entry for a skill wins: levels 2 and then 5 for the same id
    // give 5.
    std::map<int, int> levels;
    for (const SavedSkillItem& s : d.skills)
        if (s.currentLevel > 0) levels[s.skillDbLink] = s.currentLevel;
    PlayerStats::InitSkillsList(levels);

    DailyRewards::shopFreeDailyChestLastOpened = ParsedDate(d.shopFreeDailyChestLastOpened);
    DailyRewards::shopFreeDailyAdsChestLastOpened = ParsedDate(d.shopFreeDailyAdsChestLastOpened);
    DailyRewards::battleFreeDailyAds5CrystalsOpened = ParsedDate(d.battleFreeDailyAds5CrystalsOpened);
    DailyRewards::zombie100killedOpened = ParsedDate(d.zombie100killedOpened);
    DailyRewards::zombiesKilled = d.zombiesKilled;
    DailyRewards::watch5AdsChestOpened = ParsedDate(d.watch5AdsChestOpened);
    DailyRewards::watch5AdsAdsWatched = d.watch5AdsAdsWatched;
    DailyRewards::daily5DaysChestOpened = ParsedDate(d.daily5DaysChestOpened);
    DailyRewards::daily5DaysChestLasNumChestOpened = d.daily5DaysChestLasNumChestOpened;

    PlayerStats::personalizedAdsAccepted = d.personalizedAdsAccepted;
    // Set last, so a first load that throws part way leaves saving switched off.
    modelReady = true;
}

// True means that the write succeeded when the writer runs in the foreground, but only that the
// record was queued when it runs in the background. The outcome of a queued save arrives with a
// later SaveProgress or WaitForSaves call.
bool PlayerProgress::SaveProgress(bool /*cloudUpdate*/) {
    // Reports earlier background saves first. The result is ignored on purpose of this call's own
    // answer: an older failure is still raised but does not stop the new save.
    DeliverResults();
    if (!modelReady) {
        eng::Log::Warn("not saving: no player has been loaded or created yet");
        return false;
    }
    try {
        // What would not load is never stored over a good record: the catalogue checks here, and the
        // writer refuses values the reader would refuse (non-finite numbers, text that is not UTF-8).
        SaveData record = BuildSaveData();
        Validate(record);
        SaveWriter::Submit(std::move(record), CloudSaveStore::Here());
    } catch (const std::exception& e) {
        // Build, validation and submit errors all become a reported failure, so callers only have
        // to look at the result.
        Failed(e.what());
        return false;
    }
    if (!SaveWriter::background) return DeliverResults();
    return true;
}

// Waiting has to come first, because a save still under way has no result to collect yet.
bool PlayerProgress::WaitForSaves() {
    SaveWriter::Wait();
    return DeliverResults();
}

// Each result is empty for a save that landed or holds the reason it did not. After a failure
// followed by a success it returns false, yet lastSaveError is cleared, as it follows the latest
// result. With nothing to deliver it returns true.
bool PlayerProgress::DeliverResults() {
    bool allLanded = true;
    for (const auto& r : SaveWriter::TakeResults()) {
        if (r) {
            Failed(*r);
            allLanded = false;
        } else {
            lastSaveError.clear();
        }
    }
    return allLanded;
}

// The detailed reason goes to lastSaveError and the log, while listeners of SaveFailed get a fixed
// message.
void PlayerProgress::Failed(const std::string& why) {
    lastSaveError = why;
    eng::Log::Error("the progress was not saved: {}", lastSaveError);
    SaveFailed.Raise(kSaveFailedMessage);
}
