// `drovask save export | import | decode`: a bad record is refused with exit code 2 and nothing changed.
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "engine/base/Base64.h"
#include "persistence/SaveCommand.h"

namespace {

// Runs the save command in process, with string streams for its input and both outputs, and checks
// the exit code, the text and what is left in the store. Code 0 is success, 1 an export with
// nothing stored, 2 a refused record or a wrong call, and 3 a store that failed to write. Records
// are built through the player model, which is then reset, so the command meets only the text. A
// refusal has to leave the stored record and its backups as they were.
class SaveCommandTest : public ModelTest {
protected:
    int Run(const std::vector<std::string>& args, const std::string& input = "") {
        std::istringstream in(input);
        // Emptied on each call, so a test sees only what the last command printed.
        out.str("");
        err.str("");
        return RunSaveCommand(args, in, out, err);
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        std::string path = (store.dir / name).string();
        // Binary mode keeps the newline as given on Windows as well.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Builds the record through the model and then resets the model, so whatever player a test had
    // before the call is gone.
    static std::string RecordWithGold(int gold) {
        MakeNewPlayer();
        PlayerStats::SetGold(gold);
        std::string s = PlayerProgress::BuildSaveData().Encode();
        ResetModel();
        return s;
    }
    // Taken from the catalogue, so that a test of the level does not fail on an unknown id first.
    static int SkillId() { return ItemDatabase::Get().SkillPlates().at(0)->id; }
    // A craft that is in order except for the level the caller gives.
    static eng::Json Craft(int level) {
        SavedCraftItem c{0,       "weapon", "3/7/2026 10:00:00 AM", "3/7/2026 10:05:00 AM", level, "green",
                         "false", 0};
        eng::Json j;
        to_json(j, c);
        return j;
    }
    std::ostringstream out, err;
};

TEST_F(SaveCommandTest, ExportAndDecodeShowTheStoredRecord) {
    EXPECT_EQ(Run({"export"}), 1);
    EXPECT_EQ(err.str(), "drovask: there is no saved progress\n");
    std::string record = RecordWithGold(321);
    store->CloudSet(CloudSaveStore::kKey, record);
    EXPECT_EQ(Run({"export"}), 0);
    EXPECT_EQ(out.str(), record + "\n");
    EXPECT_EQ(Run({"decode"}), 0);
    eng::Json j = eng::Json::parse(out.str());
    EXPECT_EQ(j["gold"], 321);
    // Decode prints indented JSON, one field per line, where export prints the stored text as it
    // is.
    EXPECT_NE(out.str().find("\n  \"gold\": 321,\n"), std::string::npos) << out.str();
}

TEST_F(SaveCommandTest, DecodeShowsARecordThatDoesNotLoadAndSaysWhy) {
    eng::Json j = eng::Json::parse(*eng::Base64::Decode(RecordWithGold(1)));
    j["items"][0]["itemDbId"] = 999;
    store->CloudSet(CloudSaveStore::kKey, eng::Base64::Encode(j.dump()));
    // The JSON still goes to out while the reason goes to err, so a record that does not load can
    // be looked at.
    EXPECT_EQ(Run({"decode"}), 2);
    EXPECT_NE(out.str().find("\"itemDbId\": 999"), std::string::npos);
    EXPECT_EQ(
        err.str(),
        "drovask: the stored record does not load: items[0].itemDbId: no item template has the id 999\n");
}

TEST_F(SaveCommandTest, ImportStoresAndKeepsThePreviousRecord) {
    std::string old = RecordWithGold(10);
    store->CloudSet(CloudSaveStore::kKey, old);
    std::string fresh = RecordWithGold(20);
    // The file ends in a newline, as the output of export does. It is not part of the record, so
    // the stored text equals fresh without it.
    EXPECT_EQ(Run({"import", WriteFile("save.txt", fresh + "\n")}), 0) << err.str();
    EXPECT_EQ(out.str(), "imported: 1 items, 20 gold, 100 crystals\n");
    EXPECT_EQ(CloudSaveStore::Get(), fresh);
    auto backups = CloudSaveStore::Backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].value, old);
    EXPECT_EQ(Run({"import", "-"}, RecordWithGold(30)), 0) << err.str();
    EXPECT_EQ(PlayerProgress::DecodeAndValidate(CloudSaveStore::Get()).gold, 30);
}

