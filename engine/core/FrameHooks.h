#pragma once
#include <functional>

namespace engine {

// Where other layers plug into a frame.
enum class FramePhase {
    BeforeFixed,   // after input and main-thread work
    PhysicsStep,   // each fixed step, after FixedUpdate
    AfterUpdate,   // after delayed calls and coroutines: tweens
    AfterLate,     // after LateUpdate: canvas layout
    GUI,           // immediate-mode GUI, after OnGUI
    Render,
    EndOfFrame,    // after end-of-frame waits
};

// The frame loop's plug-in points, for the layers below it (engine/loop/GameLoop.h runs them).
// Libraries add theirs in an ENGINE_STARTUP block, so they are in place once types register.
class FrameHooks {
public:
    static int AddHook(FramePhase phase, std::function<void()> hook);
    static void RemoveHook(int id);
    // Runs on every engine reset (GameLoop::ResetAll), so a layer can drop its state.
    static int AddResetHook(std::function<void()> hook);

    static void RunHooks(FramePhase phase);
    static void RunResetHooks();
};

}  // namespace engine
