// The cloud variable and its rolling backups: what is kept, and that a failed write keeps everything.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempStore.h"
#include "engine/base/DateTime.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/SaveData.h"

namespace {

// Gold is the mark by which the tests tell one record from another. The rest is fixed by the
// arguments, so equal calls describe the same save, which the repeated-save check relies on.
std::string Record(int gold, int items = 3) {
    SaveData d;
    d.saveDate = d.premiumEndTime = "3/7/2026 4:05:09 PM";
    for (std::string* t : {&d.shopFreeDailyChestLastOpened, &d.shopFreeDailyAdsChestLastOpened,
                           &d.battleFreeDailyAds5CrystalsOpened, &d.zombie100killedOpened,
                           &d.watch5AdsChestOpened, &d.daily5DaysChestOpened})
        *t = "1/1/0001 12:00:00 AM";
    d.gold = gold;
    for (int i = 0; i < items; ++i) {
        SavedInventoryItem& it = d.items.emplace_back();
        // The remainders keep ids within 1 to 20 and levels within 1 to 30 however many items are
        // asked for.
        it.itemDbId = 1 + i % 20;
        it.itemLvl = 1 + i % 30;
        it.grade = "blue";
        it.power = 35.f + i;
        it.crit = 1.5f;
    }
    return d.Encode();
}

// A record that does not decode throws from here, so a damaged one fails the test instead of
// passing as some gold value.
int GoldOf(const std::string& stored) {
    return SaveData::Decode(stored).gold;
}

// This is the check handed to Store, which uses it to decide whether the replaced record deserves
// a backup. Only SaveRecordError means unreadable; another exception would pass through.
bool Reads(const std::string& stored) {
    try {
        SaveData::Decode(stored);
        return true;
    } catch (const SaveRecordError&) {
        return false;
    }
}

// The order is the one Backups() returns, newest first, and the expected lists below depend on it.
std::vector<int> BackupGolds() {
    std::vector<int> out;
    for (const auto& b : CloudSaveStore::Backups()) out.push_back(GoldOf(b.value));
    return out;
}

// Backups on every save unless a test says otherwise; the settings come back afterwards.
struct BackupSettings {
    // Member initialisers run before the constructor body, so the interval is remembered before it
    // is set to zero.
    int count = CloudSaveStore::backupCount, interval = CloudSaveStore::backupIntervalSeconds;
    BackupSettings() { CloudSaveStore::backupIntervalSeconds = 0; }
    ~BackupSettings() {
        CloudSaveStore::backupCount = count;
        CloudSaveStore::backupIntervalSeconds = interval;
        // Restored here for the tests that set the clock by hand, so that it is reset even when an
        // assertion leaves the test early.
        eng::Clock::UseSystem();
    }
};

// A missing value, an empty one and the "no-save-data" marker all count as no progress.
TEST(CloudSaveStore, NothingStoredMeansNoSavedProgress) {
    TempStore store;
    EXPECT_EQ(CloudSaveStore::Get(), "no-save-data");
    EXPECT_FALSE(CloudSaveStore::HasSavedProgress());
    for (const char* v : {"", "no-save-data"}) {
        store->CloudSet("cloud_save_data", v);
        EXPECT_FALSE(CloudSaveStore::HasSavedProgress()) << v;
    }
}

TEST(CloudSaveStore, KeepsTheRecordsItReplacedAsBackups) {
    TempStore store;
    BackupSettings settings;
    CloudSaveStore::backupCount = 3;
    // Each save turns the record before it into a backup. With a limit of 3, storing 5 leaves 4, 3
    // and 2, and 1 has been dropped.
    for (int g = 1; g <= 5; ++g) CloudSaveStore::Store(Record(g), Reads);
    EXPECT_EQ(GoldOf(CloudSaveStore::Get()), 5);
    EXPECT_EQ(BackupGolds(), (std::vector<int>{4, 3, 2}));
    // Saving the same record again adds no copy.
    CloudSaveStore::Store(Record(5), Reads);
    EXPECT_EQ(BackupGolds(), (std::vector<int>{4, 3, 2}));
    // Reopening shows that the backups are read from disk and do not live only in the open store.
    store.Open();
    EXPECT_EQ(BackupGolds(), (std::vector<int>{4, 3, 2}));
}

TEST(CloudSaveStore, BackupsAreSpacedInTime) {
    TempStore store;
    BackupSettings settings;
    CloudSaveStore::backupIntervalSeconds = 600;
    eng::Clock::Set(*eng::DateTime::FromParts(2026, 3, 7, 10, 0, 0));
    CloudSaveStore::Store(Record(1), Reads);
    CloudSaveStore::Store(Record(2), Reads);  // the first backup comes at once
    // These saves fall 60 to 420 seconds after the first backup, inside the 600 second interval,
    // so records 2 to 8 are replaced without a copy.
    for (int g = 3; g <= 9; ++g) {
        eng::Clock::Advance(60);
        CloudSaveStore::Store(Record(g), Reads);
    }
    EXPECT_EQ(BackupGolds(), (std::vector<int>{1}));
    eng::Clock::Advance(180);  // ten minutes after the first backup
    // Now exactly 600 seconds have passed, which is enough, and the record being replaced is 9.
    CloudSaveStore::Store(Record(10), Reads);
    EXPECT_EQ(BackupGolds(), (std::vector<int>{9, 1}));
    // A clock set back does not stop the backups until it has caught up again.
    eng::Clock::Set(*eng::DateTime::FromParts(2025, 1, 1, 0, 0, 0));
    CloudSaveStore::Store(Record(11), Reads);
    // Store(11) has just backed up 10 at the new, earlier time, so the interval counts from there
    // and 11 gets no copy.
    CloudSaveStore::Store(Record(12), Reads);
    EXPECT_EQ(BackupGolds(), (std::vector<int>{10, 9, 1}));
    // An import keeps what it replaces whatever the time.
    CloudSaveStore::Store(Record(13), Reads, true);
    EXPECT_EQ(BackupGolds(), (std::vector<int>{12, 10, 9, 1}));
}

TEST(CloudSaveStore, PreviousRecordIsBackedUpOnlyWhenItReads) {
    TempStore store;
    BackupSettings settings;
    // A record written some other way (an older launch, an import) is kept before it is replaced...
    store->CloudSet("cloud_save_data", Record(7));
    CloudSaveStore::Store(Record(8), Reads);
    EXPECT_EQ(BackupGolds(), (std::vector<int>{7}));
    // ...but one that does not read never becomes a backup or pushes a good one out.
    store->CloudSet("cloud_save_data", "garbage");
    // The new record is still stored; only the copy of the unreadable one is left out.
    CloudSaveStore::Store(Record(9), Reads);
    EXPECT_EQ(BackupGolds(), (std::vector<int>{7}));
}

TEST(CloudSaveStore, NoBackupsWhenTheSettingIsZero) {
    TempStore store;
    BackupSettings settings;
    CloudSaveStore::Store(Record(1), Reads);
    CloudSaveStore::Store(Record(2), Reads);
    ASSERT_EQ(CloudSaveStore::Backups().size(), 1u);
    // Zero does more than stop new copies: the next save also removes the backup that already
    // exists.
    CloudSaveStore::backupCount = 0;
    CloudSaveStore::Store(Record(3), Reads);
    EXPECT_TRUE(CloudSaveStore::Backups().empty());
    EXPECT_EQ(GoldOf(CloudSaveStore::Get()), 3);
}

TEST(CloudSaveStore, UnreadableCopiesAreKeptOnce) {
    TempStore store;
    std::string a = CloudSaveStore::KeepUnreadable("bad one");
    // Keeping the same text again returns the first key, so a record that fails on every launch
    // does not pile up copies.
    EXPECT_EQ(CloudSaveStore::KeepUnreadable("bad one"), a);
    std::string b = CloudSaveStore::KeepUnreadable("bad two");
    EXPECT_NE(a, b);
    auto kept = CloudSaveStore::Unreadable();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].value, "bad one");
    EXPECT_EQ(kept[1].value, "bad two");
    // Unreadable copies are listed apart from the backups, so they cannot take a backup's place.
    EXPECT_TRUE(CloudSaveStore::Backups().empty());
}

