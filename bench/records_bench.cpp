/*
 * Times the way from the game's data document to its record objects: the reading alone, the
 * building alone, and both together with the player's saved values held in memory or on disk.
 * Resources, the record store and Prefs are all process-wide, so each benchmark first sets the
 * data root, opens a store, and closes it again when done. What an iteration measures depends on
 * what it drops first: with resources and record store both emptied it starts from the file,
 * otherwise from the parsed document.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/records/Records.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Resources.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

void UseGameData() {
    engine::Log::SetQuiet(true);
    // The root comes from a path fixed at build time, so the benchmarks can be started from any
    // working directory.
    engine::Resources::SetRoot(fs::path(GAME_SOURCE_DIR) / "data/Resources");
}

// Builds every record of every schema once from the document already read.
size_t BuildEverything() {
    // The sum gives the timed loops a result to keep and becomes the "records" counter. A new
    // record type has to be added to this list to be measured.
    size_t built = 0;
    built += RecordDataExtensions::GetDataList<UserDataRecord>().size();
    built += RecordDataExtensions::GetDataList<CarRecord>().size();
    built += RecordDataExtensions::GetDataList<ItemRecord>().size();
    built += RecordDataExtensions::GetDataList<LevelDataRecord>().size();
    built += RecordDataExtensions::GetDataList<SceneDataRecord>().size();
    built += RecordDataExtensions::GetDataList<StuntRecord>().size();
    built += RecordDataExtensions::GetDataList<UnLockItemRecord>().size();
    built += RecordDataExtensions::GetDataList<UnlockTypeRecord>().size();
    built += RecordDataExtensions::GetDataList<ItemTypeRecord>().size();
    return built;
}

// Reads the file again, parses it and builds every record of every schema once.
size_t LoadAndBuildEverything() {
    // Both have to go: the record store holds the built-up document, and Resources may still hold
    // the file it came from. InitRecordStore is not called here, so the first GetDataList has to
    // bring the document in.
    engine::Resources::UnloadAll();
    RecordDataExtensions::ResetRecordStore();
    return BuildEverything();
}

void BM_ParseDocument(benchmark::State& state) {
    UseGameData();
    Prefs::OpenInMemory();
    for (auto _ : state) {
        engine::Resources::UnloadAll();
        RecordDataExtensions::ResetRecordStore();
        // Loads the document explicitly, since no record is asked for here; only the dictionary's
        // size is read, so no record building is timed.
        RecordDataExtensions::InitRecordStore();
        benchmark::DoNotOptimize(RecordDataExtensions::GetDataDictionary().size());
    }
    Prefs::Close();
}
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);

void BM_LoadAndBuildEveryRecord_PrefsInMemory(benchmark::State& state) {
    UseGameData();
    Prefs::OpenInMemory();
    size_t built = 0;
    // The assignment sits inside the timed expression, so the last iteration's count is still
    // there for the counter.
    for (auto _ : state) benchmark::DoNotOptimize(built = LoadAndBuildEverything());
    state.counters["records"] = static_cast<double>(built);
    Prefs::Close();
}
BENCHMARK(BM_LoadAndBuildEveryRecord_PrefsInMemory)->Unit(benchmark::kMillisecond);

// The player's store on disk holding some progress, as in the game; removed with the benchmark.
class SavedProgress {
public:
    SavedProgress() {
        std::string pattern = (fs::temp_directory_path() / "records-bench-XXXXXX").string();
        // On failure dir_ stays empty, which tells the destructor that there is no folder to
        // delete.
        if (!mkdtemp(pattern.data())) return;
        dir_ = pattern;
        if (!Prefs::Open(dir_ / "prefs.db")) return;
        Prefs::SetInt("UserData_money", 1234);
        Prefs::SetString("car1_nowpaint", "car1_Paint2");
        Prefs::SetInt("level1_nowStars", 3);
        Prefs::SetInt("level2_isunlcok", 1);
    }
    ~SavedProgress() {
        // Closed first, so the database is not in use when its folder is deleted.
        Prefs::Close();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    bool ok() const { return Prefs::IsOpen(); }

private:
    fs::path dir_;
};

void BM_LoadAndBuildEveryRecord_PrefsFile(benchmark::State& state) {
    UseGameData();
    // Never named in the loop, but it keeps the store open until the function returns, the early
    // return included.
    SavedProgress save;
    if (!save.ok()) return state.SkipWithError("could not open the store");
    size_t built = 0;
    for (auto _ : state) benchmark::DoNotOptimize(built = LoadAndBuildEverything());
    state.counters["records"] = static_cast<double>(built);
}
BENCHMARK(BM_LoadAndBuildEveryRecord_PrefsFile)->Unit(benchmark::kMillisecond);

// The building alone, the document read once before: what every later fetch pays.
void BM_BuildEveryRecord_PrefsFile(benchmark::State& state) {
    UseGameData();
    SavedProgress save;
    if (!save.ok()) return state.SkipWithError("could not open the store");
    // Clears whatever an earlier benchmark left, then loads once before the loop, so that the
    // iterations build from the same parsed document and never touch the data file.
    engine::Resources::UnloadAll();
    RecordDataExtensions::ResetRecordStore();
    RecordDataExtensions::InitRecordStore();
    size_t built = 0;
    for (auto _ : state) benchmark::DoNotOptimize(built = BuildEverything());
    state.counters["records"] = static_cast<double>(built);
}
BENCHMARK(BM_BuildEveryRecord_PrefsFile)->Unit(benchmark::kMillisecond);

}  // namespace
