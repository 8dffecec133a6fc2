/*
 * Measures what small saved settings cost to write and read through Prefs, and does the same work
 * straight on SQLite for comparison. Each store lives in its own temporary folder, owned by a
 * holder object that opens it on construction, is asked ok() before the loop, and closes and
 * deletes it on every way out. Prefs is reached through static calls, so its holder must outlive
 * the loop even though the loop never names it. Writes are timed singly, alternating with raw
 * ones, and in batches; reads are timed on one key and on a mixed load.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and the pattern
        // becomes the folder's name only when the call succeeds.
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        engine::Log::SetQuiet(true);
        Prefs::Open(dir_ / "prefs.db");
    }
    ~TempStore() {
        // The store is closed before its folder is deleted. The error_code form of remove_all
        // reports a failure instead of throwing, which a destructor must not do.
        Prefs::Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool ok() const { return Prefs::IsOpen(); }

private:
    fs::path dir_;
};

const std::string kBenchKeys[] = {"coins", "laps", "best.lap", "car.colour", "volume.music", "tutorial.step"};

// One committed write per iteration: what a game pays for each SetInt.
void BM_SetIntCommitted(benchmark::State& state) {
    TempStore store;
    if (!store.ok()) return state.SkipWithError("could not open the store");
    int i = 0;
    for (auto _ : state) {
        // Key i % 6 gets the value i, so a write never repeats the value already stored: i = 7
        // puts 7 over the 1 in "laps".
        if (!Prefs::SetInt(kBenchKeys[i % 6], i)) return state.SkipWithError("SetInt failed");
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
// Real time, because waiting for the file system does not show up in the thread's CPU time.
BENCHMARK(BM_SetIntCommitted)->UseRealTime();

// A store straight on SQLite with the settings Prefs uses (exclusive lock, WAL, NORMAL sync,
// the same table, upsert and read statements): what Prefs adds on top is the difference.
class RawStore {
public:
    RawStore() {
        std::string pattern = (fs::temp_directory_path() / "prefs-raw-bench-XXXXXX").string();
        // An early return leaves ok_ false and the handles null. The destructor still runs, and
        // SQLite's finalize and close calls do nothing on null.
        if (!mkdtemp(pattern.data())) return;
        dir_ = pattern;
        const std::string file = (dir_ / "raw.db").string();
        // NOMUTEX drops the connection's own lock, which is fine as long as a single thread uses
        // it. SQLite usually hands back a handle even when opening fails, so the destructor closes
        // db_ without looking at ok_.
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            return;
        // The exclusive lock is asked for before WAL is switched on, so SQLite can keep the WAL
        // index in its own memory instead of a shared-memory file. WITHOUT ROWID stores the rows
        // in the key's own tree, so a lookup searches one tree, not two.
        const char* setup =
            "PRAGMA locking_mode=EXCLUSIVE;"
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
            " type TEXT NOT NULL CHECK (type = 'int' OR type = 'float' OR type = 'string'), value) WITHOUT ROWID;"
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
        // The chain stops at the first failure, so ok_ is true only when the table and both
        // statements are ready. The statements are prepared once and reused, which keeps SQL
        // parsing out of the timed loops.
        ok_ = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v3(db_,
                                 "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                                 " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                                 -1, SQLITE_PREPARE_PERSISTENT, &put_, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v3(db_, "SELECT type, value FROM prefs WHERE key = ?1", -1,
                                 SQLITE_PREPARE_PERSISTENT, &get_, nullptr) == SQLITE_OK;
    }
    ~RawStore() {
        // Statements go before the connection: sqlite3_close_v2 would otherwise keep it open until
        // the last of them is finalized.
        sqlite3_finalize(put_);
        sqlite3_finalize(get_);
        sqlite3_close_v2(db_);
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }

    bool SetInt(const std::string& key, int value) {
        // SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so the key must live
        // until the step is done. The pointer stays bound after the return, but each call binds
        // afresh before it steps.
        sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(put_, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int64(put_, 3, value);
        int rc = sqlite3_step(put_);
        // Without the reset the next call's binds would be refused. The step's result is saved
        // first and decides success; outside a transaction, SQLITE_DONE means the write was
        // committed.
        sqlite3_reset(put_);
        return rc == SQLITE_DONE;
    }
    int GetInt(const std::string& key) {
        sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        // Column 1 is the value, column 0 the type. A missing key gives no row and so 0. The
        // column is read before the reset, which ends the row's life.
        int value = sqlite3_step(get_) == SQLITE_ROW ? sqlite3_column_int(get_, 1) : 0;
        sqlite3_reset(get_);
        return value;
    }

private:
    fs::path dir_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    bool ok_ = false;
};

void BM_RawSqliteSetIntCommitted(benchmark::State& state) {
    RawStore raw;
    if (!raw.ok()) return state.SkipWithError("could not set up the table");
    int i = 0;
    for (auto _ : state) {
        if (!raw.SetInt(kBenchKeys[i % 6], i)) return state.SkipWithError("write failed");
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSqliteSetIntCommitted)->UseRealTime();

// Both loops in one run, a write of each in turn, so the machine's load falls on both alike:
// "ratio" is the Prefs write's time over the raw one's.
void BM_PrefsOverRawSqliteCommitRatio(benchmark::State& state) {
    TempStore store;
    RawStore raw;
    if (!store.ok() || !raw.ok()) return state.SkipWithError("could not open the stores");
    using Clock = std::chrono::steady_clock;
    Clock::duration prefsTime{}, rawTime{};
    int i = 0;
    for (auto _ : state) {
        const std::string& key = kBenchKeys[i % 6];
        auto t0 = Clock::now();
        bool ok = Prefs::SetInt(key, i);
        auto t1 = Clock::now();
        // The raw write stands left of && so that it runs even when the Prefs write failed, and ok
        // still ends up false.
        ok = raw.SetInt(key, i) && ok;
        auto t2 = Clock::now();
        if (!ok) return state.SkipWithError("write failed");
        // Both spans share t1, so nothing falls between them. With 30 us for Prefs and 20 us raw,
        // the ratio is 1.5.
        prefsTime += t1 - t0;
        rawTime += t2 - t1;
        ++i;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["prefs_us"] = std::chrono::duration<double, std::micro>(prefsTime).count() / n;
    state.counters["raw_us"] = std::chrono::duration<double, std::micro>(rawTime).count() / n;
    state.counters["ratio"] = rawTime.count() > 0 ? static_cast<double>(prefsTime.count()) / rawTime.count() : 0;
}
BENCHMARK(BM_PrefsOverRawSqliteCommitRatio)->UseRealTime();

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
    // Counted per set, not per batch, so the rate compares directly with the single-write
    // benchmark.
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

// Reads as a record build makes them: many keys of a store of a few hundred, most never saved,
// with a write now and then; the raw form reads each one from the table.
constexpr int kReadKeys = 400;

std::string ReadKey(int n) { return "item" + std::to_string(n % kReadKeys) + "_isunlcok"; }

void BM_ReadHeavy(benchmark::State& state) {
    TempStore store;
    if (!store.ok()) return state.SkipWithError("could not open the store");
    // Every fourth key is saved, 100 of the 400; reads of the other 300 find nothing and give the
    // default.
    for (int n = 0; n < kReadKeys; n += 4) Prefs::SetInt(ReadKey(n), 1);
    std::vector<std::string> keys;
    // Names are built beforehand, so the loop does not time string formatting.
    for (int n = 0; n < kReadKeys; ++n) keys.push_back(ReadKey(n));
    int i = 0;
    for (auto _ : state) {
        for (const std::string& key : keys) benchmark::DoNotOptimize(Prefs::GetInt(key, 0));
        // One write for every 16 rounds, or 6400 reads. i is then a multiple of 16, and so is i %
        // 400, so the write lands on a key saved at the start (i = 416 writes item16) and the 300
        // missing keys stay missing.
        if (++i % 16 == 0) Prefs::SetInt(keys[static_cast<size_t>(i) % keys.size()], i);
    }
    state.SetItemsProcessed(state.iterations() * kReadKeys);
}
BENCHMARK(BM_ReadHeavy);

void BM_RawSqliteReadHeavy(benchmark::State& state) {
    RawStore raw;
    if (!raw.ok()) return state.SkipWithError("could not set up the table");
    for (int n = 0; n < kReadKeys; n += 4) raw.SetInt(ReadKey(n), 1);
    std::vector<std::string> keys;
    for (int n = 0; n < kReadKeys; ++n) keys.push_back(ReadKey(n));
    int i = 0;
    for (auto _ : state) {
        for (const std::string& key : keys) benchmark::DoNotOptimize(raw.GetInt(key));
        // The same write pattern as in BM_ReadHeavy; the two must change together to stay
        // comparable.
        if (++i % 16 == 0) raw.SetInt(keys[static_cast<size_t>(i) % keys.size()], i);
    }
    state.SetItemsProcessed(state.iterations() * kReadKeys);
}
BENCHMARK(BM_RawSqliteReadHeavy);

}  // namespace
