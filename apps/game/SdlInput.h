#pragma once
#include <SDL.h>

#include "engine/input/KeyCode.h"

namespace game {

// Hands window-system events to the engine: the mouse to the pointer (button 0 doubles as the
// first touch), the wheel to scrolling, keys to the key state (Escape is the back key), focus
// and minimising to the application hooks, closing the window to Application::Quit.
class SdlInput {
public:
    // Pixel sizes of the window and of its drawable (they differ on high-density screens).
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // False when the event is not an input event.
    bool Handle(const SDL_Event& event);

    static engine::KeyCode MapKey(SDL_Keycode key);

private:
    float scaleX_ = 1, scaleY_ = 1;
    int drawableHeight_ = 720;
    bool minimized_ = false;
};

}  // namespace game
