/*
 * Opens the SDL window with its OpenGL context and connects it to the engine. Open registers the
 * window as render backend and fills the screenshot and script driver hooks, and the destructor
 * undoes this in reverse order of dependence. Each frame, PumpEvents hands queued SDL events to
 * the input and settles size changes, then RenderFrame draws, swaps and waits for the next
 * deadline. The Push methods put synthetic mouse events on SDL's own queue, so they take the same
 * path as real ones at the next PumpEvents.
 */
#include "apps/game/Window.h"

#include <thread>

#include "apps/game/GlHeaders.h"
#include "apps/game/GlRenderer.h"
#include "apps/game/ScriptDriver.h"
#include "apps/game/SdlLibrary.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/ScriptHooks.h"

namespace game {

namespace {
struct State {
    bool open = false;  // one window per process
};
State& S() {
    static State state;
    return state;
}
}  // namespace

// Each step needs the one before it, and a failed step returns null. Once w exists, its destructor
// cleans up whatever was made so far, so the early returns need little cleanup of their own.
std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& o) {
    if (S().open) {
        engine::Log::Error("a window is already open");
        return nullptr;
    }
    if (!SdlLibrary::Load()) {
        engine::Log::Warning("no window: " + SdlLibrary::problem());
        return nullptr;
    }
    // Ctrl-C stays the game's own to handle.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Warning(std::string("no window: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        engine::Log::Warning(std::string("no window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        engine::Log::Warning(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
        return nullptr;  // the destructor closes the window
    }
    // The function lookup and the glGetString calls below need a current context.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    std::string missing;
    if (!GlFunctions::Load(SdlLibrary::Get().SDL_GL_GetProcAddress, &missing)) {
        engine::Log::Warning("no window: the OpenGL driver has no " + missing);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);  // frames are paced by the clock
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* driver = SDL_GetCurrentVideoDriver();
    engine::Log::Info(std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?") +
                      ", window system " + (driver ? driver : "?"));
    w->renderer_ = GlRenderer::Create();
    if (!w->renderer_) {
        engine::Log::Warning("the renderer could not start");
        return nullptr;
    }
    // Set only after the last step that can fail, so the destructor of a half-opened window leaves
    // the shared hooks alone.
    S().open = true;
    // The time between frames: 60 fps gives about 16.7 ms.
    w->period_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / o.fps));
    w->next_ = std::chrono::steady_clock::now();
    w->UpdateSizes();

    // The hooks keep this plain pointer. It stays valid when the returned unique_ptr is moved, and
    // the destructor clears the hooks before the object goes.
    GameWindow* self = w.get();
    engine::Graphics::SetBackend(self);
    engine::ScriptHooks::screenshot = [self](const std::string& file) { return self->WriteScreenshot(file); };
    ScriptDriver::platform.beforeFrame = [self] { self->PumpEvents(); };
    ScriptDriver::platform.pointer = [self](engine::Vector2 p, bool pressed) { self->PushPointer(p, pressed); };
    ScriptDriver::platform.move = [self](engine::Vector2 p) { self->PushMove(p); };
    ScriptDriver::platform.wheel = [self](engine::Vector2 steps) { self->PushWheel(steps); };
    return w;
}

GameWindow::~GameWindow() {
    if (S().open && renderer_) {
        // Another backend may have been set since; that one is left in place.
        if (engine::Graphics::backend() == this) engine::Graphics::SetBackend(nullptr);
        engine::ScriptHooks::screenshot = nullptr;
        ScriptDriver::platform = {};
        S().open = false;
    }
    renderer_.reset();  // GL objects go while the context lives
    if (context_) SDL_GL_DeleteContext(context_);
    GlFunctions::Clear();
    if (window_) SDL_DestroyWindow(window_);
    // All of SDL: its desktop-bus connection only closes this way.
    SDL_Quit();
}

// Keeps two sizes: the window's, in the units of SDL mouse events, and the drawable's, in pixels.
// On a high-density display they can differ, for example 1280x720 against 2560x1440.
void GameWindow::UpdateSizes() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    input_.SetSizes(windowWidth_, windowHeight_, drawableWidth_, drawableHeight_);
    // The orientation follows from the shape.
    engine::Screen::SetSize(drawableWidth_, drawableHeight_);
}

