// Killing the game at any moment while it saves never leaves a record that does not load: the database
// passes its integrity check and holds the last finished save or the one being written, whole.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "persistence/SaveWriter.h"

namespace {

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return "cannot open";
    sqlite3_stmt* st = nullptr;
    std::string result;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        result += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

// The child: saves with ever larger gold and reports each save once it has landed. A forked child has no
// writer thread, so it writes its saves itself.
[[noreturn]] void SaveForever(const std::string& path, int firstGold, int reportFd) {
    SaveWriter::background = false;
    eng::Storage s(path);
    eng::Storage::SetInstance(&s);
    for (int g = firstGold;; ++g) {
        PlayerStats::SetGold(g);
        if (!PlayerProgress::SaveProgress(true)) _exit(2);
        if (write(reportFd, &g, sizeof g) != sizeof g) _exit(3);
    }
}

class Crash : public ModelTest {};

TEST_F(Crash, KilledWhileSavingLeavesTheOldOrTheNewRecordWhole) {
    MakeNewPlayer();
    for (int i = 0; i < 120; ++i)
        PlayerStats::GenerateItemByLvlTypeGrade("armor", 1 + i % 30, "blue", true, -1, false);
    // How long one save takes here (builds and sanitizers differ), so the kills land all over a save.
    auto t0 = std::chrono::steady_clock::now();
    for (int g = 0; g < 3; ++g) {
        PlayerStats::SetGold(0);
        ASSERT_TRUE(PlayerProgress::SaveProgress(true) && PlayerProgress::WaitForSaves());
    }
    auto perSave =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0) / 3;
    store.store.reset();
    eng::Storage::SetInstance(nullptr);

    std::mt19937 rng(20260307);
    std::uniform_int_distribution<long long> waitMicros(0, 2 * perSave.count());
    int confirmed = 0, rounds = 200, killedMidWrite = 0;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SaveForever(store.path, confirmed + 1, fds[1]);
        }
        close(fds[1]);
        int g = 0;
        // Once the child has finished its first save, kill it somewhere in the next two.
        if (read(fds[0], &g, sizeof g) == sizeof g) confirmed = g;
        usleep(static_cast<useconds_t>(waitMicros(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the saving child stopped by itself (" << WEXITSTATUS(status) << ")";
        while (read(fds[0], &g, sizeof g) == sizeof g) confirmed = std::max(confirmed, g);
        close(fds[0]);

        ASSERT_EQ(IntegrityCheck(store.path), "ok") << "round " << round;
        eng::Storage s(store.path);
        eng::Storage::SetInstance(&s);
        SaveData record;
        ASSERT_NO_THROW(record = PlayerProgress::DecodeAndValidate(CloudSaveStore::Get()))
            << "round " << round;
        ASSERT_TRUE(record.gold == confirmed || record.gold == confirmed + 1)
            << "round " << round << ": gold " << record.gold << " after save " << confirmed;
        killedMidWrite += record.gold == confirmed + 1;
        for (const auto& b : CloudSaveStore::Backups()) ASSERT_TRUE(PlayerProgress::IsGood(b.value)) << b.key;
        confirmed = record.gold;
        eng::Storage::SetInstance(nullptr);
    }
    EXPECT_GT(confirmed, rounds / 2) << "too few saves finished to mean anything";
    RecordProperty("saves", confirmed);
    RecordProperty("killedBetweenCommitAndReport", killedMidWrite);
}

}  // namespace
