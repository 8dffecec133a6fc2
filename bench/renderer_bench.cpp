// Costs that grow with the number of renderers: a headless frame of level 1 with extra props
// along the course (some in view, most not), and making that many renderers at once. Timed in
// the thread's CPU time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/loop/GameLoop.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "bench/support/FreshGame.h"
#include "bench/support/LevelOne.h"

namespace {

using namespace engine;

// A cube per cell of a grid over and beside the course.
void AddProps(int count) {
    Mesh* cube = Primitives::Get(PrimitiveType::Cube);
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("Prop");
        go->transform()->SetPosition(Vector3(static_cast<float>(i % 40) * 6 - 120, 0.5f, static_cast<float>(i / 40) * 4));
        go->AddComponent<MeshFilter>()->SetSharedMesh(cube);
        go->AddComponent<MeshRenderer>();
    }
}

// The thread's own CPU time: the machine is shared, and a wall clock counts its other users.
double CpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

void BM_LevelFrameWithExtraRenderers(benchmark::State& state) {
    benchsupport::FreshGame();
    if (!benchsupport::StartLevelOne()) return state.SkipWithError("no level scene");
    // The same level's frame without them first, at the same moment of the shared machine.
    double base = 0;
    constexpr int kBaseFrames = 300;
    for (int i = 0; i < kBaseFrames; ++i) {
        const double start = CpuNs();
        GameLoop::Step(1.0 / 60);
        base += CpuNs() - start;
    }
    base /= kBaseFrames;
    const int extra = static_cast<int>(state.range(0));
    AddProps(extra);
    benchsupport::RunFrames(0.5);
    double total = 0;
    for (auto _ : state) {
        const double start = CpuNs();
        GameLoop::Step(1.0 / 60);
        const double took = CpuNs() - start;
        state.SetIterationTime(took / 1e9);
        total += took;
    }
    state.counters["base_frame_us"] = base / 1e3;
    if (extra > 0 && state.iterations() > 0)
        state.counters["ns_per_renderer"] = (total / static_cast<double>(state.iterations()) - base) / extra;
    GameLoop::ResetAll();
    Prefs::Close();
}
BENCHMARK(BM_LevelFrameWithExtraRenderers)
    ->Arg(1000)->Arg(4000)->Arg(16000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Making N renderers in a scene, each enabled as it is made; the scene goes again untimed.
void BM_BuildRenderers(benchmark::State& state) {
    benchsupport::FreshGame();
    const int n = static_cast<int>(state.range(0));
    double total = 0;
    for (auto _ : state) {
        Scene* scene = World::Get().CreateScene("Props");
        World::Get().SetActiveScene(scene);
        const double start = CpuNs();
        AddProps(n);
        const double took = CpuNs() - start;
        state.SetIterationTime(took / 1e9);
        total += took;
        World::Get().UnloadScene(scene);
        GameLoop::Step(1.0 / 60);
    }
    state.counters["ns_per_renderer"] = total / static_cast<double>(state.iterations()) / n;
    GameLoop::ResetAll();
    Prefs::Close();
}
BENCHMARK(BM_BuildRenderers)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);

// 16,000 renderers against 4,000, built by turns so both meet the same machine load: the
// median of each, and their ratio (4 when building grows linearly).
void BM_BuildRenderersRatio(benchmark::State& state) {
    benchsupport::FreshGame();
    auto build = [](int n) {
        Scene* scene = World::Get().CreateScene("Props");
        World::Get().SetActiveScene(scene);
        const double start = CpuNs();
        AddProps(n);
        const double took = CpuNs() - start;
        World::Get().UnloadScene(scene);
        GameLoop::Step(1.0 / 60);
        return took;
    };
    constexpr int kRounds = 15;
    build(16000);  // the pools and lists at their size before the first timed round
    for (auto _ : state) {
        std::vector<double> small, large;
        for (int i = 0; i < kRounds; ++i) {
            small.push_back(build(4000));
            large.push_back(build(16000));
        }
        auto median = [](std::vector<double>& v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const double s = median(small), l = median(large);
        state.SetIterationTime(l / 1e9);
        state.counters["build_4000_ms"] = s / 1e6;
        state.counters["build_16000_ms"] = l / 1e6;
        state.counters["ratio"] = l / s;
    }
    GameLoop::ResetAll();
    Prefs::Close();
}
BENCHMARK(BM_BuildRenderersRatio)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
