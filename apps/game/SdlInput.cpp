/*
 * Turns SDL events into engine input state and application hooks. Handle is the entry point: it
 * converts mouse positions with the scales and height stored by SetSizes, and passes keys through
 * MapKey, which knows nothing of the window. SetSizes therefore has to run before mouse events are
 * handled, and again when the window or drawable changes size, or clicks land in the wrong place.
 * The remembered minimised state keeps pause and resume calls in pairs.
 */
#include "apps/game/SdlInput.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/input/Input.h"

namespace game {

namespace {
// SDL numbers the middle button before the right one, while the engine has right as 1 and middle
// as 2, so the value can't just be shifted down by one. Side buttons give -1.
int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}
}  // namespace

// The scales are drawable pixels per window unit: a drawable 1600 wide behind a window 800 wide
// gives 2. A window size of zero gives 1 instead of a division by zero.
void SdlInput::SetSizes(int ww, int wh, int dw, int dh) {
    scaleX_ = ww > 0 ? static_cast<float>(dw) / ww : 1;
    scaleY_ = wh > 0 ? static_cast<float>(dh) / wh : 1;
    drawableHeight_ = dh;
}

// Goes by the key's meaning in the current layout, not its place on the keyboard. The three ranges
// need KeyCode's letters, digits and F keys to be consecutive: SDLK_c is SDLK_a + 2, so it becomes
// A + 2.
engine::KeyCode SdlInput::MapKey(SDL_Keycode k) {
    using engine::KeyCode;
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        // The back button of phones and similar devices acts as Escape.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_BACKSLASH: return KeyCode::Backslash;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        default: return KeyCode::None;
    }
}

// True means the event was recognised, even if it changed nothing, such as a key repeat or an
// unmapped key.
bool SdlInput::Handle(const SDL_Event& e) {
    // With a 1600x1200 drawable at scale 2, window point (10, 0) becomes (20, 1199): the top row
    // is height - 1, not height.
    auto toScreen = [this](int x, int y) {
        // Window pixels from the top-left; the engine counts drawable pixels from the bottom-left.
        return engine::Vector2(x * scaleX_, static_cast<float>(drawableHeight_ - 1) - y * scaleY_);
    };
    switch (e.type) {
        case SDL_QUIT:
            engine::Application::Quit();
            return true;
        case SDL_MOUSEMOTION:
            // Touch screens come as the mouse too, which the engine takes as the first touch.
            engine::Input::SetMousePosition(toScreen(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = ButtonIndex(e.button.button);
            // The position goes in before the button, so a press counts where it happened even if
            // no motion event came first.
            engine::Input::SetMousePosition(toScreen(e.button.x, e.button.y));
            // Buttons without an index still move the pointer. The click count passed on is at
            // least 1.
            if (button >= 0)
                engine::Input::SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, e.button.clicks > 0 ? e.button.clicks : 1);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // With flipped ("natural") scrolling SDL reports the opposite signs; this turns them
            // back.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            engine::Input::AddScroll(engine::Vector2(e.wheel.x * sign, e.wheel.y * sign));
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system repeats a held key; dropping repeats leaves one press per hold.
            if (e.key.repeat) return true;
            engine::KeyCode key = MapKey(e.key.keysym.sym);
            if (key == engine::KeyCode::None) return true;
            if (e.type == SDL_KEYDOWN) engine::Input::PressKey(key);
            else engine::Input::ReleaseKey(key);
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: engine::Application::Quit(); return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST: {
                    bool focus = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    engine::World::Get().Broadcast([focus](engine::Component* c) { c->OnApplicationFocus(focus); });
                    return true;
                }
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_RESTORED: {
                    // Minimise then restore broadcasts true, then false; a second event of the
                    // same kind changes nothing and stops at the check below.
                    bool paused = e.window.event == SDL_WINDOWEVENT_MINIMIZED;
                    if (paused == minimized_) return true;  // restoring from maximised is no resume
                    minimized_ = paused;
                    engine::World::Get().Broadcast([paused](engine::Component* c) { c->OnApplicationPause(paused); });
                    return true;
                }
                // Other window events, such as a resize, are left to the caller.
                default: return false;
            }
        default: return false;
    }
}

}  // namespace game
