/*
 * Drives one frame of the game in a fixed order and lets other systems hook into its phases. Step
 * sets the time, runs queued main-thread work, then starts, fixed steps, updates, GUI and
 * rendering; destroys and scene changes wait until the end. Code in a later phase can rely on the
 * earlier ones having finished.
 */
#include "engine/scene/GameLoop.h"

#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Invoker.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
};
std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
int g_nextHook = 1;

void RunHooks(FramePhase phase) {
    // Works on a copy, so hooks may add or remove hooks; such changes take effect from the next
    // RunHooks call.
    auto copy = Hooks();
    for (auto& h : copy) {
        if (h.phase != phase) continue;
        // One hook that throws a std::exception is logged and the rest still run.
        try {
            h.fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("frame hook failed: ") + e.what());
        }
    }
}
}  // namespace

void GameLoop::Step(double realDelta) {
    World& world = World::Get();
    Time::BeginFrame(realDelta);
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
    // Rounds to the nearest frame count: 0.02 seconds at 60 fps is 1.2 and gives 1.
    int frames = static_cast<int>(seconds * fps + 0.5);
    for (int i = 0; i < frames; ++i) Step(1.0 / fps);
}

int GameLoop::AddHook(FramePhase phase, std::function<void()> hook) {
    Hooks().push_back({g_nextHook, phase, std::move(hook)});
    // Returns the number just stored, then advances it, so ids are not reused.
    return g_nextHook++;
}

void GameLoop::RemoveHook(int id) {
    std::erase_if(Hooks(), [id](const Hook& h) { return h.id == id; });
}

int GameLoop::AddResetHook(std::function<void()> hook) {
    ResetHooks().push_back(std::move(hook));
    return static_cast<int>(ResetHooks().size());
}

void GameLoop::ResetAll() {
    for (auto& h : ResetHooks()) h();
    Routines::Reset();
    Invoker::Reset();
    World::Get().Reset();
    SceneManager::Reset();
    Time::Reset();
    Input::Reset();
    // Runs last, so work queued during the resets does not wait for the next Step.
    MainThread::RunPending();
}

}  // namespace engine
