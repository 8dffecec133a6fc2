#include "engine/render/Graphics.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameLoop.h"

namespace engine {

namespace {
RenderBackend* g_backend = nullptr;
long g_frames = 0;
const int g_renderHook = GameLoop::AddHook(FramePhase::Render, [] { Graphics::RenderFrame(); });
const int g_resetHook = GameLoop::AddResetHook([] { g_frames = 0; });
}  // namespace

void Graphics::SetBackend(RenderBackend* backend) { g_backend = backend; }
RenderBackend* Graphics::backend() { return g_backend; }
long Graphics::frameCount() { return g_frames; }

void Graphics::RenderFrame() {
    ++g_frames;
    Renderer::UpdateVisibility();
    if (g_backend) g_backend->RenderFrame();
}

}  // namespace engine