TEST_F(SaveCommandTest, BadImportsAreRefusedAndChangeNothing) {
    std::string old = RecordWithGold(10);
    // Storing twice puts the first record into the backups, so the count of 1 below would reveal a
    // refused import that added another.
    CloudSaveStore::Store(RecordWithGold(9), PlayerProgress::IsGood);
    CloudSaveStore::Store(old, PlayerProgress::IsGood);
    eng::Json unknownHero = eng::Json::parse(*eng::Base64::Decode(old));
    unknownHero["choosedHeroId"] = 77;
    const struct {
        std::string input;
        const char* message;
    } cases[] = {
        {"", "the record is empty"},
        {"not base64", "the record is not Base64 text"},
        {eng::Base64::Encode("[\"gold\"]"), "the record is not a JSON object but a list"},
        {eng::Base64::Encode(unknownHero.dump()), "choosedHeroId: no hero has the id 77"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run({"import", "-"}, c.input), 2) << c.message;
        EXPECT_EQ(err.str(), std::string("drovask: the record was not imported: ") + c.message + "\n");
        EXPECT_EQ(CloudSaveStore::Get(), old);
        EXPECT_EQ(CloudSaveStore::Backups().size(), 1u);
    }
    EXPECT_EQ(Run({"import", (store.dir / "missing").string()}), 2);
    EXPECT_EQ(Run({"import"}), 2);
    EXPECT_EQ(Run({"frobnicate"}), 2);
    // Run clears the streams, so this is the message of the unknown command alone.
    EXPECT_EQ(err.str(), "usage: drovask save export | import FILE|- | decode\n");
}

