// The first visit of each of the forty levels in one process, cold, from the garage, as a player
// goes: the fade, the loading screen (which builds the level scene, course, vehicle and view a
// piece a frame) and the level until its bus stands on the course. Per level: the time of every
// frame from the loading screen's first to the bus on the course, and the longest frame of the
// whole visit; then the heap after the first level and after all of them, back in the garage.
// Frames are timed in this thread's CPU time, so other programs on a busy machine do not count.
// Beside it, reading the largest mesh file as the game does against tinygltf's own load of it.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "bench/support/FreshGame.h"
#include "core/flow/Loading.h"
#include "core/main/Main.h"
#include "core/records/UserDataRecord.h"
#include "driving/level/CarParkGameRule.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/loop/GameLoop.h"
#include "engine/render/MeshGlb.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr int kLevels = 40;
constexpr double kFrame = 1.0 / 60;
constexpr int kMaxFrames = 900;  // 15 s of game time: far past any load

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
double HeapMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

bool In(const char* scene) {
    Scene* s = SceneManager::GetActiveScene();
    return s && s->name == scene;
}

struct Visit {
    double total = 0;     // ms of the frames from the loading screen to the bus on the course
    double longest = 0;   // ms of the longest frame of the visit
    bool ready = false;
};

// Steps a frame; its time counts into the visit's longest, and into its total when `counting`.
void Frame(Visit& v, bool counting) {
    const double start = ThreadMs();
    GameLoop::Step(kFrame);
    const double ms = ThreadMs() - start;
    v.longest = std::max(v.longest, ms);
    if (counting) v.total += ms;
}

// Steps until the fade of a scene change has gone, so the next change is taken.
void SettleFade(Visit& v) {
    for (int i = 0; i < kMaxFrames && GameObject::Find("changer"); ++i) Frame(v, false);
}

Visit VisitLevel(int level) {
    Main::Sington()->GetUserData()->set_nowlevel(level);
    Visit v;
    Loading::LoadScene("ingame", "Loading");
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        const bool loading = In("Loading") || In("ingame");
        Frame(v, loading);
        CarParkGameRule* rules = CarParkGameRule::single.get();
        if (In("ingame") && rules && rules->player) {
            v.ready = true;
            break;
        }
    }
    SettleFade(v);
    return v;
}

// The longest frame of the way back and the garage's first second, before the next level is
// picked.
double BackToGarage() {
    Visit v;
    Loading::LoadScene("Garage", "Loading");
    for (int frame = 0; frame < kMaxFrames && !In("Garage"); ++frame) Frame(v, false);
    SettleFade(v);
    for (int frame = 0; frame < 60; ++frame) Frame(v, false);
    return v.longest;
}

void BM_FirstVisitOfEveryLevel(benchmark::State& state) {
    for (auto _ : state) {
        benchsupport::FreshGame();
        SceneManager::Configure(fs::path(GAME_SOURCE_DIR) / "data");
        Screen::SetSize(1280, 720);
        SceneManager::LoadSceneNow("Garage");
        for (int i = 0; i < 5; ++i) GameLoop::Step(kFrame);
        double worstLevel = 0, worstFrame = 0, worstGarageFrame = 0, sum = 0, heapFirst = 0;
        int worstLevelAt = 0, worstFrameAt = 0, notReady = 0;
        std::printf("level   load ms   longest frame ms\n");
        for (int level = 1; level <= kLevels; ++level) {
            Visit v = VisitLevel(level);
            if (!v.ready) ++notReady;
            sum += v.total;
            if (v.total > worstLevel) worstLevel = v.total, worstLevelAt = level;
            if (v.longest > worstFrame) worstFrame = v.longest, worstFrameAt = level;
            std::printf("%5d %9.2f %18.2f%s\n", level, v.total, v.longest, v.ready ? "" : "   (no bus)");
            state.counters["L" + std::to_string(level) + "_ms"] = v.total;
            state.counters["L" + std::to_string(level) + "_frame_ms"] = v.longest;
            if (level == 1) heapFirst = HeapMb();
            worstGarageFrame = std::max(worstGarageFrame, BackToGarage());
        }
        for (int i = 0; i < 5; ++i) GameLoop::Step(kFrame);
        const double heapAll = HeapMb();
        state.counters["level_ms_max"] = worstLevel;
        state.counters["level_ms_max_at"] = worstLevelAt;
        state.counters["level_ms_mean"] = sum / kLevels;
        state.counters["frame_ms_max"] = worstFrame;
        state.counters["frame_ms_max_at"] = worstFrameAt;
        state.counters["garage_return_frame_ms_max"] = worstGarageFrame;
        state.counters["heap_MB_level1"] = heapFirst;
        state.counters["heap_MB_all_in_garage"] = heapAll;
        state.counters["heap_ratio"] = heapAll / heapFirst;
        if (notReady) state.SkipWithError("a level never put its bus on the course");
        GameLoop::ResetAll();
        Prefs::Close();
    }
}
BENCHMARK(BM_FirstVisitOfEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

fs::path LargestMesh() {
    fs::path best;
    std::uintmax_t size = 0;
    for (auto& e : fs::directory_iterator(fs::path(GAME_SOURCE_DIR) / "data/Resources/Meshes"))
        if (e.path().extension() == ".glb" && e.file_size() > size) size = e.file_size(), best = e.path();
    return best;
}

// As the game reads a mesh: the file, tinygltf's parse, then the mesh built from its buffers.
void BM_ReadLargestGlb(benchmark::State& state) {
    const fs::path file = LargestMesh();
    int vertices = 0;
    for (auto _ : state) {
        auto mesh = LoadGlbFile(file, "largest");
        if (!mesh) return state.SkipWithError("unreadable mesh");
        vertices = mesh->vertexCount();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["vertices"] = vertices;
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
    state.SetLabel(file.filename().string());
}
BENCHMARK(BM_ReadLargestGlb)->Unit(benchmark::kMicrosecond);

// tinygltf's own load of the same file, into its model and nothing more.
void BM_TinyGltfLoadLargestGlb(benchmark::State& state) {
    const fs::path file = LargestMesh();
    for (auto _ : state) {
        tinygltf::Model model;
        tinygltf::TinyGLTF loader;
        std::string err, warn;
        if (!loader.LoadBinaryFromFile(&model, &err, &warn, file.string())) return state.SkipWithError(err.c_str());
        benchmark::DoNotOptimize(model);
    }
    state.SetLabel(file.filename().string());
}
BENCHMARK(BM_TinyGltfLoadLargestGlb)->Unit(benchmark::kMicrosecond);

}  // namespace
