/*
 * Looks up the GL entry points in a local table and publishes it in one step, so callers see
 * either the full set or an empty one.
 */
#include "apps/game/GlHeaders.h"

namespace game {

bool GlFunctions::Load(void* (*lookup)(const char* name), std::string* missing) {
    GlFunctions table;
    const char* absent = nullptr;
#define GAME_GL_LOOK_UP(type, name)                                        \
    if (!absent) {                                                          \
        table.name = reinterpret_cast<type>(lookup(#name));                 \
        if (!table.name) absent = #name;                                    \
    }
    GAME_GL_FUNCTIONS(GAME_GL_LOOK_UP)
#undef GAME_GL_LOOK_UP
    if (absent) {
        if (missing) *missing = absent;
        // Drops any table of an earlier context as well.
        Clear();
        return false;
    }
    Get() = table;
    return true;
}

}  // namespace game
