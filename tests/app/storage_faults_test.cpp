// Storage faults: a store that fails every write for a whole level, a database with random bytes in it,
// an emptied database beside its backups. The game plays on, says that progress was not saved, and loses
// nothing that was saved before.
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "TempGame.h"
#include "battle/SceneDirector.h"
#include "content/Bot.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Text.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/DailyRewards.h"
#include "persistence/InitScript.h"
#include "persistence/PlayerProgress.h"
#include "progression/PlayerStats.h"

namespace fs = std::filesystem;

namespace {

class StorageFaults : public ::testing::Test {
protected:
    void TearDown() override {
        Bot::enabled = false;
        InitScript::unreadablePolicy = InitScript::UnreadablePolicy::Ask;
        InitScript::exitCode = 0;
        InitScript::exitReason.clear();
    }
    /// A launch of the game on the directory, headless, as far as its start-up flow goes.
    void Launch(InitScript::UnreadablePolicy policy = InitScript::UnreadablePolicy::Fail) {
        game.app.reset();
        InitScript::exitCode = 0;
        InitScript::exitReason.clear();
        InitScript::unreadablePolicy = policy;
        game.Launch();
    }
    /// A player whose record holds 900 gold, with backups of 500 (the new player) and 700; then closed.
    void SavedPlayerWithABackup() {
        Launch();
        const int interval = CloudSaveStore::backupIntervalSeconds;
        CloudSaveStore::backupIntervalSeconds = 0;
        PlayerStats::SetGold(700);
        ASSERT_TRUE(PlayerProgress::SaveProgress(true) && PlayerProgress::WaitForSaves());
        PlayerStats::SetGold(900);
        ASSERT_TRUE(PlayerProgress::SaveProgress(true) && PlayerProgress::WaitForSaves());
        CloudSaveStore::backupIntervalSeconds = interval;  // the save on quit makes none
        app.reset();
        ASSERT_EQ(Files("backups").size(), 2u);
    }
    std::vector<std::string> Files(const std::string& sub) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(dir / sub, ec))
            out.push_back(f.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Starts a level the way the campaign does (which saves), then lets the bot play it; true when won.
    bool PlayLevel(const std::string& level, const std::function<void()>& started = {}) {
        std::optional<BattleReport> report;
        eng::Subscription ended(SceneDirector::LevelEndReported, [&](const BattleReport& r) {
            if (r.level == level && !report) report = r;
        });
        SceneDirector::PlayCampaign(0, "normal", level);
        if (started) started();
        Bot::enabled = true;
        app->engine().RunUntil([&] { return report.has_value(); }, 900);
        Bot::enabled = false;
        return report && report->won;
    }

    TempGame game;
    const fs::path& dir = game.dir;
    std::unique_ptr<App>& app = game.app;
};

TEST_F(StorageFaults, AWholeLevelOfFailedWritesAndTheGamePlaysOn) {
    Launch();
    const std::string before = CloudSaveStore::Get();
    ASSERT_TRUE(CloudSaveStore::IsSavedProgress(before));
    int failedSaves = 0, failedWrites = 0;
    eng::Subscription saves(PlayerProgress::SaveFailed, [&](const std::string&) { ++failedSaves; });
    eng::Subscription writes(eng::Storage::WriteFailed, [&](const std::string&) { ++failedWrites; });

    eng::Storage::Instance().FailAllWrites(true);
    // c1_5 saves at its start and again when it is cleared (a stage's last level); the director also
    // keeps the resume point of the run in the preferences.
    EXPECT_TRUE(PlayLevel("c1_5"));
    PlayerProgress::WaitForSaves();  // the level's saves are written (and fail), and said to have failed
    EXPECT_GE(failedSaves, 2);
    EXPECT_GE(failedWrites, 1);
    EXPECT_EQ(CloudSaveStore::Get(), before) << "the previous record stays";
    const int goldWon = PlayerStats::GetGold();
    EXPECT_GT(goldWon, 500);

    eng::Storage::Instance().FailAllWrites(false);
    const int savesFailedSoFar = failedSaves;
    EXPECT_TRUE(PlayLevel("c1_6", [&] {
        EXPECT_TRUE(PlayerProgress::WaitForSaves());
        EXPECT_EQ(failedSaves, savesFailedSoFar) << "the save at the start of the next level lands";
        SaveData stored = PlayerProgress::DecodeAndValidate(CloudSaveStore::Get());
        SaveData model = PlayerProgress::BuildSaveData();
        model.saveDate = stored.saveDate;
        EXPECT_EQ(stored, model)
            << "the record is whole: all of the level played while nothing could be saved";
        EXPECT_EQ(stored.gold, goldWon);
        EXPECT_EQ(stored.maxChapter, 105);
    }));
}

TEST_F(StorageFaults, AStoreThatCannotBeReadWhileTheGameRunsKeepsItPlaying) {
    Launch();
    int failedSaves = 0;
    eng::Subscription saves(PlayerProgress::SaveFailed, [&](const std::string&) { ++failedSaves; });
    eng::Storage::Instance().FailAllReads(true);
    eng::Storage::Instance().FailAllWrites(true);
    EXPECT_TRUE(PlayLevel("c1_5"));
    PlayerProgress::WaitForSaves();
    EXPECT_GE(failedSaves, 1);
    eng::Storage::Instance().FailAllReads(false);
    eng::Storage::Instance().FailAllWrites(false);
    EXPECT_TRUE(PlayerProgress::SaveProgress(true) && PlayerProgress::WaitForSaves())
        << PlayerProgress::lastSaveError;
    EXPECT_EQ(SaveData::Decode(CloudSaveStore::Get()).maxChapter, 105);
}

TEST_F(StorageFaults, RandomBytesInTheDatabaseAreAnUnreadableSave) {
    SavedPlayerWithABackup();
    // Random bytes over the middle of the file, as a failing disk leaves them.
    const fs::path db = dir / "drovask.db";
    std::string bytes = Bytes(db);
    ASSERT_GT(bytes.size(), 8192u);
    std::mt19937 rng(42);
    for (size_t i = bytes.size() / 2 - 2048; i < bytes.size() / 2 + 2048; ++i)
        bytes[i] = static_cast<char>(rng());
    // The first page too, so it is damaged wherever the record lies.
    for (size_t i = 100; i < 200; ++i) bytes[i] = static_cast<char>(rng());
    std::ofstream(db, std::ios::binary | std::ios::trunc) << bytes;
    const fs::path copy = dir.parent_path() / (dir.filename().string() + "-damaged");
    fs::copy(dir, copy, fs::copy_options::recursive);

    struct Case {
        InitScript::UnreadablePolicy policy;
        int exitCode;
        int gold;  // after start-up, when it goes on
    } cases[] = {
        {InitScript::UnreadablePolicy::Fail, InitScript::kExitUnreadableSave, 0},
        {InitScript::UnreadablePolicy::RestoreBackup, 0, 700},
        {InitScript::UnreadablePolicy::NewGame, 0, 500},
    };
    for (const auto& c : cases) {
        app.reset();
        fs::remove_all(dir);
        fs::copy(copy, dir, fs::copy_options::recursive);
        Launch(c.policy);
        EXPECT_EQ(InitScript::exitCode, c.exitCode) << InitScript::exitReason;
        if (c.exitCode)
            EXPECT_NE(InitScript::exitReason.find("drovask.db is damaged"), std::string::npos)
                << InitScript::exitReason;
        else
            EXPECT_EQ(PlayerStats::GetGold(), c.gold);
        EXPECT_EQ(Bytes(dir / "drovask.db.damaged-1"), bytes) << "the damaged file is kept whole";
    }
    fs::remove_all(copy);
}

TEST_F(StorageFaults, AnEmptyDatabaseBesideBackupsIsADamagedSave) {
    SavedPlayerWithABackup();
    fs::resize_file(dir / "drovask.db", 0);
    for (const char* j : {"drovask.db-wal", "drovask.db-shm"}) fs::remove(dir / j);
    Launch(InitScript::UnreadablePolicy::Fail);
    EXPECT_EQ(InitScript::exitCode, InitScript::kExitUnreadableSave);
    EXPECT_NE(InitScript::exitReason.find("the store holds no saved progress, but 2 backups of it exist"),
              std::string::npos)
        << InitScript::exitReason;
    Launch(InitScript::UnreadablePolicy::RestoreBackup);
    EXPECT_EQ(InitScript::exitCode, 0) << InitScript::exitReason;
    EXPECT_EQ(PlayerStats::GetGold(), 700);
    EXPECT_EQ(SaveData::Decode(CloudSaveStore::Get()).gold, 700);
}

}  // namespace
