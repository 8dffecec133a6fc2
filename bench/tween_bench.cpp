#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/GameLoop.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// Seconds per tween, shown by the benchmark library as a time per item.
benchmark::Counter PerTween(const benchmark::State& state, int tweens) {
    return benchmark::Counter(static_cast<double>(state.iterations()) * tweens,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One frame of N endless local moves, each on its own object: what a busy screen pays per frame.
void BM_AdvanceTransformTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Log::SetQuiet(true);
    GameLoop::ResetAll();
    Scene* scene = World::Get().CreateScene("Bench");
    for (int i = 0; i < n; ++i) {
        Transform* t = GameObject::Create("item", scene)->transform();
        Tween::LocalMove(t, {1, 2, 3}, 1.0f + 0.001f * static_cast<float>(i % 100))
            ->SetLoops(-1, LoopType::Yoyo)
            ->SetEase(Ease::InOutSine);
    }
    TweenManager& tweens = TweenManager::Get();
    for (auto _ : state) tweens.Tick(kFrame, kFrame);
    state.counters["per_tween"] = PerTween(state, n);
    GameLoop::ResetAll();
}
BENCHMARK(BM_AdvanceTransformTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same with plain floats through a getter and a setter (no transform work).
void BM_AdvanceValueTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Log::SetQuiet(true);
    GameLoop::ResetAll();
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 10.0f, 1.0f)
            ->SetLoops(-1, LoopType::Restart)
            ->SetEase(Ease::OutQuad);
    }
    TweenManager& tweens = TweenManager::Get();
    for (auto _ : state) tweens.Tick(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
    state.counters["per_tween"] = PerTween(state, n);
    GameLoop::ResetAll();
}
BENCHMARK(BM_AdvanceValueTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Sequences of two tweens each: the extra cost of the timeline.
void BM_AdvanceSequences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Log::SetQuiet(true);
    GameLoop::ResetAll();
    std::vector<float> values(static_cast<size_t>(n) * 2, 0.0f);
    for (int i = 0; i < n; ++i) {
        float* a = &values[static_cast<size_t>(i) * 2];
        float* b = a + 1;
        Tween::Sequence()
            ->Append(Tween::To([a] { return *a; }, [a](float x) { *a = x; }, 1.0f, 0.5f))
            ->Join(Tween::To([b] { return *b; }, [b](float x) { *b = x; }, 1.0f, 0.5f))
            ->SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& tweens = TweenManager::Get();
    for (auto _ : state) tweens.Tick(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
    state.counters["per_sequence"] = PerTween(state, n);
    GameLoop::ResetAll();
}
BENCHMARK(BM_AdvanceSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One target's tween killed and started again among N live tweens, each on its own object:
// what a screen pays to restart one widget's animation while many others run.
void BM_KillByTargetAmong(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Log::SetQuiet(true);
    GameLoop::ResetAll();
    Scene* scene = World::Get().CreateScene("Bench");
    std::vector<Transform*> targets;
    for (int i = 0; i < n; ++i) {
        targets.push_back(GameObject::Create("item", scene)->transform());
        Tween::LocalMove(targets.back(), {1, 2, 3}, 1)->SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& tweens = TweenManager::Get();
    size_t next = 0;
    int killed = 0;
    for (auto _ : state) {
        Transform* t = targets[next];
        next = (next + 1) % targets.size();
        killed += Tween::Kill(t);
        Tween::LocalMove(t, {1, 2, 3}, 1)->SetLoops(-1, LoopType::Yoyo);
    }
    tweens.Tick(kFrame, kFrame);
    if (killed != static_cast<int>(state.iterations())) state.SkipWithError("a kill missed its tween");
    GameLoop::ResetAll();
}
BENCHMARK(BM_KillByTargetAmong)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
