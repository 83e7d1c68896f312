/*
 * Gives the in-game console its hold on the saved record, the preferences, the daily rewards and
 * the start-up component. Free-form commands such as "save" and "prefs" receive their raw words
 * and pick the action themselves, while the other operations are bound to functions by signature.
 * Stored text is decoded through one helper that turns a record error into a console error, so the
 * reason reaches whoever typed the command. Saves asked for here wait for the writer, so the
 * answer tells what landed and not merely what was queued.
 */
#include "persistence/PersistenceConsole.h"

#include <cstdint>
#include "engine/base/DateTime.h"
#include "engine/console/Console.h"

#include "engine/storage/Storage.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/DailyRewards.h"
#include "persistence/InitScript.h"
#include "persistence/PlayerPrefsSafe.h"
#include "persistence/PlayerProgress.h"
#include "persistence/SaveData.h"

namespace {

using eng::ConsoleError;
using eng::Json;

// Decodes and validates against the catalogue, then passes the reason on as a ConsoleError.
// CheckPossible is not part of this, so a record that prints here may still be refused by that
// stricter check.
SaveData Checked(const std::string& stored) {
    try {
        return PlayerProgress::DecodeAndValidate(stored);
    } catch (const SaveRecordError& e) {
        throw ConsoleError(e.what());
    }
}

// With no words it saves; otherwise exactly one known word is accepted, and anything else falls
// through to the usage error at the end.
Json SaveCommand(const std::vector<std::string>& a) {
    if (a.empty()) {
        // SaveProgress may only queue the record, so WaitForSaves has to follow before "saved" can
        // be claimed. When the first call fails, the second is skipped.
        if (!PlayerProgress::SaveProgress(true) || !PlayerProgress::WaitForSaves())
            throw ConsoleError("not saved: " + PlayerProgress::lastSaveError);
        return "saved";
    }
    if (a.size() == 1 && a[0] == "export") return CloudSaveStore::Get();
    if (a.size() == 1 && a[0] == "decode") return Checked(CloudSaveStore::Get()).ToJson();
    if (a.size() == 1 && a[0] == "backups") {
        Json list = Json::array();
        for (const auto& b : CloudSaveStore::Backups()) {
            Json e{{"key", b.key}};
            // Each backup is decoded inside its own try, so an unreadable one becomes an entry
            // with "error" and the rest of the list still appears. Only Decode runs here: the ids
            // and grades of a listed backup are not compared with the catalogue.
            try {
                SaveData d = SaveData::Decode(b.value);
                e["saveDate"] = d.saveDate;
                e["gold"] = d.gold;
            } catch (const SaveRecordError& err) {
                e["error"] = err.what();
            }
            list.push_back(e);
        }
        return list;
    }
    throw ConsoleError("save [export | decode | backups]");
}

// Throws instead of falling back to a default date, so a mistyped value never reaches the field
// being set.
eng::DateTime ParseDate(const std::string& text) {
    auto t = eng::DateTime::Parse(text);
    if (!t) throw ConsoleError("not a date and time like \"1/31/2026 9:05:00 PM\": " + text);
    return *t;
}

// GetInt takes an optional default, which operations registered by signature cannot express.
Json PrefsGetInt(const std::vector<std::string>& a) {
    if (a.empty() || a.size() > 2) throw ConsoleError("PlayerPrefsSafe.GetInt KEY [DEFAULT]");
    // AddCommand hands over raw words, so the key and the default are parsed and converted by hand
    // here.
    std::string key =
        eng::Console::Arg<std::string>::Convert(eng::Console::ParseToken(a[0]), eng::Console::Global());
    int def = a.size() == 2
                  ? eng::Console::Arg<int>::Convert(eng::Console::ParseToken(a[1]), eng::Console::Global())
                  : 0;
    return PlayerPrefsSafe::GetInt(key, def);
}

// The tamper-checked keys live under hashed names; "prefs" reads and writes only the plain store.
bool IsSafeKey(const std::string& key) {
    // Any new key stored through PlayerPrefsSafe has to be added by hand. Otherwise "prefs set"
    // would write a plain entry under the bare name, which PlayerPrefsSafe.GetInt never looks at.
    static const char* const kSafe[] = {"result_gdpr",
                                        "result_gdpr_sdk",
                                        "not_finished_campaign_chapter_level",
                                        "not_finished_campaign_level_level",
                                        "not_finished_campaign_lives_left",
                                        "not_finished_campaign_hp",
                                        "freeCraftTry",
                                        "maxAdventuresCompleted"};
    for (const char* k : kSafe)
        if (key == k) return true;
    return false;
}

// prefs get KEY | prefs set KEY VALUE | prefs delete KEY: plain preferences ("campaign_last_difficult",
// "lastChoosedAdventureLvl"); a value is an int, a number or a text, as the JSON literal says.
Json PrefsCommand(const std::vector<std::string>& a) {
    const char* usage = "prefs get KEY | set KEY VALUE | delete KEY";
    if (a.size() < 2) throw ConsoleError(usage);
    const Json keyJson = eng::Console::ParseToken(a[1]);
    // A quoted key loses its quotes; any other word is used as typed, so the key 12 stays the text
    // "12" although it parses as a number.
    const std::string key = keyJson.is_string() ? keyJson.get<std::string>() : a[1];
    if (IsSafeKey(key))
        throw ConsoleError("'" + key + "' is a tamper-checked key: use PlayerPrefsSafe.GetInt / SetInt");
    eng::Storage& s = eng::Storage::Instance();
    if (a[0] == "get" && a.size() == 2) {
        if (!s.HasKey(key)) return nullptr;
        // The store is probed type by type: int first, then text, then float.
        if (auto i = s.FindInt(key)) return *i;
        // An unlikely default marks "no text here": getting it back from GetString sends the
        // lookup on to the float read.
        static const std::string kNone = "\x01";
        const std::string text = s.GetString(key, kNone);
        if (text != kNone) return text;
        return s.GetFloat(key, 0);
    }
    if (a[0] == "set" && a.size() >= 3) {
        std::string rest;
        // The words after the key are joined with single spaces, and more than one word always
        // makes a text: "prefs set k 1 2" stores "1 2", while "prefs set k 1" stores the int 1.
        for (size_t i = 2; i < a.size(); ++i) rest += (i > 2 ? " " : "") + a[i];
        const Json v = a.size() == 3 ? eng::Console::ParseToken(a[2]) : Json(rest);
        // Integers must be tested before is_number, which is true for them as well; the other way
        // round they would all be stored as floats.
        if (v.is_number_integer()) {
            const auto n = v.get<long long>();
            // The value is read as 64 bits first, so 2147483648 is refused here instead of being
            // narrowed to a negative int.
            if (n < INT32_MIN || n > INT32_MAX) throw ConsoleError("the value does not fit an int");
            s.SetInt(key, static_cast<int>(n));
        } else if (v.is_number()) {
            s.SetFloat(key, v.get<float>());
        } else if (v.is_string()) {
            s.SetString(key, v.get<std::string>());
        } else {
            // Booleans, null, arrays and objects end up here.
            throw ConsoleError("a preference holds an int, a number or a text");
        }
        return v;
    }
    if (a[0] == "delete" && a.size() == 2) {
        s.DeleteKey(key);
        return nullptr;
    }
    throw ConsoleError(usage);
}

}  // namespace

