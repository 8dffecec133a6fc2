#include "apps/game/SdlLibrary.h"

#include <dlfcn.h>

namespace game {

bool SdlLibrary::Load() {
    SdlLibrary& s = Get();
    if (s.tried_) return s.handle_ != nullptr;
    s.tried_ = true;
    void* handle = dlopen(kFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        s.problem_ = std::string("SDL2 could not be loaded: ") + (why ? why : kFile);
        return false;
    }
    SdlLibrary table;
    const char* absent = nullptr;
#define GAME_SDL_LOOK_UP(name)                                                    \
    if (!absent) {                                                                 \
        table.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));    \
        if (!table.name) absent = #name;                                           \
    }
    GAME_SDL_FUNCTIONS(GAME_SDL_LOOK_UP)
#undef GAME_SDL_LOOK_UP
    if (absent) {
        s.problem_ = std::string("SDL2 could not be loaded: ") + kFile + " has no " + absent;
        dlclose(handle);
        return false;
    }
    // Kept open for the rest of the run: SDL leaves threads and exit handlers behind.
#define GAME_SDL_TAKE(name) s.name = table.name;
    GAME_SDL_FUNCTIONS(GAME_SDL_TAKE)
#undef GAME_SDL_TAKE
    s.handle_ = handle;
    return true;
}

}  // namespace game
