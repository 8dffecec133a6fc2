#pragma once
#include "engine/render/RenderBackend.h"

namespace engine {

// The render phase of every frame: works out which renderers the cameras see (sending
// OnBecameVisible / OnBecameInvisible), then lets the backend draw, if there is one.
class Graphics {
public:
    Graphics() = delete;

    // Null goes back to headless. The backend must outlive its installation.
    static void SetBackend(RenderBackend* backend);
    static RenderBackend* backend();
    static bool headless() { return backend() == nullptr; }

    // Runs from the frame loop's render phase.
    static void RenderFrame();
    // Frames that went through the render phase since the last reset.
    static long frameCount();
    // Draw calls the backend issued for the last frame (0 headless); backends report them.
    static int lastDrawCalls();
    static void ReportDrawCalls(int calls);
};

}  // namespace engine
