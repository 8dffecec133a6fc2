// Start-up headless: settings, save store, records and the first scene with its services, up
// to the end of the splash's first frame; and on to the title ready, the splash's designed
// waits stepped through at no wall-clock cost.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/main/Main.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Folders.h"
#include "engine/device/Screen.h"
#include "engine/loop/GameLoop.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace {

namespace fs = std::filesystem;
const fs::path kData = fs::path(GAME_SOURCE_DIR) / "data";

// A fresh save folder per run, so every start is a first start.
struct Save {
    fs::path dir;
    Save() {
        dir = fs::temp_directory_path() / ("startup-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Save() { fs::remove_all(dir); }
};

// What the game executable does before its first frame, then that frame.
void StartGame(const fs::path& save) {
    engine::Device::Configure({kData, save, save / "cache"});
    engine::Screen::SetSize(1280, 720);
    engine::Prefs::Open(engine::Folders::Save() / "prefs.db");
    engine::Resources::SetRoot(kData / "Resources");
    engine::SceneManager::Configure(kData);
    engine::SceneManager::LoadSceneNow(engine::SceneManager::BuildList()[0]);
    Main::Sington();  // the game data and the user record
    engine::GameLoop::Step(1.0 / 60);
}

void StopGame(const fs::path& save) {
    engine::GameLoop::ResetAll();
    engine::Prefs::Close();
    engine::Device::Reset();
    fs::remove_all(save);
    fs::create_directories(save);
}

void BM_StartToEndOfSplashFirstFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    Save save;
    for (auto _ : state) {
        StartGame(save.dir);
        state.PauseTiming();
        StopGame(save.dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToEndOfSplashFirstFrame)->Unit(benchmark::kMillisecond);

void BM_StartToTitleReadyLessDesignedWaits(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    Save save;
    for (auto _ : state) {
        StartGame(save.dir);
        int frames = 0;
        while (frames < 600) {
            engine::Scene* active = engine::SceneManager::GetActiveScene();
            if (active && active->name == "Cover") break;
            engine::GameLoop::Step(1.0 / 60);
            ++frames;
        }
        engine::GameLoop::Step(1.0 / 60);  // the title's first frame: its start has run
        state.PauseTiming();
        if (frames >= 600) state.SkipWithError("the title never came");
        StopGame(save.dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToTitleReadyLessDesignedWaits)->Unit(benchmark::kMillisecond);

}  // namespace
