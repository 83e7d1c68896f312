// Saving and loading the player model: what a record holds, that loading brings it all back, and that a
// bad record or a failed write changes nothing.
#include <fstream>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "engine/base/Base64.h"
#include "persistence/SaveData.h"

namespace {

// Takes the player model through its whole save cycle: BuildSaveData turns the static state into a
// record, SaveProgress stores it, DecodeAndValidate turns stored text back into a checked record,
// and LoadProgress puts that into the model. Decoding comes before loading and throws a
// SaveRecordError on a bad record, so the model is not touched until the record has passed. The
// tests start with no player and build one themselves or load the fixture file. ResetModel stands
// between saving and loading to prove that the values really came from the store.
std::string Fixture(const std::string& name) {
    std::ifstream f(std::string(DROVASK_SOURCE_DIR) + "/tests/persistence/fixtures/" + name,
                    std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string s = ss.str();
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

// A player with something in every part of the record.
void MakeRichPlayer() {
    // The values differ from a new player's, so a field lost on the way shows up as a difference.
    PlayerStats::AddCraftPartsToInventory("gray", 42, false);
    PlayerStats::AddCraftPartsToInventory("purple", 3, false);
    PlayerStats::maxChapter = 229;
    for (const char* type : {"weapon", "armor", "accessory", "weapon"})
        for (const char* grade : {"gray", "blue", "orange"})
            PlayerStats::GenerateItemByLvlTypeGrade(type, 11, grade, true, -1, false);
    PlayerStats::inventory[2]->equippedSlot = "gun";
    PlayerStats::inventory[3]->isNew = false;
    PlayerStats::inventory[4]->aoeResist = 2.5f;
    PlayerStats::InitHeroesList(3, {0, 3, 4});
    // Pairs of skill id and level. Ids left out, and id 2 with level 0, both come back as 0 after
    // loading.
    PlayerStats::InitSkillsList({{1, 4}, {2, 0}, {5, 17}});
    PlayerStats::SetGold(98765);
    PlayerStats::SetCrystals(432);
    PlayerStats::SetHealKitsCount(6);
    PlayerStats::premiumEndTime = At(2036, 3, 7, 9, 59, 58);
    PlayerStats::isTutorialFinished = true;
    PlayerStats::interstitialWatched = 12;
    PlayerStats::rewardedWatched = 31;
    PlayerStats::personalizedAdsAccepted = true;
    auto craft = [](int slot, const char* type, const char* grade, eng::DateTime start, int seconds, bool ads,
                    int id) {
        auto c = std::make_shared<CraftingItem>();
        c->slotId = slot;
        c->type = type;
        c->grade = grade;
        c->startTime = start;
        c->endTime = start + eng::TimeSpan::FromSeconds(seconds);
        c->level = 10 + slot;
        c->adsSpeedUpUsed = ads;
        c->notificationId = id;
        PlayerStats::craftingList.push_back(c);
    };
    craft(0, "weapon", "green", At(2026, 3, 7, 9, 15, 7), 3600, false, 11);
    // 86400 seconds are one full day, so this craft ends on March 7th at 23:59:59. It is the
    // second in the list but sits in slot 2, so position and slot id differ.
    craft(2, "armor", "orange", At(2026, 3, 6, 23, 59, 59), 86400, true, 12);
    DailyRewards::shopFreeDailyChestLastOpened = At(2026, 3, 7, 8, 0, 1);
    DailyRewards::battleFreeDailyAds5CrystalsOpened = At(2026, 3, 7, 9, 0, 0);
    DailyRewards::zombie100killedOpened = At(2026, 3, 6, 21, 30, 0);
    DailyRewards::zombiesKilled = 77;
    DailyRewards::watch5AdsAdsWatched = 3;
    DailyRewards::daily5DaysChestOpened = At(2026, 3, 6, 12, 0, 0);
    DailyRewards::daily5DaysChestLasNumChestOpened = 2;
    // SaveProgress refuses to write before a player exists, and the direct assignments above do
    // not say that one does.
    PlayerProgress::modelReady = true;
}

class Progress : public ModelTest {};

TEST_F(Progress, NewPlayerRecordIsTheStartingOne) {
    MakeNewPlayer();
    SaveData d = PlayerProgress::BuildSaveData();
    EXPECT_EQ(d.saveDate, "3/7/2026 10:00:00 AM");
    EXPECT_EQ(d.premiumEndTime, "1/1/0001 12:00:00 AM");
    EXPECT_EQ(d.gold, 500);
    EXPECT_EQ(d.crystals, Config::startCrystals);
    EXPECT_EQ(d.choosedHeroId, 0);
    EXPECT_EQ(d.purchasedHeroesIds, std::vector<int>{0});
    EXPECT_TRUE(d.skills.empty());
    EXPECT_TRUE(d.crafts.empty());
    // Compared as text because the form counts too: the order of the fields, 0.0 for fractions but
    // 0 for whole numbers, and isNew as a string instead of a JSON boolean.
    const std::string parts =
        R"([{"itemDbId":28,"itemLvl":1,"grade":"gray","power":0.0,"health":0,"crit":0.0,"critDmg":0.0,)"
        R"("dodge":0.0,"accuracy":0.0,"armor":0.0,"aoeResist":0.0,"penetration":0.0,"isNew":"false",)"
        R"("stack":30,"equippedSlot":""}])";
    EXPECT_EQ(d.ToJson()["items"].dump(), parts);
    EXPECT_EQ(d.ToJson()["daily5DaysChestOpened"], "1/1/0001 12:00:00 AM");
}

TEST_F(Progress, SavedAndLoadedAgainIsTheSamePlayer) {
    MakeRichPlayer();
    const SaveData before = PlayerProgress::BuildSaveData();
    std::vector<Item> items;
    // Copies the items by value, since the inventory holds pointers and the model is about to be
    // reset.
    for (const auto& i : PlayerStats::inventory) items.push_back(*i);
    ASSERT_TRUE(PlayerProgress::SaveProgress(true)) << PlayerProgress::lastSaveError;

    ResetModel();
    store.Open();  // a new launch
    PlayerProgress::LoadProgress(PlayerProgress::DecodeAndValidate(CloudSaveStore::Get()));

    // Equal records alone would hide a field that both building and loading leave out, so the
    // model is also checked directly below.
    EXPECT_EQ(PlayerProgress::BuildSaveData(), before);
    EXPECT_EQ(PlayerStats::GetGold(), 98765);
    EXPECT_EQ(PlayerStats::GetCrystals(), 432);
    EXPECT_EQ(PlayerStats::healKitsCount, 6);
    EXPECT_EQ(PlayerStats::premiumEndTime, At(2036, 3, 7, 9, 59, 58));
    ASSERT_EQ(PlayerStats::inventory.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& a = items[i];
        const Item& b = *PlayerStats::inventory[i];
        // Compares pointers: the loaded item has to refer to the same database template, not to an
        // equal copy.
        EXPECT_EQ(a.itemDbRef, b.itemDbRef) << i;
        EXPECT_EQ(std::tie(a.itemLvl, a.grade, a.power, a.health, a.crit, a.critDmg, a.dodge, a.accuracy,
                           a.armor, a.aoeResist, a.penetration, a.isNew, a.stack, a.equippedSlot),
                  std::tie(b.itemLvl, b.grade, b.power, b.health, b.crit, b.critDmg, b.dodge, b.accuracy,
                           b.armor, b.aoeResist, b.penetration, b.isNew, b.stack, b.equippedSlot))
            << i;
    }
    EXPECT_EQ(PlayerStats::GetEquippedItem("gun"), PlayerStats::inventory[2]);
    EXPECT_FALSE(PlayerStats::inventory[1]->IsEquipped());
    ASSERT_EQ(PlayerStats::craftingList.size(), 2u);
    EXPECT_EQ(PlayerStats::craftingList[1]->startTime, At(2026, 3, 6, 23, 59, 59));
    EXPECT_EQ(PlayerStats::craftingList[1]->endTime, At(2026, 3, 7, 23, 59, 59));
    EXPECT_TRUE(PlayerStats::craftingList[1]->adsSpeedUpUsed);
    EXPECT_EQ(PlayerStats::GetActiveCharacter()->heroDbLink->id, 3);
    // Keyed by id, so the order of the skills list does not matter. Three skills were set, and the
    // other five of the catalogue are expected at level 0.
    std::map<int, int> levels;
    for (const auto& s : PlayerStats::skillsList) levels[s->dbLink->id] = s->currentLevel;
    EXPECT_EQ(levels, (std::map<int, int>{{1, 4}, {2, 0}, {3, 0}, {4, 0}, {5, 17}, {6, 0}, {7, 0}, {8, 0}}));
    EXPECT_EQ(DailyRewards::zombiesKilled, 77);
    EXPECT_EQ(DailyRewards::daily5DaysChestOpened, At(2026, 3, 6, 12, 0, 0));
    EXPECT_EQ(DailyRewards::daily5DaysChestLasNumChestOpened, 2);
}

TEST_F(Progress, HandWrittenRecordLoadsIntoTheModel) {
    // Read from a fixed file and not from a fresh encode, so a mistake that encoder and decoder
    // share cannot cancel out here.
    PlayerProgress::LoadProgress(PlayerProgress::DecodeAndValidate(Fixture("hand_record.b64")));
    EXPECT_EQ(PlayerStats::GetGold(), 12345);
    EXPECT_EQ(PlayerStats::GetCrystals(), 678);
    EXPECT_EQ(PlayerStats::HealKitsCount(), 3);
    EXPECT_EQ(PlayerStats::maxChapter, 215);
    EXPECT_EQ(PlayerStats::premiumEndTime, At(2026, 12, 31, 23, 59, 59));
    ASSERT_EQ(PlayerStats::inventory.size(), 3u);
    EXPECT_EQ(PlayerStats::inventory[0]->itemDbRef, ItemDatabase::Instance->GetPartsItem());
    EXPECT_EQ(PlayerStats::inventory[0]->stack, 42);
    EXPECT_FALSE(PlayerStats::inventory[0]->IsEquipped());
    EXPECT_EQ(PlayerStats::inventory[1]->itemDbRef->name, "Scout Rifle");
    EXPECT_EQ(PlayerStats::inventory[1]->power, 205.f);
    EXPECT_TRUE(PlayerStats::inventory[1]->isNew);
    EXPECT_EQ(PlayerStats::GetEquippedItem("gun"), PlayerStats::inventory[1]);
    EXPECT_EQ(PlayerStats::inventory[2]->health, 410);
    EXPECT_EQ(PlayerStats::GetActiveCharacter()->heroDbLink->id, 1);
    EXPECT_TRUE(PlayerStats::heroesList[0]->purchased);
    EXPECT_EQ(PlayerStats::GetSkillByName("strongBody")->currentLevel, 5);
    EXPECT_EQ(PlayerStats::GetSkillByName("dodge")->currentLevel, 0);
    ASSERT_EQ(PlayerStats::craftingList.size(), 1u);
    EXPECT_EQ(PlayerStats::craftingList[0]->endTime, At(2026, 3, 7, 17, 0, 0));
    EXPECT_EQ(DailyRewards::battleFreeDailyAds5CrystalsOpened, At(2026, 3, 7, 12, 30, 0));
    EXPECT_EQ(DailyRewards::shopFreeDailyAdsChestLastOpened, eng::DateTime::MinValue());
}

TEST_F(Progress, LoadingRaisesCurrencyEventsButNoInventoryEvents) {
    int gold = 0, crystals = 0, kits = 0, inventory = 0;
    auto g = PlayerStats::GoldChanged.Subscribe([&] { ++gold; });
    auto c = PlayerStats::CrystalsChanged.Subscribe([&] { ++crystals; });
    auto k = PlayerStats::HealKitCountChanged.Subscribe([&] { ++kits; });
    auto i = PlayerStats::InventoryChanged.Subscribe([&](const ItemPtr&, bool, bool) { ++inventory; });
    PlayerProgress::LoadProgress(PlayerProgress::DecodeAndValidate(Fixture("hand_record.b64")));
    // The events are static and the handlers refer to local counters, so they have to be removed
    // before the test returns.
    PlayerStats::GoldChanged.Unsubscribe(g);
    PlayerStats::CrystalsChanged.Unsubscribe(c);
    PlayerStats::HealKitCountChanged.Unsubscribe(k);
    PlayerStats::InventoryChanged.Unsubscribe(i);
    // The record has three items and still raises no inventory event, while gold, crystals and
    // heal kits raise exactly one each.
    EXPECT_EQ(std::tie(gold, crystals, kits, inventory), std::make_tuple(1, 1, 1, 0));
}

// The fixture record with one field of one entry replaced.
std::string Edited(const std::string& list, const std::string& key, const eng::Json& value) {
    eng::Json j = eng::Json::parse(*eng::Base64::Decode(Fixture("hand_record.b64")));
    // An empty list name means a field at the top of the record. Otherwise the second entry is
    // changed, which is why the messages below say items[1].
    if (list.empty())
        j[key] = value;
    else
        j[list][1][key] = value;
    return eng::Base64::Encode(j.dump());
}

TEST_F(Progress, BadRecordsChangeNothingAndSayWhy) {
    // DecodeAndValidate has to throw for each of these. The messages name the field by its path,
    // and some are given only in part, since just the beginning is compared.
    const struct {
        const char* what;
        std::string stored;
        const char* message;
    } cases[] = {
        {"unknown item id", Edited("items", "itemDbId", 999),
         "items[1].itemDbId: no item template has the id 999"},
        {"currency entry as an item", Edited("items", "itemDbId", 200),
         "items[1].itemDbId: no item template"},
        {"unknown grade", Edited("items", "grade", "pink"), "items[1].grade: \"pink\" is not a grade"},
        {"unknown slot", Edited("items", "equippedSlot", "hat"),
         "items[1].equippedSlot: \"hat\" is not a slot"},
        {"unknown hero", Edited("", "choosedHeroId", 42), "choosedHeroId: no hero has the id 42"},
        {"wrong type", Edited("", "crystals", "many"), "crystals: expected a whole number"},
        {"bad date", Edited("", "premiumEndTime", "tomorrow"), "premiumEndTime: \"tomorrow\" is not a date"},
        {"huge value", Edited("", "gold", std::int64_t{1000000000000}),
         "gold: 1000000000000 is out of range"},
        {"not Base64", "%%%", "the record is not Base64 text"},
        {"bad JSON", eng::Base64::Encode("{\"gold\":"), "the record is not valid JSON"},
        {"empty", "", "the record is empty"},
    };
    MakeNewPlayer();
    const SaveData before = PlayerProgress::BuildSaveData();
    for (const auto& c : cases) {
        try {
            PlayerProgress::DecodeAndValidate(c.stored);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const SaveRecordError& e) {
            // rfind with position 0 can match only at the start, so a result of 0 means that the
            // text begins with the message.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.what << ": " << e.what();
        }
        EXPECT_EQ(PlayerProgress::BuildSaveData(), before) << c.what;
    }
}

TEST_F(Progress, SkillsOutsideTheCatalogueAreDroppedAndFlagsAreExact) {
    eng::Json j = eng::Json::parse(*eng::Base64::Decode(Fixture("hand_record.b64")));
    // An unknown skill is dropped on loading, while the import command refuses such a record. An
    // unknown item or hero is refused here as well.
    j["skills"].push_back({{"skillDbLink", 99}, {"currentLevel", 3}});
    j["items"][1]["isNew"] = "True";
    PlayerProgress::LoadProgress(PlayerProgress::DecodeAndValidate(eng::Base64::Encode(j.dump())));
    EXPECT_EQ(PlayerStats::skillsList.size(), ItemDatabase::Instance->SkillPlates().size());
    // The item was new in the fixture record; "True" with a capital is not taken as set.
    EXPECT_FALSE(PlayerStats::inventory[1]->isNew);
}

TEST_F(Progress, FailedWriteKeepsThePreviousRecordAndSaysSo) {
    MakeRichPlayer();
    ASSERT_TRUE(PlayerProgress::SaveProgress(true));
    const std::string good = CloudSaveStore::Get();
    std::vector<std::string> messages;
    auto sub = PlayerProgress::SaveFailed.Subscribe([&](const std::string& m) { messages.push_back(m); });
    // Makes the next record differ from the stored one, so gold tells which of the two is in the
    // store: 98765 or 1.
    PlayerStats::SetGold(1);
    // Fail each write of the save in turn (the backup, the record) until one gets through.
    int failed = 0;
    // With two writes per save, n = 1 breaks the backup, n = 2 breaks the record, and n = 3 lies
    // past both, so that save succeeds and the loop ends.
    for (int n = 1;; ++n) {
        store->FailNthWrite(n);
        // SaveProgress can return true before the write is done, so WaitForSaves has to confirm
        // it.
        bool saved = PlayerProgress::SaveProgress(true) && PlayerProgress::WaitForSaves();
        store->FailNthWrite(0);
        if (saved) break;
        ++failed;
        EXPECT_NE(PlayerProgress::lastSaveError.find("disk I/O error"), std::string::npos)
            << PlayerProgress::lastSaveError;
        EXPECT_EQ(CloudSaveStore::Get(), good) << n;
        EXPECT_EQ(PlayerProgress::DecodeAndValidate(CloudSaveStore::Get()).gold, 98765);
    }
    PlayerProgress::SaveFailed.Unsubscribe(sub);
    EXPECT_GE(failed, 2);
    // One fixed message per failed save and none for the one that worked; the detail is left in
    // lastSaveError.
    EXPECT_EQ(messages, std::vector<std::string>(failed, PlayerProgress::kSaveFailedMessage));
    EXPECT_EQ(PlayerProgress::DecodeAndValidate(CloudSaveStore::Get()).gold, 1);
    EXPECT_TRUE(PlayerProgress::lastSaveError.empty());
}

TEST_F(Progress, RecordsThatWouldNotLoadAreNeverStored) {
    MakeNewPlayer();
    ASSERT_TRUE(PlayerProgress::SaveProgress(true));
    const std::string good = CloudSaveStore::Get();
    // Model faults must not reach the store.
    PlayerStats::inventory[0]->grade = "pink";
    EXPECT_FALSE(PlayerProgress::SaveProgress(true));
    EXPECT_NE(PlayerProgress::lastSaveError.find("items[0].grade: \"pink\" is not a grade"),
              std::string::npos);
    PlayerStats::inventory[0]->grade = "gray";
    // JSON has no way to write NaN, so the record could not be stored as it is. The grade is
    // repaired first so that this is the only fault left.
    PlayerStats::inventory[0]->crit = std::numeric_limits<float>::quiet_NaN();
    // Caught by the writer, which reports it back.
    EXPECT_FALSE(PlayerProgress::SaveProgress(true) && PlayerProgress::WaitForSaves());
    EXPECT_EQ(PlayerProgress::lastSaveError, "items[0].crit: is not a finite number");
    EXPECT_EQ(CloudSaveStore::Get(), good);
    // The first save had nothing to back up, and a refused one must not push the good record into
    // the backups.
    EXPECT_TRUE(CloudSaveStore::Backups().empty());
}

TEST_F(Progress, NothingIsSavedBeforeAPlayerExists) {
    // Puts a record in the store that the game cannot load, with no player in the model. Saving
    // now would replace it with an empty state, so SaveProgress has to return false.
    store->CloudSet(CloudSaveStore::kKey, "an unreadable record");
    EXPECT_FALSE(PlayerProgress::SaveProgress(true));
    EXPECT_EQ(CloudSaveStore::Get(), "an unreadable record");
}

}  // namespace