// Sizes are refreshed before the resize event itself reaches the input, so later mouse events in
// the same batch are handled with the new sizes.
void GameWindow::PumpEvents() {
    stats_.Begin();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            UpdateSizes();
        input_.Handle(e);
    }
    // The game asked for another size (a resolution, a turn to portrait): the window follows once,
    // then takes whatever size the desktop gave it.
    if (engine::Screen::fullScreen() != fullScreen_) {
        // Remembered before the switch and whatever its result, so each change is tried once and
        // not again every frame.
        fullScreen_ = engine::Screen::fullScreen();
        SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        UpdateSizes();
    } else if ((engine::Screen::width() != drawableWidth_ || engine::Screen::height() != drawableHeight_) &&
               drawableWidth_ > 0 && drawableHeight_ > 0 && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) {
        // Window units per pixel. With a 1280 wide window over 2560 pixels this is 0.5, so a
        // wanted width of 1920 pixels asks SDL for 960.
        float sx = drawableWidth_ > 0 ? static_cast<float>(windowWidth_) / drawableWidth_ : 1;
        float sy = drawableHeight_ > 0 ? static_cast<float>(windowHeight_) / drawableHeight_ : 1;
        SDL_SetWindowSize(window_, static_cast<int>(engine::Screen::width() * sx), static_cast<int>(engine::Screen::height() * sy));
        // Writes the size really obtained back to the engine's screen, which ends the request even
        // if the desktop granted another size.
        UpdateSizes();
    }
}

void GameWindow::PushMove(engine::Vector2 p) {
    float sx = drawableWidth_ > 0 ? static_cast<float>(windowWidth_) / drawableWidth_ : 1;
    float sy = drawableHeight_ > 0 ? static_cast<float>(windowHeight_) / drawableHeight_ : 1;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(window_);
    motion.motion.x = static_cast<int>(p.x * sx);
    // Engine points count up from the bottom, SDL's count down from the top. With 1440 pixels over
    // 720 window units, y 1339 becomes (1439 - 1339) * 0.5 = 50.
    motion.motion.y = static_cast<int>((static_cast<float>(drawableHeight_ - 1) - p.y) * sy);
    SDL_PushEvent(&motion);
}

void GameWindow::PushWheel(engine::Vector2 steps) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = SDL_GetWindowID(window_);
    // SDL's field holds whole steps, so the cast drops fractions: 0.5 becomes 0.
    wheel.wheel.x = static_cast<Sint32>(steps.x);
    wheel.wheel.y = static_cast<Sint32>(steps.y);
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
}

void GameWindow::PushPointer(engine::Vector2 p, bool pressed) {
    float sx = drawableWidth_ > 0 ? static_cast<float>(windowWidth_) / drawableWidth_ : 1;
    float sy = drawableHeight_ > 0 ? static_cast<float>(windowHeight_) / drawableHeight_ : 1;
    int x = static_cast<int>(p.x * sx);
    int y = static_cast<int>((static_cast<float>(drawableHeight_ - 1) - p.y) * sy);
    Uint32 id = SDL_GetWindowID(window_);
    // The move is queued first, so the pointer is already at the point when the button event is
    // handled.
    PushMove(p);
    SDL_Event button{};
    button.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.windowID = id;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    button.button.clicks = 1;
    button.button.x = x;
    button.button.y = y;
    SDL_PushEvent(&button);
}

void GameWindow::RenderFrame() {
    stats_.Begin();
    renderer_->Draw(drawableWidth_, drawableHeight_);
    renderer_->Present(drawableWidth_, drawableHeight_);
    SDL_GL_SwapWindow(window_);
    drewOnce_ = true;
    stats_.End();
    // Waits after the swap and after stats_.End, so the pause falls outside the measured span.
    Pace();
}

// Deadlines advance by a fixed period, so a slightly late frame is made up by a shorter wait. With
// a 10 ms period and a deadline of 110, arriving at 115 goes on at once and the next stays 120;
// arriving at 125 restarts from 125, making the next 135.
void GameWindow::Pace() {
    auto now = std::chrono::steady_clock::now();
    next_ += period_;
    // After a long frame, start counting again instead of racing to catch up.
    if (now > next_ + period_) next_ = now;
    std::this_thread::sleep_until(next_);
}

bool GameWindow::ReadFrame(int& width, int& height, std::vector<uint8_t>& rgb) {
    // Before the first RenderFrame there is no picture to read, so one is drawn here without being
    // presented or swapped.
    if (!drewOnce_) {
        renderer_->Draw(drawableWidth_, drawableHeight_);
        drewOnce_ = true;
    }
    return renderer_->ReadFrame(width, height, rgb);
}

bool GameWindow::RenderCameras(const std::vector<engine::Camera*>& cameras, int width, int height,
                               std::vector<uint8_t>& rgb) {
    return renderer_->RenderCameras(cameras, width, height, rgb);
}

bool GameWindow::RenderToCubemap(engine::Camera& camera, engine::Cubemap& cubemap) {
    return renderer_->RenderToCubemap(camera, cubemap);
}

bool GameWindow::WriteScreenshot(const std::string& file) { return engine::ScreenCapture::CaptureScreenshot(file); }

}  // namespace game
