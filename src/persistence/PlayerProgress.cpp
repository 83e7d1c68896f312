#include "persistence/PlayerProgress.h"

#include <algorithm>
#include <map>

#include "data/ItemDatabase.h"
#include "engine/base/Base64.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/DailyRewards.h"
#include "progression/PlayerStats.h"

namespace {

constexpr int kPartsTemplateId = 28;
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

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
    throw SaveRecordError(path + ": " + why);
}

void CheckIn(const std::string& path, const std::string& v, const std::vector<std::string>& allowed,
             const char* what) {
    if (!Contains(allowed, v))
        Fail(path, eng::Json(v).dump() + " is not " + what + " (" + Joined(allowed) + ")");
}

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

const char* Flag(bool b) {
    return b ? "true" : "false";
}

// The values an inventory item and its saved form share, in either direction.
template <class From, class To>
void CopyItemValues(const From& f, To& t) {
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
        s.itemDbId = it->itemDbRef ? it->itemDbRef->id : 0;
        CopyItemValues(*it, s);
        s.isNew = Flag(it->isNew);
    }

    if (HeroItemPtr active = PlayerStats::GetActiveCharacter(); active && active->heroDbLink)
        d.choosedHeroId = active->heroDbLink->id;
    for (const HeroItemPtr& h : PlayerStats::heroesList)
        if (h->purchased && h->heroDbLink) d.purchasedHeroesIds.push_back(h->heroDbLink->id);

    for (const CraftingItemPtr& c : PlayerStats::craftingList)
        d.crafts.push_back({c->slotId, c->type, c->startTime.ToString(), c->endTime.ToString(), c->level,
                            c->grade, Flag(c->adsSpeedUpUsed), c->notificationId});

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

void PlayerProgress::Validate(const SaveData& d) {
    const ItemDatabase& db = Catalogue();
    for (size_t i = 0; i < d.items.size(); ++i) {
        const SavedInventoryItem& it = d.items[i];
        std::string path = "items[" + std::to_string(i) + "]";
        if (!TemplateFor(db, it.itemDbId))
            Fail(path + ".itemDbId", "no item template has the id " + std::to_string(it.itemDbId));
        CheckIn(path + ".grade", it.grade, ItemDatabase::gradesTypes, "a grade");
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

SaveData PlayerProgress::DecodeAndValidate(std::string_view stored) {
    SaveData d = SaveData::Decode(stored);
    Validate(d);
    return d;
}

bool PlayerProgress::IsGood(std::string_view stored) {
    try {
        DecodeAndValidate(stored);
        return true;
    } catch (const SaveRecordError&) {
        return false;
    }
}

void PlayerProgress::LoadProgress(const SaveData& d) {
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
    modelReady = true;
}

bool PlayerProgress::SaveProgress(bool /*cloudUpdate*/) {
    if (!modelReady) {
        eng::Log::Warn("not saving: no player has been loaded or created yet");
        return false;
    }
    try {
        SaveData record = BuildSaveData();
        // What would not load is never stored over a good record: the catalogue checks here, and the
        // writer refuses values the reader would refuse (non-finite numbers, text that is not UTF-8).
        Validate(record);
        std::string json = record.ToJsonText();
        eng::Log::Debug("{}", json);
        CloudSaveStore::Store(eng::Base64::Encode(json),
                              [](const std::string& previous) { return IsGood(previous); });
    } catch (const std::exception& e) {
        lastSaveError = e.what();
        eng::Log::Error("the progress was not saved: {}", lastSaveError);
        SaveFailed.Raise(kSaveFailedMessage);
        return false;
    }
    lastSaveError.clear();
    return true;
}
