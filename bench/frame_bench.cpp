// One frame of a scene with many objects, each with one component doing trivial work.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"
#include "engine/loop/GameLoop.h"

namespace {

// Measures how a frame's cost grows with the number of components, once with a component that
// overrides Update and once with one that holds only a field. Both benchmarks build the same scene
// of one component per object, take one untimed step, then time whole game loop steps, so the gap
// between their results is the price of the Update calls.
class Spinner : public engine::Behaviour {
public:
    int counter = 0;
    void Update() override { ++counter; }
};

void BM_FrameWithComponents(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::GameLoop::ResetAll();
    engine::World::Get().CreateScene("Bench");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine::GameObject::Create("o")->AddComponent<Spinner>();
    engine::GameLoop::Step(1.0 / 60);  // starts everything
    for (auto _ : state) engine::GameLoop::Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * n);
    // Iterations times objects is the number of component frames; the inverted rate turns it into
    // time for each. With 10000 objects, a 50 microsecond frame reads as 5 ns.
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::GameLoop::ResetAll();
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Components holding data only: they should cost a frame nothing.
class Marker : public engine::Behaviour {
public:
    int value = 0;
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::GameLoop::ResetAll();
    engine::World::Get().CreateScene("Bench");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine::GameObject::Create("o")->AddComponent<Marker>();
    engine::GameLoop::Step(1.0 / 60);
    // The first step has already run above, so start-up is not counted here.
    for (auto _ : state) engine::GameLoop::Step(1.0 / 60);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::GameLoop::ResetAll();
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

ENGINE_COMPONENT(Spinner)
ENGINE_COMPONENT(Marker)
