// The rider's cost per frame: the stunt player's update, the sway, and the animator's step
// (state graph, clip sampling, cross-fades) with its IK pass on four limbs, per rider, riding
// (arg 0) or mid-stunt (arg 1, flips played back to back).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/records/RecordDataExtensions.h"
#include "driving/stunts/StuntMan.h"
#include "driving/stunts/StuntSkillConfigure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/GameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "bench/support/FreshGame.h"

namespace {

// Places eight buses in a weightless scene with kinematic bodies, so physics does not move them,
// then calls each rider's updates and animator step by hand inside the timed loop. Calling them
// directly keeps the rest of the game loop out of the figure. The benchmark argument chooses
// between plain riding and flips requested again and again, and the label reports how many riders
// were in a stunt when timing stopped.
void BM_RiderFrame(benchmark::State& state) {
    benchsupport::FreshGame();
    engine::World::Get().CreateScene("Bench");
    engine::Physics::SetGravity(engine::Vector3::zero());
    const bool stunt = state.range(0) != 0;
    const int n = 8;
    std::vector<StuntSkillConfigure*> riders;
    for (int i = 0; i < n; ++i) {
        auto* tpl = engine::Resources::Load<engine::Template>("Bus/car" + std::to_string(i + 1));
        engine::GameObject* bus = engine::Instantiate(tpl, engine::Vector3(0, 5, i * 12.0f), engine::Quaternion::identity());
        bus->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        riders.push_back(bus->GetComponent<StuntSkillConfigure>());
    }
    // Ten whole frames run untimed, so start-up work stays out of the measurement.
    for (int i = 0; i < 10; ++i) engine::GameLoop::Step(1.0 / 60);
    int frames = 0;
    for (auto _ : state) {
        for (auto* r : riders) {
            // A new flip is requested only once the rider has left the stunt state and the
            // animator names no next state, so requests do not pile up over a change under way.
            if (stunt && !r->inStuntSkillState && r->targetAnimator->nextState().empty()) r->OnCurrentAction("BackFlip", true);
            r->Update();
            if (r->stuntManControl && r->stuntManControl->enabled()) r->stuntManControl->Update();
            r->targetAnimator->Step(1.0f / 60);
        }
        ++frames;
    }
    // Inverting the rate gives time per rider frame: 1000 iterations are 8000 rider frames, so 16
    // ms measured reads as 2 microseconds.
    state.counters["time_per_rider"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    int performing = 0;
    for (auto* r : riders) performing += r->inStuntSkillState;
    state.SetLabel(std::to_string(performing) + " of " + std::to_string(n) + " mid-stunt at the end");
    engine::GameLoop::ResetAll();
    engine::Prefs::Close();
}

}  // namespace

BENCHMARK(BM_RiderFrame)->Arg(0)->Arg(1);
