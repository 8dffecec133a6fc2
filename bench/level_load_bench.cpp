// The first visit of each of the forty levels in one process, cold, from the garage: how long
// each level takes from its load to the bus standing on the course, the longest single frame on
// the way, and the heap before and after (every level visited and back in the garage). Beside
// it, reading the largest mesh file as the game does against tinygltf's own load of it.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "bench/support/FreshGame.h"
#include "core/main/Main.h"
#include "core/records/UserDataRecord.h"
#include "driving/level/CarParkGameRule.h"
#include "engine/device/Screen.h"
#include "engine/loop/GameLoop.h"
#include "engine/render/MeshGlb.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLevels = 40;
constexpr double kFrame = 1.0 / 60;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double HeapMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

struct Visit {
    double total = 0;     // ms from the load to the bus on the course
    double longest = 0;   // ms of the longest frame (the load counts into the frame it ends)
    bool ready = false;
};

// Loads the level scene for `level` and steps frames until its bus stands on the course.
Visit VisitLevel(int level) {
    Main::Sington()->GetUserData()->set_nowlevel(level);
    Visit v;
    auto start = Clock::now();
    SceneManager::LoadSceneNow("ingame");
    for (int frame = 0; frame < 30; ++frame) {
        GameLoop::Step(kFrame);
        auto now = Clock::now();
        v.longest = std::max(v.longest, Ms(now - start));
        v.total += Ms(now - start);
        start = now;
        CarParkGameRule* rules = CarParkGameRule::single.get();
        if (rules && rules->player) {
            v.ready = true;
            break;
        }
    }
    return v;
}

void BM_FirstVisitOfEveryLevel(benchmark::State& state) {
    for (auto _ : state) {
        benchsupport::FreshGame();
        SceneManager::Configure(fs::path(GAME_SOURCE_DIR) / "data");
        Screen::SetSize(1280, 720);
        SceneManager::LoadSceneNow("Garage");
        for (int i = 0; i < 5; ++i) GameLoop::Step(kFrame);
        double worstLevel = 0, worstFrame = 0, sum = 0, heapFirst = 0;
        int worstLevelAt = 0, notReady = 0;
        for (int level = 1; level <= kLevels; ++level) {
            Visit v = VisitLevel(level);
            if (!v.ready) ++notReady;
            sum += v.total;
            if (v.total > worstLevel) worstLevel = v.total, worstLevelAt = level;
            worstFrame = std::max(worstFrame, v.longest);
            state.counters["L" + std::to_string(level) + "_ms"] = v.total;
            if (level == 1) heapFirst = HeapMb();
            SceneManager::LoadSceneNow("Garage");
            GameLoop::Step(kFrame);
        }
        for (int i = 0; i < 5; ++i) GameLoop::Step(kFrame);
        const double heapAll = HeapMb();
        state.counters["level_ms_max"] = worstLevel;
        state.counters["level_ms_max_at"] = worstLevelAt;
        state.counters["level_ms_mean"] = sum / kLevels;
        state.counters["frame_ms_max"] = worstFrame;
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
