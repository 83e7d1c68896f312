// Saves written on the writer's thread: in the order they were made, a burst ending as its newest record,
// nothing lost when the store closes or the writer shuts down, and a failure told to the player on the frame
// thread. CI runs this file under the thread sanitizer too (label "tsan").
#include <thread>

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "engine/core/GameObject.h"
#include "persistence/SaveProgress.h"
#include "persistence/SaveWriter.h"

namespace {

class SaveWriterTest : public ModelTest {
protected:
    SaveWriterTest() {
        MakeNewPlayer();
        CloudSaveStore::backupIntervalSeconds = 0;  // every replaced record becomes a backup
        CloudSaveStore::backupCount = 100;
    }
    ~SaveWriterTest() override {
        PlayerProgress::WaitForSaves();
        CloudSaveStore::backupIntervalSeconds = PersistenceSettings{}.saveBackupIntervalSeconds;
        CloudSaveStore::backupCount = PersistenceSettings{}.saveBackups;
    }
    static std::vector<int> BackupGolds() {
        std::vector<int> out;
        for (const auto& b : CloudSaveStore::Backups())
            out.insert(out.begin(), SaveData::Decode(b.value).gold);
        return out;
    }
};

TEST_F(SaveWriterTest, SavesLandInOrderAndABurstEndsAsItsNewestRecord) {
    for (int gold = 1; gold <= 5; ++gold) {
        PlayerStats::SetGold(gold);
        ASSERT_TRUE(PlayerProgress::SaveProgress(true));
        ASSERT_TRUE(PlayerProgress::WaitForSaves());
    }
    EXPECT_EQ(BackupGolds(), (std::vector<int>{1, 2, 3, 4})) << "each replaced record, oldest first";

    // While the store is held (a write of the frame thread's in progress), a hundred saves pile up: the
    // writer writes at most the one it had started and then the newest.
    store->Transaction([&] {
        for (int gold = 101; gold <= 200; ++gold) {
            PlayerStats::SetGold(gold);
            ASSERT_TRUE(PlayerProgress::SaveProgress(true));
        }
    });
    ASSERT_TRUE(PlayerProgress::WaitForSaves());
    EXPECT_EQ(SaveData::Decode(CloudSaveStore::Get()).gold, 200);
    std::vector<int> golds = BackupGolds();
    ASSERT_GE(golds.size(), 5u);
    EXPECT_LE(golds.size(), 6u) << "not a write for every save of the burst";
    EXPECT_TRUE(std::is_sorted(golds.begin(), golds.end())) << "never an older record over a newer one";
}

TEST_F(SaveWriterTest, ClosingTheStoreWaitsForTheWriter) {
    PlayerStats::SetGold(4321);
    ASSERT_TRUE(PlayerProgress::SaveProgress(true));
    store.Open();  // closes the store the save was made for, as quitting does, and opens it again
    EXPECT_EQ(SaveData::Decode(store->CloudGet(CloudSaveStore::kKey, "")).gold, 4321);
}

TEST_F(SaveWriterTest, ShuttingDownLandsWhatWaitsAndTheNextSaveStartsTheWriterAgain) {
    for (int gold = 1; gold <= 30; ++gold) {
        PlayerStats::SetGold(gold);
        ASSERT_TRUE(PlayerProgress::SaveProgress(true));
    }
    SaveWriter::Shutdown();
    EXPECT_FALSE(SaveWriter::Running());
    EXPECT_EQ(SaveData::Decode(store->CloudGet(CloudSaveStore::kKey, "")).gold, 30);
    EXPECT_TRUE(PlayerProgress::DeliverResults());

    PlayerStats::SetGold(31);
    ASSERT_TRUE(PlayerProgress::SaveProgress(true));
    EXPECT_TRUE(SaveWriter::Running());
    ASSERT_TRUE(PlayerProgress::WaitForSaves());
    EXPECT_EQ(SaveData::Decode(CloudSaveStore::Get()).gold, 31);
}

TEST_F(SaveWriterTest, AFailedWriteReachesThePlayerOnTheFrameThread) {
    eng::GameObject& keeper = engine.scene().CreateObject("SaveProgress");
    keeper.AddComponent<SaveProgress>();
    const std::thread::id frameThread = std::this_thread::get_id();
    std::vector<std::thread::id> raisedOn;
    eng::Subscription sub(PlayerProgress::SaveFailed, [&](const std::string& message) {
        EXPECT_EQ(message, "Progress Not Saved");
        raisedOn.push_back(std::this_thread::get_id());
    });
    const std::string before = CloudSaveStore::Get();
    store->FailAllWrites(true);
    PlayerStats::SetGold(77);
    EXPECT_TRUE(PlayerProgress::SaveProgress(true)) << "the record is made and handed over";
    SaveWriter::Wait();
    engine.Frame(1.0 / 60);  // the save-on-quit component reports what the writer came to
    store->FailAllWrites(false);
    EXPECT_EQ(raisedOn, std::vector<std::thread::id>{frameThread});
    EXPECT_NE(PlayerProgress::lastSaveError.find("disk I/O error"), std::string::npos);
    EXPECT_EQ(CloudSaveStore::Get(), before);
    // The next save tries again and lands.
    EXPECT_TRUE(PlayerProgress::SaveProgress(true) && PlayerProgress::WaitForSaves());
    EXPECT_EQ(SaveData::Decode(CloudSaveStore::Get()).gold, 77);
    EXPECT_TRUE(PlayerProgress::lastSaveError.empty());
}

// The frame thread keeps writing preferences and reading the store while the writer stores records.
TEST_F(SaveWriterTest, TheFrameThreadUsesTheStoreWhileTheWriterWrites) {
    for (int i = 0; i < 40; ++i) {
        PlayerStats::SetGold(i);
        ASSERT_TRUE(PlayerProgress::SaveProgress(true));
        store->SetInt("frame.counter", i);
        EXPECT_EQ(store->GetInt("frame.counter", -1), i);
    }
    ASSERT_TRUE(PlayerProgress::WaitForSaves());
    EXPECT_EQ(SaveData::Decode(CloudSaveStore::Get()).gold, 39);
}

}  // namespace