// Each record is a good one with one thing changed that no game could have written; the import names it.
TEST_F(SaveCommandTest, ImpossibleRecordsAreRefusedNamingTheField) {
    MakeNewPlayer();
    // A level inside the chapters. Being between 101 and 400 is not enough: 130 lies there and is
    // refused below.
    PlayerStats::maxChapter = 215;
    ItemPtr gun = PlayerStats::GenerateItemByLvlTypeGrade("weapon", 5, "blue", true, -1, false);
    PlayerStats::GenerateItemByLvlTypeGrade("armor", 5, "blue", true, -1, false);
    // A second weapon, left unequipped, for the case that puts two items in the same slot.
    PlayerStats::GenerateItemByLvlTypeGrade("weapon", 5, "blue", true, -1, false);
    PlayerStats::Equip(gun, "gun");
    const eng::Json good = eng::Json::parse(PlayerProgress::BuildSaveData().ToJsonText());
    ResetModel();
    // Constants known at compile time can be used in the lambdas below without a capture.
    const size_t gunAt = 1, armorAt = 2, otherGunAt = 3;  // after the starting parts
    // Stops the test if the items are in another order, since the changes below would then hit the
    // wrong entries.
    ASSERT_EQ(good["items"][gunAt]["equippedSlot"], "gun");
    const struct {
        std::function<void(eng::Json&)> change;
        const char* message;
    } cases[] = {
        {[](eng::Json& j) { j["gold"] = -1; }, "gold: -1 is negative"},
        {[](eng::Json& j) { j["crystals"] = -5; }, "crystals: -5 is negative"},
        {[](eng::Json& j) { j["healKits"] = -2147483648LL; }, "healKits: -2147483648 is negative"},
        {[](eng::Json& j) { j["maxChapter"] = 430; },
         "maxChapter: 430 is no level of the 3 chapters (101 to 400)"},
        {[](eng::Json& j) { j["maxChapter"] = 130; },
         "maxChapter: 130 is no level of the 3 chapters (101 to 400)"},
        {[](eng::Json& j) { j["maxChapter"] = 100; },
         "maxChapter: 100 is no level of the 3 chapters (101 to 400)"},
        {[](eng::Json& j) { j["items"][gunAt]["itemLvl"] = 20; },
         "items[1].itemLvl: 20 is not an item level (1 to 19)"},
        {[](eng::Json& j) { j["items"][gunAt]["itemLvl"] = 0; },
         "items[1].itemLvl: 0 is not an item level (1 to 19)"},
        {[](eng::Json& j) { j["items"][0]["itemLvl"] = 3; },
         "items[0].itemLvl: 3 is not an item level (1 to 1)"},
        {[](eng::Json& j) { j["items"][0]["stack"] = 0; }, "items[0].stack: 0 is not a stack (1 or more)"},
        {[](eng::Json& j) { j["items"][gunAt]["stack"] = 2; },
         "items[1].stack: 2 is not 1 for an item that does not stack"},
        {[](eng::Json& j) { j["items"][armorAt]["health"] = -30; }, "items[2].health: -30 is negative"},
        {[](eng::Json& j) { j["items"][gunAt]["power"] = -1.5; }, "items[1].power: -1.5 is negative"},
        {[](eng::Json& j) { j["purchasedHeroesIds"].push_back(77); },
         "purchasedHeroesIds[1]: no hero has the id 77"},
        {[](eng::Json& j) { j["items"][otherGunAt]["equippedSlot"] = "gun"; },
         "items[3].equippedSlot: items[1] is already in \"gun\""},
        {[](eng::Json& j) { j["items"][armorAt]["equippedSlot"] = "gun"; },
         "items[2].equippedSlot: an item of type \""},
        {[](eng::Json& j) { j["items"][gunAt]["equippedSlot"] = "acc2"; },
         "items[1].equippedSlot: an item of type \""},
        {[](eng::Json& j) { j["items"][0]["equippedSlot"] = "acc1"; },
         "items[0].equippedSlot: an item of type \"parts\" does not go in \"acc1\""},
        {[](eng::Json& j) { j["saveDate"] = "yesterday"; },
         "saveDate: \"yesterday\" is not a date and time like \"1/31/2026 9:05:00 PM\""},
        {[](eng::Json& j) {
             j["skills"] = {{{"skillDbLink", 999}, {"currentLevel", 1}}};
         },
         "skills[0].skillDbLink: no skill has the id 999"},
        {[](eng::Json& j) {
             // The id is a real one, so the check gets as far as the level.
             j["skills"] = {{{"skillDbLink", SkillId()}, {"currentLevel", 5000}}};
         },
         "skills[0].currentLevel: 5000 is not a skill level (1 to 100)"},
        {[](eng::Json& j) { j["crafts"] = {Craft(25)}; },
         "crafts[0].level: 25 is not an item level (1 to 19)"},
        {[](eng::Json& j) { j["padding"] = std::string(SaveData::kMaxStoredBytes, 'x'); },
         "the record is too large ("},
    };
    const std::string before = RecordWithGold(10);
    store->CloudSet(CloudSaveStore::kKey, before);
    for (const auto& c : cases) {
        // A fresh copy for each case, so the faults do not add up and the message can only name
        // this one.
        eng::Json j = good;
        c.change(j);
        EXPECT_EQ(Run({"import", "-"}, eng::Base64::Encode(j.dump())), 2) << c.message;
        EXPECT_EQ(err.str().rfind(std::string("drovask: the record was not imported: ") + c.message, 0), 0u)
            << err.str();
        EXPECT_EQ(CloudSaveStore::Get(), before);
    }
    // The unchanged record is accepted, which shows that the refusals above came from the changes
    // and not from the record they started from.
    EXPECT_EQ(Run({"import", "-"}, eng::Base64::Encode(good.dump())), 0) << err.str();
}

TEST_F(SaveCommandTest, StoreFailureIsItsOwnExitCode) {
    store->FailNthWrite(1);
    EXPECT_EQ(Run({"import", "-"}, RecordWithGold(5)), 3);
    store->FailNthWrite(0);
    // With nothing stored, Get returns this marker text, so the failed import left no record
    // behind.
    EXPECT_EQ(CloudSaveStore::Get(), "no-save-data");
}

}  // namespace
