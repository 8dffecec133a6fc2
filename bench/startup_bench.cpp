// Start-up headless: settings, save store, records and the first scene with its services, up
// to the end of the splash's first frame; and on to the title ready, the splash's designed
// waits stepped through at no wall-clock cost. And the game's whole process to its first
// frame, beside a program that only starts SDL, run by turns.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/Registration.h"
#include "core/main/Main.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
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

// The start's registration of every type this program links (the game's, as it links the same
// libraries), as the shared main timed it; then what registering leaves for later, paid once:
// every type's description and the look-ups (a list of them all), and every type found by its
// name for the first time; and again (the timed loop).
void BM_TypeRegistration(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) { return std::chrono::duration<double, std::micro>(Clock::now() - t).count(); };
    const benchsupport::RegistrationCost cost = benchsupport::RegistrationOfThisProcess();
    // Taken on the first run only: the benchmark runs again to size its loop.
    static double allUs = -1, firstUs = -1;
    static std::vector<std::string> names;
    if (allUs < 0) {
        auto start = Clock::now();
        const std::vector<const engine::TypeDesc*> all = engine::TypeRegistry::Get().All();
        allUs = since(start);
        for (const engine::TypeDesc* d : all) names.push_back(d->name);
        start = Clock::now();
        size_t found = 0;
        for (const std::string& n : names) found += engine::TypeRegistry::Get().Find(n) != nullptr;
        firstUs = since(start);
        if (found != names.size()) return state.SkipWithError("a registered type is not found by its name");
    }
    for (auto _ : state)
        for (const std::string& n : names) benchmark::DoNotOptimize(engine::TypeRegistry::Get().Find(n));
    state.counters["types"] = static_cast<double>(names.size());
    state.counters["registration_cpu_us"] = cost.cpuNs / 1e3;
    state.counters["registration_wall_us"] = cost.wallNs / 1e3;
    state.counters["describe_all_us"] = allUs;
    state.counters["first_find_all_us"] = firstUs;
}
BENCHMARK(BM_TypeRegistration)->Unit(benchmark::kMicrosecond);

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

#if defined(GAME_EXECUTABLE) && defined(BARE_SDL_EXECUTABLE)
extern "C" char** environ;

// One run of a program, in milliseconds from the spawn: to its first line of output (the game's
// frame line, written once its frames are done) and to its exit. Negative when it failed.
struct Run {
    double firstLineMs = -1;
    double exitMs = -1;
};

Run RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addclose(&files, out[0]);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    auto since = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    char c = 0;
    bool line = false;
    while (spawned && !line && read(out[0], &c, 1) == 1) line = c == '\n';
    if (line) run.firstLineMs = since();
    while (spawned && read(out[0], &c, 1) == 1) {
    }
    close(out[0]);
    int status = 0;
    if (spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) run.exitMs = since();
    if (run.exitMs < 0) run.firstLineMs = -1;
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A returning player's start (the save made by a first run before measuring), 15 runs of each
// program taken by turns so both meet the same machine load.
void BM_WholeProcessToFirstFrame(benchmark::State& state) {
    Save save;
    const std::vector<std::string> game = {GAME_EXECUTABLE, "--headless", "--mute", "--frames", "1", "--frame-stats",
                                           "--data", kData.string(), "--save", save.dir.string()};
    const std::vector<std::string> bare = {BARE_SDL_EXECUTABLE};
    constexpr int kRuns = 15;
    for (auto _ : state) {
        if (RunProgram(game).exitMs < 0 || RunProgram(bare).exitMs < 0) return state.SkipWithError("a program failed");
        std::vector<double> gameFirst, gameExit, bareFirst, bareExit;
        for (int i = 0; i < kRuns; ++i) {
            Run g = RunProgram(game), b = RunProgram(bare);
            if (g.firstLineMs < 0 || b.firstLineMs < 0) return state.SkipWithError("a program failed");
            gameFirst.push_back(g.firstLineMs);
            gameExit.push_back(g.exitMs);
            bareFirst.push_back(b.firstLineMs);
            bareExit.push_back(b.exitMs);
        }
        const double g = Median(gameFirst), b = Median(bareFirst);
        state.SetIterationTime(g / 1000);
        state.counters["game_first_frame_ms"] = g;
        state.counters["game_exit_ms"] = Median(gameExit);
        state.counters["bare_sdl_init_ms"] = b;
        state.counters["bare_sdl_exit_ms"] = Median(bareExit);
        std::printf("whole process, median of %d: game to its first frame %.2f ms (to exit %.2f ms); "
                    "bare SDL_Init(0) %.2f ms (to exit %.2f ms)\n",
                    kRuns, g, Median(gameExit), b, Median(bareExit));
    }
}
BENCHMARK(BM_WholeProcessToFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
