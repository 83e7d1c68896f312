// Saving and loading a 500-item, 4-craft record, next to the raw work of the same bytes: one durable SQLite
// commit (WAL, synchronous=FULL); one read, the Base64 decode and one JSON parse.
#include <openssl/evp.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

// Start-up's load as the game makes it: the stored variable read, decoded and checked in full, and the
// empty model filled.
void GameLoadOnce() {
    PlayerProgress::LoadProgress(PlayerProgress::DecodeAndValidate(CloudSaveStore::Get()));
}

// The load alone.
void BM_LoadProgress(benchmark::State& st) {
    World w;
    PlayerProgress::SaveProgress(true);
    PlayerProgress::WaitForSaves();
    for (auto _ : st) {
        st.PauseTiming();
        PlayerStats::ResetState();
        st.ResumeTiming();
        GameLoadOnce();
    }
    st.counters["items"] = static_cast<double>(PlayerStats::inventory.size());
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMillisecond);

// The stored record read straight from the game's database file, as a careful SQLite program reads it.
class RawRecordRow {
public:
    explicit RawRecordRow(const fs::path& dbFile) {
        sqlite3_open(dbFile.string().c_str(), &db_);
        sqlite3_prepare_v2(db_, "SELECT value FROM cloud WHERE key='cloud_save_data'", -1, &sel_, nullptr);
    }
    ~RawRecordRow() {
        sqlite3_finalize(sel_);
        sqlite3_close(db_);
    }
    RawRecordRow(const RawRecordRow&) = delete;
    RawRecordRow& operator=(const RawRecordRow&) = delete;
    std::string Read(benchmark::State& st) {
        if (sqlite3_step(sel_) != SQLITE_ROW) st.SkipWithError("no row");
        std::string v(reinterpret_cast<const char*>(sqlite3_column_text(sel_, 0)),
                      static_cast<size_t>(sqlite3_column_bytes(sel_, 0)));
        sqlite3_reset(sel_);
        return v;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* sel_ = nullptr;
};

// The yardstick of a load, on the bytes the game stored: one read of the row, the Base64 decode and one
// JSON parse into a document, with nothing checked and nothing filled. Returns the items it found.
size_t RawLoadOnce(RawRecordRow& row, benchmark::State& st) {
    std::string stored = row.Read(st);
    std::string text(stored.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                            reinterpret_cast<const unsigned char*>(stored.data()),
                            static_cast<int>(stored.size()));
    if (n < 0) st.SkipWithError("not Base64");
    text.resize(static_cast<size_t>(n) - (stored.ends_with("==") ? 2 : stored.ends_with('=') ? 1 : 0));
    nlohmann::json j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
    return j["items"].size();
}

void BM_RawLoad(benchmark::State& st) {
    World w;
    PlayerProgress::SaveProgress(true);
    PlayerProgress::WaitForSaves();
    RawRecordRow row(w.dir / "drovask.db");
    size_t items = 0;
    for (auto _ : st) items = RawLoadOnce(row, st);
    st.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_RawLoad)->Unit(benchmark::kMillisecond);

double Percentile(std::vector<double> v, int pct) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * static_cast<size_t>(pct) / 100)];
}

// The game's load and the yardstick in turn, so a busy machine slows them alike; the ratios are the
// result (the budget is 1.5).
void BM_LoadOverRaw(benchmark::State& st) {
    World w;
    PlayerProgress::SaveProgress(true);
    PlayerProgress::WaitForSaves();
    RawRecordRow row(w.dir / "drovask.db");
    std::vector<double> game, raw;
    size_t rawItems = 0;
    for (auto _ : st) {
        PlayerStats::ResetState();
        auto t0 = std::chrono::steady_clock::now();
        GameLoadOnce();
        auto t1 = std::chrono::steady_clock::now();
        rawItems = RawLoadOnce(row, st);
        auto t2 = std::chrono::steady_clock::now();
        game.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        raw.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        st.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    if (PlayerStats::inventory.size() != rawItems) st.SkipWithError("the load and the yardstick differ");
    for (int pct : {50, 99}) {
        const std::string name = pct == 50 ? "median" : "p99";
        const double g = Percentile(game, pct), r = Percentile(raw, pct);
        st.counters["game_" + name + "_ms"] = g;
        st.counters["raw_" + name + "_ms"] = r;
        st.counters["ratio_" + name] = g / r;
    }
    st.counters["items"] = static_cast<double>(rawItems);
}
BENCHMARK(BM_LoadOverRaw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

// The read alone.
void BM_RawSqliteRead(benchmark::State& st) {
    World w;
    PlayerProgress::SaveProgress(true);
    PlayerProgress::WaitForSaves();
    RawRecordRow row(w.dir / "drovask.db");
    for (auto _ : st) benchmark::DoNotOptimize(row.Read(st));
}
BENCHMARK(BM_RawSqliteRead)->Unit(benchmark::kMillisecond);

}  // namespace
