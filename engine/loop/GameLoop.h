#pragma once
#include "engine/core/FrameHooks.h"

namespace engine {

// One frame: input → fixed steps (FixedUpdate, physics, contacts) → Update →
// delayed calls and coroutines → tweens → LateUpdate → canvas layout → OnGUI →
// render → end-of-frame waits → deferred destroys → pending scene loads.
// The top of the engine: layers below add their parts through FrameHooks.
class GameLoop : public FrameHooks {
public:
    static void Step(double realDelta);
    // Steps frames at the given rate until the given game-clock seconds of real time pass.
    static void Run(double seconds, double fps);

    // Clears every engine service: objects, scenes, time, delayed calls, routines, and whatever
    // the layers added with AddResetHook (tests, restarts).
    static void ResetAll();
};

}  // namespace engine
