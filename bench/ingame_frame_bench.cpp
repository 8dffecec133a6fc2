// One headless frame of the level scene with the bus driving level 1: physics, the vehicle graph
// and controller, the level rules and HUD, the follow camera and the background.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/main/Main.h"
#include "core/records/LevelDataRecord.h"
#include "core/records/RecordDataExtensions.h"
#include "core/records/UserDataRecord.h"
#include "core/time/TimeManager.h"
#include "driving/level/CarParkGameRule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/graph/Blackboard.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "bench/support/FreshGame.h"
#include "bench/support/LevelOne.h"

namespace {

using namespace engine;

void Run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) GameLoop::Step(1.0 / 60);
}

void BM_IngameFrame(benchmark::State& state) {
    benchsupport::FreshGame();
    benchsupport::StartLevelOne();
    CarParkGameRule* rules = CarParkGameRule::single.get();
    Rigidbody* body = rules && rules->player ? rules->player->GetComponent<Rigidbody>() : nullptr;
    if (!body) {
        state.SkipWithError("no bus in the level");
        return;
    }
    rules->infiniteTime = true;  // measured for longer than the level's clock
    Input::SetAxis("Vertical", 1);
    Run(2);
    for (auto _ : state) {
        GameLoop::Step(1.0 / 60);
        if (body->position().z > 330) {
            // Back to the start of the course before the finish line, still at speed.
            state.PauseTiming();
            body->SetPosition(Vector3(0, 1.2f, 30));
            if (rules->carBlackBoard) rules->carBlackBoard->SetValue("Gas", rules->VehicleFloat("MaxGas", 100));
            state.ResumeTiming();
        }
    }
    Input::SetAxis("Vertical", 0);
    if (rules->isWin || rules->isFail) state.SkipWithError("the level ended while measuring");
    GameLoop::ResetAll();
    Prefs::Close();
}
BENCHMARK(BM_IngameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

