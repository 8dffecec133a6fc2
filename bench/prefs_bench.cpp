#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

// A store file in a fresh temporary folder, removed with the benchmark.
class TempStore {
public:
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        engine::Log::SetQuiet(true);
        Prefs::Open(dir_ / "prefs.db");
    }
    ~TempStore() {
        Prefs::Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool ok() const { return Prefs::IsOpen(); }

private:
    fs::path dir_;
};

// One committed write per iteration: what a game pays for each SetInt.
void BM_SetIntCommitted(benchmark::State& state) {
    TempStore store;
    if (!store.ok()) return state.SkipWithError("could not open the store");
    const std::string keys[] = {"coins", "laps", "best.lap", "car.colour", "volume.music", "tutorial.step"};
    int i = 0;
    for (auto _ : state) {
        if (!Prefs::SetInt(keys[i % 6], i)) return state.SkipWithError("SetInt failed");
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntCommitted)->UseRealTime();

// The same committed write straight on SQLite with the store's settings (exclusive lock, WAL,
// NORMAL sync, the same table and upsert): what Prefs adds on top is the difference.
void BM_RawSqliteSetIntCommitted(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "prefs-raw-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return state.SkipWithError("no temporary folder");
    fs::path dir = pattern;
    sqlite3* db = nullptr;
    const std::string file = (dir / "raw.db").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return state.SkipWithError("could not open the file");
    const char* setup =
        "PRAGMA locking_mode=EXCLUSIVE;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
        " type TEXT NOT NULL CHECK (type = 'int' OR type = 'float' OR type = 'string'), value) WITHOUT ROWID;"
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
    sqlite3_stmt* put = nullptr;
    if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db,
                           "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                           " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &put, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return state.SkipWithError("could not set up the table");
    }
    const std::string keys[] = {"coins", "laps", "best.lap", "car.colour", "volume.music", "tutorial.step"};
    int i = 0;
    for (auto _ : state) {
        const std::string& key = keys[i % 6];
        sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(put, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int64(put, 3, i);
        int rc = sqlite3_step(put);
        sqlite3_reset(put);
        if (rc != SQLITE_DONE) return state.SkipWithError("write failed");
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    sqlite3_finalize(put);
    sqlite3_close_v2(db);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_RawSqliteSetIntCommitted)->UseRealTime();

// Many sets in one batch, for comparison: the commit is what costs.
void BM_SetIntInBatchOf100(benchmark::State& state) {
    TempStore store;
    if (!store.ok()) return state.SkipWithError("could not open the store");
    int i = 0;
    for (auto _ : state) {
        Prefs::Batch batch;
        for (int n = 0; n < 100; ++n) Prefs::SetInt("key" + std::to_string(n), ++i);
        if (!batch.Commit()) return state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SetIntInBatchOf100)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
    TempStore store;
    if (!store.ok()) return state.SkipWithError("could not open the store");
    Prefs::SetInt("coins", 100);
    for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetInt("coins"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt);

}  // namespace