void RegisterPersistenceConsole(eng::Console& c) {
    c.AddCommand("save", SaveCommand);
    c.AddCommand("prefs", PrefsCommand);
    c.AddCommand("PlayerPrefsSafe.GetInt", PrefsGetInt);
    c.Static("PlayerPrefsSafe")
        .Op("SetInt", &PlayerPrefsSafe::SetInt)
        .Op("HasKey", &PlayerPrefsSafe::HasKey)
        .Op("DeleteKey", &PlayerPrefsSafe::DeleteKey)
        .Op("StringHash", &PlayerPrefsSafe::StringHash)
        .Op("IntHash", &PlayerPrefsSafe::IntHash);

    using D = DailyRewards;
    eng::Console::Class& daily = c.Static("DailyRewards");
    // These are pointers to static members, so the lambdas below can keep them after this function
    // has returned.
    const std::pair<const char*, eng::DateTime*> dates[] = {
        {"shopFreeDailyChestLastOpened", &D::shopFreeDailyChestLastOpened},
        {"shopFreeDailyAdsChestLastOpened", &D::shopFreeDailyAdsChestLastOpened},
        {"battleFreeDailyAds5CrystalsOpened", &D::battleFreeDailyAds5CrystalsOpened},
        {"zombie100killedOpened", &D::zombie100killedOpened},
        {"watch5AdsChestOpened", &D::watch5AdsChestOpened},
        {"daily5DaysChestOpened", &D::daily5DaysChestOpened}};
    // Dates are shown and set as text. ParseDate throws before the assignment happens, so a bad
    // value leaves the old date in place.
    for (auto [name, p] : dates)
        daily.Property(
            name, [p] { return p->ToString(); }, [p](const std::string& v) { *p = ParseDate(v); });
    daily
        .Field("battleFreeDailyAds5CrystalsOpenedSecondsTime",
               &D::battleFreeDailyAds5CrystalsOpenedSecondsTime)
        .Field("zombiesKilled", &D::zombiesKilled)
        .Field("zombiesNeedToKill", &D::zombiesNeedToKill)
        .Field("watch5AdsAdsWatched", &D::watch5AdsAdsWatched)
        .Field("watch5AdsAdsWatchToFinish", &D::watch5AdsAdsWatchToFinish)
        .Field("daily5DaysChestLasNumChestOpened", &D::daily5DaysChestLasNumChestOpened)
        .Op("CanShopFreeDailyChest", &D::CanShopFreeDailyChest)
        .Op("UpdateShopFreeDailyChestUsed", &D::UpdateShopFreeDailyChestUsed)
        .Op("CanShopFreeDailyAdsChest", &D::CanShopFreeDailyAdsChest)
        .Op("UpdateCanShopFreeDailyAdsChestUsed", &D::UpdateCanShopFreeDailyAdsChestUsed)
        .Op("CanBattleFreeDailyAds5CrystalsChest", &D::CanBattleFreeDailyAds5CrystalsChest)
        .Op("FinishBattleFreeDailyAds5Crystals", &D::FinishBattleFreeDailyAds5Crystals)
        .Op("GetStatusZombieKilledQuest", &D::GetStatusZombieKilledQuest)
        .Op("GetZombies100KilledQuestKilledValue", &D::GetZombies100KilledQuestKilledValue)
        .Op("ZombieKilledQuestTriggerPlus", &D::ZombieKilledQuestTriggerPlus)
        .Op("FinishQuestZombiesKilled100", &D::FinishQuestZombiesKilled100)
        .Op("MonsterKilled", &D::MonsterKilled)
        .Op("GetStatusWatch5AdsChestQuest", &D::GetStatusWatch5AdsChestQuest)
        .Op("GetWatch5AdsChestValue", &D::GetWatch5AdsChestValue)
        .Op("Watch5AdsChestTriggerPlus", &D::Watch5AdsChestTriggerPlus)
        .Op("FinishQuestWatch5AdsQuest", &D::FinishQuestWatch5AdsQuest)
        .Op("GetStatusDailyQuestById", &D::GetStatusDailyQuestById)
        .Op("GetStatusDailyQuestLastCompletedId", &D::GetStatusDailyQuestLastCompletedId)
        .Op("CompleteDailyQuestById", &D::CompleteDailyQuestById)
        .Within(0, 0, 4);

    // The component is looked up through a getter because it lives in the start scene and Current
    // gives null when there is none.
    c.Singleton<InitScript>("InitScript", [] { return InitScript::Current(); })
        .Field("contestCanContinue", &InitScript::contestCanContinue)
        .Field("privacyPolicyUrl", &InitScript::privacyPolicyUrl)
        .Field("termsUrl", &InitScript::termsUrl)
        .ReadOnly("unreadableReason",
                  [] {
                      // This getter does its own lookup, so it needs its own null test; without a
                      // start scene the reason reads as empty.
                      InitScript* i = InitScript::Current();
                      return i ? i->unreadableReason() : std::string();
                  })
        .Op("onYesClick", &InitScript::onYesClick)
        .Op("onNoClick", &InitScript::onNoClick)
        .Op("afterContestClick", &InitScript::afterContestClick)
        .Op("onPLClick", &InitScript::onPLClick)
        .Op("onTermsClick", &InitScript::onTermsClick)
        .Op("CloudDataReceived", &InitScript::CloudDataReceived)
        .Op("TryAgain", &InitScript::TryAgain)
        .Op("RestoreBackup", &InitScript::RestoreBackup)
        .Op("StartNewGame", &InitScript::StartNewGame)
        .Op("ConfirmNewGame", &InitScript::ConfirmNewGame)
        .Op("CancelNewGame", &InitScript::CancelNewGame);

    // The record types print as their stored JSON; these build, read and check them.
    c.Static("SaveData")
        .Op("Build", [] { return PlayerProgress::BuildSaveData(); })
        .Op("Encode",
            [](const Json& record) {
                // Both building the record from JSON and encoding it may refuse it. The catalogue
                // is not consulted, so an unknown item id is only noticed by Decode or
                // LoadProgress.
                try {
                    return SaveData::FromJson(record).Encode();
                } catch (const SaveRecordError& e) {
                    throw ConsoleError(e.what());
                }
            })
        .Op("Decode", [](const std::string& stored) { return Checked(stored); })
        .Op("Stored", [] { return Checked(CloudSaveStore::Get()); })
        .Op("StoredItems", [] { return Checked(CloudSaveStore::Get()).items; })
        .Op("StoredCrafts", [] { return Checked(CloudSaveStore::Get()).crafts; })
        .Op("StoredSkills", [] { return Checked(CloudSaveStore::Get()).skills; });
    c.Static("PlayerStats")
        .Op("SaveProgress",
            [](bool cloudUpdate) {
                // Waits as the "save" command does, so true means that the write has finished and
                // not just been queued.
                return PlayerProgress::SaveProgress(cloudUpdate) && PlayerProgress::WaitForSaves();
            })
        .Op("LoadProgress", [](const Json& record) {
            SaveData d;
            // The record is built and validated in full before LoadProgress touches the model, so
            // a refused one leaves the current player as it was.
            try {
                d = SaveData::FromJson(record);
                PlayerProgress::Validate(d);
            } catch (const SaveRecordError& e) {
                throw ConsoleError(e.what());
            }
            PlayerProgress::LoadProgress(d);
        });
}
