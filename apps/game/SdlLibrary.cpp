#include "apps/game/SdlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace game {

bool SdlLibrary::Load() {
    SdlLibrary& s = Get();
    if (s.tried_) return s.loaded_;
    s.tried_ = true;
    engine::SharedLibrary library;
    SdlLibrary table;
    bool ok = library.Open(kFile);
#define GAME_SDL_LOOK_UP(name) ok = ok && library.Resolve(table.name, #name);
    GAME_SDL_FUNCTIONS(GAME_SDL_LOOK_UP)
#undef GAME_SDL_LOOK_UP
    if (!ok) {
        s.problem_ = "SDL2 could not be loaded: " + library.why();
        library.Close();
        return false;
    }
    // Kept open for the rest of the run: SDL leaves threads and exit handlers behind.
    library.Keep();
#define GAME_SDL_TAKE(name) s.name = table.name;
    GAME_SDL_FUNCTIONS(GAME_SDL_TAKE)
#undef GAME_SDL_TAKE
    s.loaded_ = true;
    return true;
}

}  // namespace game
