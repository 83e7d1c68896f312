#pragma once
// The save record: the player's whole progress as one JSON object, Base64-encoded into the cloud variable.
// Keys, their order and their JSON types are the stored format; records already written depend on them:
// top-level flags are JSON booleans, flags inside items and crafts the strings "true"/"false", date-times
// text in the pattern "M/d/yyyy h:mm:ss tt", empty strings for text with no value, compact output.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Json.h"

/// A record that cannot be decoded; the message names the field and what is wrong with it.
struct SaveRecordError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SavedInventoryItem {
    int itemDbId = 0;  ///< template id; 28 is the crafting-part template
    int itemLvl = 1;
    std::string grade;
    float power = 0;
    int health = 0;
    float crit = 0;
    float critDmg = 0;
    float dodge = 0;
    float accuracy = 0;
    float armor = 0;
    float aoeResist = 0;
    float penetration = 0;
    std::string isNew = "false";  ///< "true" or "false"
    int stack = 1;
    std::string equippedSlot;  ///< empty when not equipped
    bool operator==(const SavedInventoryItem&) const = default;
};

struct SavedCraftItem {
    int slotId = 0;
    std::string type;
    std::string startTime;  ///< date-time text
    std::string endTime;    ///< date-time text
    int level = 1;
    std::string grade;
    std::string adsSpeedUpUsed = "false";  ///< "true" or "false"
    int notificationId = 0;
    bool operator==(const SavedCraftItem&) const = default;
};

struct SavedSkillItem {
    int skillDbLink = 0;  ///< the skill plate's catalogue id
    int currentLevel = 0;
    bool operator==(const SavedSkillItem&) const = default;
};

struct SaveData {
    std::string saveDate;
    int gold = 0;
    int crystals = 0;
    int healKits = 0;
    int interstitialWatched = 0;
    int rewardedWatched = 0;
    bool isTutorialFinished = false;
    std::string premiumEndTime;
    int maxChapter = 0;
    int choosedHeroId = 0;
    std::vector<int> purchasedHeroesIds;
    std::vector<SavedInventoryItem> items;
    std::vector<SavedCraftItem> crafts;
    std::vector<SavedSkillItem> skills;
    std::string shopFreeDailyChestLastOpened;
    std::string shopFreeDailyAdsChestLastOpened;
    std::string battleFreeDailyAds5CrystalsOpened;
    std::string zombie100killedOpened;
    int zombiesKilled = 0;
    std::string watch5AdsChestOpened;
    int watch5AdsAdsWatched = 0;
    std::string daily5DaysChestOpened;
    int daily5DaysChestLasNumChestOpened = 0;
    bool personalizedAdsAccepted = false;

    bool operator==(const SaveData&) const = default;

    /// The record as JSON, keys in the stored order.
    eng::Json ToJson() const;
    /// Compact JSON text, as stored before encoding.
    std::string ToJsonText() const;
    /// Base64 of the UTF-8 JSON text: the value of the cloud variable.
    std::string Encode() const;

    /// Reads a record, checking every key, JSON type, whole-number range and date-time text.
    /// Keys it does not know are ignored. Throws SaveRecordError naming the first bad field.
    static SaveData FromJson(const eng::Json& j);
    /// Parses JSON text, then FromJson.
    static SaveData FromJsonText(std::string_view text);
    /// Base64 text -> UTF-8 JSON -> record; every failure is a SaveRecordError with a plain message.
    static SaveData Decode(std::string_view stored);
    /// Base64 text -> JSON, without checking the record's fields (for showing a bad record).
    static eng::Json DecodeJson(std::string_view stored);

    /// Stored values longer than this are refused before decoding: a record of a thousand items is
    /// about 350 KiB.
    static constexpr std::size_t kMaxStoredBytes = 4u << 20;
};

void to_json(eng::Json& j, const SavedInventoryItem& v);
void to_json(eng::Json& j, const SavedCraftItem& v);
void to_json(eng::Json& j, const SavedSkillItem& v);
void to_json(eng::Json& j, const SaveData& v);