TEST(CloudSaveStore, BackupsAreFilesBesideTheDatabaseAndOlderOnesMoveOutOfIt) {
    TempStore store;
    BackupSettings settings;
    CloudSaveStore::backupCount = 3;
    // A backup an older version kept inside the database.
    store->CloudSet(std::string(CloudSaveStore::kBackupPrefix) + "000000000001.1772877600", Record(1));
    store->CloudSet(CloudSaveStore::kKey, Record(2));
    // Backups() also lists entries still inside the database, so an old one can be found before
    // any save has moved it.
    EXPECT_EQ(BackupGolds(), (std::vector<int>{1}));
    // This one save does two things: it moves backup 1 out to a file and adds record 2 as a newer
    // one.
    CloudSaveStore::Store(Record(3), Reads);
    EXPECT_TRUE(store->CloudKeys(CloudSaveStore::kBackupPrefix).empty()) << "moved out of the database";
    auto backups = CloudSaveStore::Backups();
    ASSERT_EQ(BackupGolds(), (std::vector<int>{2, 1}));
    for (const auto& b : backups) {
        EXPECT_EQ(std::filesystem::path(b.path).parent_path(), store.dir / "backups");
        // Binary mode stops line ends from being translated, so the comparison is byte for byte.
        std::ifstream in(b.path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), b.value)
            << "the record exactly as stored";
    }
    // Without the database the backups stay.
    store.store.reset();
    eng::Storage::SetInstance(nullptr);
    // Only the database file goes. The backups folder beside it stays, and the new, empty database
    // must still find both copies.
    std::filesystem::remove(store.path);
    store.Open();
    EXPECT_EQ(BackupGolds(), (std::vector<int>{2, 1}));
}

TEST(CloudSaveStore, FailedWriteAtAnyStepKeepsEverything) {
    TempStore store;
    BackupSettings settings;
    CloudSaveStore::backupCount = 2;
    // With a limit of 2 this leaves record 2 current and backups 1 and 0, so the next save has to
    // drop one as well.
    for (int g = 0; g <= 2; ++g) CloudSaveStore::Store(Record(g), Reads);
    const std::string before = CloudSaveStore::Get();
    const std::vector<int> backupsBefore = BackupGolds();
    int n = 1;
    // Each round makes a later write of the same save fail and checks that nothing changed. The
    // loop ends when the save gets through, because n is then beyond its last write.
    for (;; ++n) {
        store->FailNthWrite(n);
        try {
            CloudSaveStore::Store(Record(3), Reads);
        } catch (const eng::StorageError&) {
            EXPECT_EQ(CloudSaveStore::Get(), before) << "write " << n;
            EXPECT_EQ(BackupGolds(), backupsBefore) << "write " << n;
            continue;
        }
        break;
    }
    // The failure is still armed for a write that the finished save never reached, so it is
    // cleared before going on.
    store->FailNthWrite(0);
    EXPECT_GE(n, 3) << "this save writes a backup, the record and drops the oldest backup";
    EXPECT_EQ(GoldOf(CloudSaveStore::Get()), 3);
    // After all the failed tries the one success adds record 2 once and drops 0, leaving no trace
    // of the attempts.
    EXPECT_EQ(BackupGolds(), (std::vector<int>{2, 1}));
}

}  // namespace
