#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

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
