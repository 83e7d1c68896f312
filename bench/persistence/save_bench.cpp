// Saving and loading a 500-item, 4-craft record, next to the raw SQLite work of the same bytes: one
// durable commit (WAL, synchronous=FULL) and one read.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "../common/BenchPlayerWorld.h"
#include "engine/base/Base64.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "persistence/CloudSaveStore.h"
#include "persistence/PlayerProgress.h"
#include "persistence/SaveWriter.h"
#include "progression/PlayerStats.h"

namespace fs = std::filesystem;

namespace {

using World = BenchPlayerWorld;

// What a save costs the frame thread: the record made from the model and checked, then handed to the
// writer (which writes on its own thread meanwhile).
void BM_SaveProgress(benchmark::State& st) {
    World w;
    int gold = 0;
    for (auto _ : st) {
        PlayerStats::SetGold(++gold);  // a new record each time, as after a purchase
        if (!PlayerProgress::SaveProgress(true)) st.SkipWithError(PlayerProgress::lastSaveError.c_str());
    }
    PlayerProgress::WaitForSaves();
    st.counters["bytes"] = static_cast<double>(CloudSaveStore::Get().size());
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMillisecond);

// The same save written where it is made, as before the writer had a thread: what the frame paid then.
void BM_SaveOnTheFrameThread(benchmark::State& st) {
    World w;
    SaveWriter::background = false;
    int gold = 0;
    for (auto _ : st) {
        PlayerStats::SetGold(++gold);
        if (!PlayerProgress::SaveProgress(true)) st.SkipWithError(PlayerProgress::lastSaveError.c_str());
    }
    SaveWriter::background = true;
}
BENCHMARK(BM_SaveOnTheFrameThread)->Unit(benchmark::kMillisecond);

// A whole durable save, waited for: the frame thread's part and the writer's (JSON, Base64, the commit).
void BM_SaveDurable(benchmark::State& st) {
    World w;
    int gold = 0;
    for (auto _ : st) {
        PlayerStats::SetGold(++gold);
        if (!PlayerProgress::SaveProgress(true) || !PlayerProgress::WaitForSaves())
            st.SkipWithError(PlayerProgress::lastSaveError.c_str());
    }
}
BENCHMARK(BM_SaveDurable)->Unit(benchmark::kMillisecond);

// What the writer thread does with one record, timed on its own: JSON, Base64 and the durable store.
void BM_WriterWork(benchmark::State& st) {
    World w;
    SaveData record = PlayerProgress::BuildSaveData();
    auto decodes = [](const std::string& stored) {
        try {
            SaveData::Decode(stored);
            return true;
        } catch (const SaveRecordError&) {
            return false;
        }
    };
    for (auto _ : st) {
        ++record.gold;
        CloudSaveStore::StoreAt(CloudSaveStore::Here(), eng::Base64::Encode(record.ToJsonText()), decodes);
    }
}
BENCHMARK(BM_WriterWork)->Unit(benchmark::kMillisecond);

// The durable store alone of the same encoded bytes, against BM_RawSqliteCommit.
void BM_DurableStore(benchmark::State& st) {
    World w;
    std::string bytes = PlayerProgress::BuildSaveData().Encode();
    for (auto _ : st) {
        bytes[10] = static_cast<char>('A' + st.iterations() % 26);
        CloudSaveStore::StoreAt(CloudSaveStore::Here(), bytes, nullptr);
    }
    st.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DurableStore)->Unit(benchmark::kMillisecond);

// The part of a save that is not the store: the record built from the model, checked, written as JSON
// and Base64.
void BM_BuildCheckEncode(benchmark::State& st) {
    World w;
    for (auto _ : st) {
        SaveData d = PlayerProgress::BuildSaveData();
        PlayerProgress::Validate(d);
        benchmark::DoNotOptimize(d.Encode());
    }
}
BENCHMARK(BM_BuildCheckEncode)->Unit(benchmark::kMillisecond);

// The part of a load that is not the store: Base64, JSON and every check, into a record.
void BM_DecodeCheck(benchmark::State& st) {
    World w;
    const std::string stored = PlayerProgress::BuildSaveData().Encode();
    for (auto _ : st) benchmark::DoNotOptimize(PlayerProgress::DecodeAndValidate(stored));
}
BENCHMARK(BM_DecodeCheck)->Unit(benchmark::kMillisecond);

void BM_RawSqliteCommit(benchmark::State& st) {
    World w;
    std::string bytes = PlayerProgress::BuildSaveData().Encode();
    sqlite3* db = nullptr;
    sqlite3_open((w.dir / "raw.db").string().c_str(), &db);
    sqlite3_exec(
        db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE t(k TEXT PRIMARY KEY, v TEXT)",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t VALUES('cloud_save_data', ?)", -1, &ins, nullptr);
    for (auto _ : st) {
        bytes[10] = static_cast<char>('A' + st.iterations() % 26);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_text(ins, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        if (sqlite3_step(ins) != SQLITE_DONE) st.SkipWithError("insert failed");
        sqlite3_reset(ins);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(ins);
    sqlite3_close(db);
    st.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_RawSqliteCommit)->Unit(benchmark::kMillisecond);

// Start-up's load: read the variable, decode and check it in full, fill the empty model.
void BM_LoadProgress(benchmark::State& st) {
    World w;
    PlayerProgress::SaveProgress(true);
    PlayerProgress::WaitForSaves();
    for (auto _ : st) {
        st.PauseTiming();
        PlayerStats::ResetState();
        st.ResumeTiming();
        PlayerProgress::LoadProgress(PlayerProgress::DecodeAndValidate(CloudSaveStore::Get()));
    }
    st.counters["items"] = static_cast<double>(PlayerStats::inventory.size());
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMillisecond);

void BM_RawSqliteRead(benchmark::State& st) {
    World w;
    PlayerProgress::SaveProgress(true);
    PlayerProgress::WaitForSaves();
    sqlite3* db = nullptr;
    sqlite3_open((w.dir / "drovask.db").string().c_str(), &db);
    sqlite3_stmt* sel = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM cloud WHERE key='cloud_save_data'", -1, &sel, nullptr);
    for (auto _ : st) {
        if (sqlite3_step(sel) != SQLITE_ROW) st.SkipWithError("no row");
        std::string v(reinterpret_cast<const char*>(sqlite3_column_text(sel, 0)),
                      sqlite3_column_bytes(sel, 0));
        benchmark::DoNotOptimize(v);
        sqlite3_reset(sel);
    }
    sqlite3_finalize(sel);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteRead)->Unit(benchmark::kMillisecond);

}  // namespace
