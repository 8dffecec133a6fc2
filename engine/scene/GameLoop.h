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

// One frame: input → fixed steps (FixedUpdate, physics, contacts) → Update →
// delayed calls and coroutines → tweens → LateUpdate → canvas layout → OnGUI →
// render → end-of-frame waits → deferred destroys → pending scene loads.
class GameLoop {
public:
    static void Step(double realDelta);
    // Steps frames at the given rate until the given game-clock seconds of real time pass.
    static void Run(double seconds, double fps);

    static int AddHook(FramePhase phase, std::function<void()> hook);
    static void RemoveHook(int id);

    // Clears every engine service: objects, scenes, time, delayed calls, routines (tests).
    static void ResetAll();
    // Called by ResetAll so layers above the core can drop their state too.
    static int AddResetHook(std::function<void()> hook);
};

}  // namespace engine
