#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "apps/game/FrameStats.h"
#include "apps/game/SdlInput.h"
#include "engine/core/Vector2.h"
#include "engine/render/RenderBackend.h"

struct SDL_Window;

namespace game {

class GlRenderer;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    double fps = 60;
    std::string title = "Game";
};

// The game's desktop window: SDL2 with an OpenGL 3.3 core context, resizable. While open it is
// the engine's render backend, feeds window events to the engine before every frame, paces
// frames to the wanted rate (no vsync) and answers the script driver's screenshots and clicks.
class GameWindow : public engine::RenderBackend {
public:
    // Null, with a log line saying why, when no window or no OpenGL 3.3 context can be had.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options);
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Window events to the engine; call before each frame.
    void PumpEvents();
    // A primary-button press or release at a screen point (engine pixels, bottom-left origin),
    // queued as a window-system mouse event like a real one.
    void PushPointer(engine::Vector2 screenPoint, bool pressed);
    // The pointer moves to a screen point (pixels from the bottom-left); the wheel turns by steps.
    void PushMove(engine::Vector2 screenPoint);
    void PushWheel(engine::Vector2 steps);

    void RenderFrame() override;
    bool ReadFrame(int& width, int& height, std::vector<uint8_t>& rgb) override;
    bool RenderCameras(const std::vector<engine::Camera*>& cameras, int width, int height,
                       std::vector<uint8_t>& rgb) override;
    bool RenderToCubemap(engine::Camera& camera, engine::Cubemap& cubemap) override;
    bool WriteScreenshot(const std::string& file);

    const FrameStats& stats() const { return stats_; }
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }

private:
    GameWindow() = default;
    void UpdateSizes();
    void Pace();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    SdlInput input_;
    FrameStats stats_;
    int windowWidth_ = 0, windowHeight_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
    std::chrono::steady_clock::duration period_{};
    std::chrono::steady_clock::time_point next_{};
    bool drewOnce_ = false;
    bool fullScreen_ = false;
};

}  // namespace game
