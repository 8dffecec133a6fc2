// Fixed-step cost of the driving physics: one car on a mesh road among sleeping props, and
// a crowd of cars with many awake props.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/loop/GameLoop.h"
#include "tests/driving/vehicles/TestCar.h"

using namespace engine;

namespace {

// One fixed step of 0.02 s: the components' FixedUpdate runs first and the simulation after it, so
// what a controller sets in its callback is there for the same step. Fifty calls make one second
// of driving.
void Step() {
    World::Get().FixedUpdate();
    Physics::Simulate(0.02f);
}

void BM_OneCarOnMeshRoadWith200Props(benchmark::State& state) {
    Log::SetQuiet(true);
    GameLoop::ResetAll();
    World::Get().CreateScene("Bench");
    // Held for the whole function, because the collider is handed only the raw pointer. The reset
    // on the last line runs while the mesh still exists.
    auto mesh = vehicletest::RoadMesh(3000);
    GameObject* road = GameObject::Create("Road");
    road->AddComponent<MeshCollider>()->SetSharedMesh(mesh.get());
    std::vector<Rigidbody*> props;
    for (int i = 0; i < 200; ++i) {
        // Most stand beside the lane; every tenth stands in the car's way.
        bool inLane = i % 10 == 0;
        // Prop i stands at z = 30 + 12i, from 30 to 2418. Those in the lane are i = 0, 10, ...
        // 190, the last at z = 2310, so the car passes them all before it is sent back at 2400.
        float z = 30 + i * 12.f;
        GameObject* p = GameObject::Create("Prop");
        p->transform()->SetPosition({inLane ? 0.f : (i % 2 ? 4.f : -4.f), 0.4f * std::sin(z * 0.05f) + 1.f, z});
        p->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
        auto* rb = p->AddComponent<Rigidbody>();
        rb->SetMass(20);
        props.push_back(rb);
    }
    GameObject* car = vehicletest::BuildCar({0, 1.2f, 0});
    auto* ctl = car->GetComponent<CarControllerV2>();
    ctl->maxspeed = 60;
    ctl->AIController = true;
    GameLoop::Step(0.02);
    // Sleep comes after one loop step with the whole scene in place and before the gas, so the car
    // sets out among resting props. The 50 steps that follow get it moving before anything is
    // timed.
    for (auto* rb : props) rb->Sleep();
    ctl->gasInput = 1;
    for (int i = 0; i < 50; ++i) Step();
    for (auto _ : state) {
        Step();
        if (car->transform()->position().z > 2400) {
            state.PauseTiming();
            // Only position and rotation are set, outside the timing. The props stay where earlier
            // laps left them, which is why the sleeping ones are counted at the end.
            car->transform()->SetPositionAndRotation({0, 1.2f, 0}, Quaternion::identity());
            state.ResumeTiming();
        }
    }
    int asleep = 0;
    for (auto* rb : props) asleep += rb->IsSleeping() ? 1 : 0;
    state.counters["props_asleep"] = asleep;
    GameLoop::ResetAll();
}
BENCHMARK(BM_OneCarOnMeshRoadWith200Props)->Unit(benchmark::kMicrosecond);

void BM_TwentyCarsWithAwakeProps(benchmark::State& state) {
    Log::SetQuiet(true);
    GameLoop::ResetAll();
    World::Get().CreateScene("Bench");
    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 high and centred at y = -0.5, so its top is at y = 0. In z it runs from -100 to
    // 2100.
    ground->transform()->SetPosition({0, -0.5f, 1000});
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 2200});
    std::vector<CarControllerV2*> cars;
    for (int i = 0; i < 20; ++i) {
        GameObject* car = vehicletest::BuildCar({-38.f + i * 4.f, 1.2f, 0});
        auto* ctl = car->GetComponent<CarControllerV2>();
        // Limits run from 30 to 49, so the cars draw apart instead of driving in one row.
        ctl->maxspeed = 30 + i;
        ctl->AIController = true;
        ctl->gasInput = 1;
        cars.push_back(ctl);
    }
    const int n = static_cast<int>(state.range(0));
    std::vector<Rigidbody*> props;
    for (int i = 0; i < n; ++i) {
        // Crates scattered beside the lanes, every one awake on the ground.
        GameObject* p = GameObject::Create("Prop");
        // Rows of 25 crates, 1.5 apart, from x = 45 to 81; the outermost car is at x = 38. With
        // 1000 crates there are 40 rows, the last at z = 58.5. A crate's underside starts 0.05
        // above the ground.
        p->transform()->SetPosition({45.f + (i % 25) * 1.5f, 0.45f, (i / 25) * 1.5f});
        p->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
        props.push_back(p->AddComponent<Rigidbody>());
    }
    GameLoop::Step(0.02);
    for (int i = 0; i < 25; ++i) Step();
    for (auto _ : state) {
        // Repeated before each timed step, since crates at rest could otherwise fall asleep and
        // drop out of the cost. The calls themselves are part of the measured time.
        for (auto* rb : props) rb->WakeUp();
        Step();
        if (cars.front()->transform()->position().z > 1800) {
            state.PauseTiming();
            for (auto* c : cars) {
                // Each car keeps its own x, so the lanes do not merge when the row goes back to
                // the start.
                Vector3 p = c->transform()->position();
                c->transform()->SetPositionAndRotation({p.x, 1.2f, 0}, Quaternion::identity());
            }
            state.ResumeTiming();
        }
    }
    state.counters["awake_props"] = n;
    GameLoop::ResetAll();
}
BENCHMARK(BM_TwentyCarsWithAwakeProps)->Arg(0)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

