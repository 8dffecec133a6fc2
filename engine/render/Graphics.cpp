#include "engine/render/Graphics.h"

#include "engine/render/Renderer.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Registration.h"

namespace engine {

namespace {
RenderBackend* g_backend = nullptr;
long g_frames = 0;
int g_drawCalls = 0;
}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddHook(FramePhase::Render, [] { Graphics::RenderFrame(); });
    FrameHooks::AddResetHook([] {
        g_frames = 0;
        g_drawCalls = 0;
    });
}

void Graphics::SetBackend(RenderBackend* backend) { g_backend = backend; }
RenderBackend* Graphics::backend() { return g_backend; }
long Graphics::frameCount() { return g_frames; }
int Graphics::lastDrawCalls() { return g_drawCalls; }
void Graphics::ReportDrawCalls(int calls) { g_drawCalls = calls; }

void Graphics::RenderFrame() {
    ++g_frames;
    Renderer::UpdateVisibility();
    if (g_backend) g_backend->RenderFrame();
}

}  // namespace engine
