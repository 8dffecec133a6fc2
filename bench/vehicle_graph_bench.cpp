// The player vehicle graph's own cost: one frame's update and one physics step of the graph
// per vehicle, with the physics simulation itself left out.
#include <benchmark/benchmark.h>

#include <fstream>
#include <vector>

#include "core/records/RecordDataExtensions.h"
#include "driving/vehicles/CarControllerV2.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/graph/Blackboard.h"
#include "engine/graph/GraphOwner.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Resources.h"
#include "tests/driving/vehicles/TestCar.h"
#include "bench/support/FreshGame.h"

namespace {

void BM_VehicleGraphFrame(benchmark::State& state) {
    benchsupport::FreshGame();
    engine::World::Get().CreateScene("Bench");
    vehicletest::Road(-20, 400);
    engine::Json vars = engine::Json::parse(std::ifstream(GAME_SOURCE_DIR "/tests/driving/graph/fixtures/VehicleBlackboard.json"));
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::GraphOwner*> owners;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = vehicletest::BuildCar({0, 0.9f, static_cast<float>(i) * 10}, true, "car1");
        auto* bb = go->AddComponent<engine::Blackboard>();
        engine::GraphReadContext ctx;
        bb->ReadVariables(vars["variables"], ctx);
        auto* owner = go->AddComponent<engine::GraphOwner>();
        owner->graph = "Graphs/PlayerCar";
        owners.push_back(owner);
    }
    engine::Input::SetAxis("Vertical", 0.5f);
    for (int i = 0; i < 60; ++i) engine::GameLoop::Step(1.0 / 60);  // loads, starts and settles on the ground
    // Fuel for every iteration the benchmark may run, so it stays on the ground state.
    for (auto* o : owners) o->gameObject()->GetComponent<engine::Blackboard>()->SetValue("Gas", 1e12f);
    for (auto _ : state) {
        for (auto* o : owners) {
            o->Update();
            o->FixedUpdate();
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["time_per_vehicle"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    int grounded = 0;
    for (auto* o : owners) grounded += o->currentStateName() == "Ground";
    state.SetLabel(std::to_string(grounded) + " of " + std::to_string(n) + " in Ground");
    engine::GameLoop::ResetAll();
    engine::Prefs::Close();
}
BENCHMARK(BM_VehicleGraphFrame)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

