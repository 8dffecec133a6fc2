/*
 * Drives the render phase: a startup hook calls RenderFrame each frame, which counts the frame,
 * updates visibility, then hands over to the installed backend. The order lets a backend read this
 * frame's number and visibility.
 */
#include "engine/render/Graphics.h"

#include "engine/render/Renderer.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Registration.h"

namespace engine {

namespace {
struct State {
    RenderBackend* backend = nullptr;
    long frames = 0;
    int drawCalls = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddHook(FramePhase::Render, [] { Graphics::RenderFrame(); });
    FrameHooks::AddResetHook([] {
        // A reset clears the counters only; the installed backend stays.
        S().frames = 0;
        S().drawCalls = 0;
    });
}

void Graphics::SetBackend(RenderBackend* backend) { S().backend = backend; }
RenderBackend* Graphics::backend() { return S().backend; }
long Graphics::frameCount() { return S().frames; }
int Graphics::lastDrawCalls() { return S().drawCalls; }
void Graphics::ReportDrawCalls(int calls) { S().drawCalls = calls; }

void Graphics::RenderFrame() {
    ++S().frames;
    Renderer::UpdateVisibility();
    if (S().backend) S().backend->RenderFrame();
}

}  // namespace engine
