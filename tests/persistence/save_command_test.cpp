// `drovask save export | import | decode`: a bad record is refused with exit code 2 and nothing changed.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "engine/base/Base64.h"
#include "persistence/SaveCommand.h"

namespace {

class SaveCommandTest : public ModelTest {
protected:
    int Run(const std::vector<std::string>& args, const std::string& input = "") {
        std::istringstream in(input);
        out.str("");
        err.str("");
        return RunSaveCommand(args, in, out, err);
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        std::string path = (store.dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string RecordWithGold(int gold) {
        MakeNewPlayer();
        PlayerStats::SetGold(gold);
        std::string s = PlayerProgress::BuildSaveData().Encode();
        ResetModel();
        return s;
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
    EXPECT_NE(out.str().find("\n  \"gold\": 321,\n"), std::string::npos) << out.str();
}

TEST_F(SaveCommandTest, DecodeShowsARecordThatDoesNotLoadAndSaysWhy) {
    eng::Json j = eng::Json::parse(*eng::Base64::Decode(RecordWithGold(1)));
    j["items"][0]["itemDbId"] = 999;
    store->CloudSet(CloudSaveStore::kKey, eng::Base64::Encode(j.dump()));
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
    EXPECT_EQ(err.str(), "usage: drovask save export | import FILE|- | decode\n");
}

TEST_F(SaveCommandTest, StoreFailureIsItsOwnExitCode) {
    store->FailNthWrite(1);
    EXPECT_EQ(Run({"import", "-"}, RecordWithGold(5)), 3);
    store->FailNthWrite(0);
    EXPECT_EQ(CloudSaveStore::Get(), "no-save-data");
}

}  // namespace
