/*
 * Runs one engine frame in a fixed order, repeats it for timed runs, and resets the global state.
 * A step advances time, goes through fixed steps, update, late update and GUI with their hooks,
 * and leaves destroys and pending scene changes until those callbacks are over.
 */
#include "engine/loop/GameLoop.h"

#include "engine/core/MainThread.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Invoker.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace engine {

void GameLoop::Step(double realDelta) {
    World& world = World::Get();
    Time::BeginFrame(realDelta);
    // Set before the hooks and world callbacks run, so they find this frame's time.
    world.now = Time::timeAsDouble();
    MainThread::RunPending();
    MainThread::RunPollers();
    RunHooks(FramePhase::BeforeFixed);
    world.RunStarts();
    Time::RunFixedSteps([&] {
        world.FixedUpdate();
        RunHooks(FramePhase::PhysicsStep);
        Routines::Tick(ResumePhase::FixedUpdate);
    });
    world.Update();
    Invoker::Tick();
    Routines::Tick(ResumePhase::Update);
    RunHooks(FramePhase::AfterUpdate);
    world.LateUpdate();
    RunHooks(FramePhase::AfterLate);
    world.OnGUI();
    RunHooks(FramePhase::GUI);
    RunHooks(FramePhase::Render);
    Routines::Tick(ResumePhase::EndOfFrame);
    RunHooks(FramePhase::EndOfFrame);
    world.ProcessDestroys(Time::timeAsDouble());
    SceneManager::ProcessPending();
    // Edges seen this frame end with it; input fed before the next Step belongs to that frame.
    Input::BeginFrame();
}

void GameLoop::Run(double seconds, double fps) {
    if (fps <= 0) fps = 60;
    // Rounds to the nearest whole frame: 0.12 seconds at 60 fps is 7.2, so 7 steps run.
    int frames = static_cast<int>(seconds * fps + 0.5);
    for (int i = 0; i < frames; ++i) Step(1.0 / fps);
}

void GameLoop::ResetAll() {
    RunResetHooks();
    Routines::Reset();
    Invoker::Reset();
    World::Get().Reset();
    SceneManager::Reset();
    Time::Reset();
    Input::Reset();
    MainThread::RunPending();
}

}  // namespace engine
