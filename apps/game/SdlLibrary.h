#pragma once
// SDL2 is opened at run time, the first time a window or its sound is wanted, so a headless run
// never loads it (nor the display and sound libraries behind it). The header gives the types and
// constants; every function the game calls is in this table, typed from the header's declaration.
// Call sites in namespace game read as plain SDL calls.
#include <SDL.h>

#include <string>

#include "apps/game/LoadedCall.h"

#define GAME_SDL_FUNCTIONS(X) \
    X(SDL_CloseAudioDevice) \
    X(SDL_CreateWindow) \
    X(SDL_DestroyWindow) \
    X(SDL_GL_CreateContext) \
    X(SDL_GL_DeleteContext) \
    X(SDL_GL_GetDrawableSize) \
    X(SDL_GL_GetProcAddress) \
    X(SDL_GL_MakeCurrent) \
    X(SDL_GL_SetAttribute) \
    X(SDL_GL_SetSwapInterval) \
    X(SDL_GL_SwapWindow) \
    X(SDL_GetCurrentVideoDriver) \
    X(SDL_GetError) \
    X(SDL_GetQueuedAudioSize) \
    X(SDL_GetWindowFlags) \
    X(SDL_GetWindowID) \
    X(SDL_GetWindowSize) \
    X(SDL_InitSubSystem) \
    X(SDL_OpenAudioDevice) \
    X(SDL_PauseAudioDevice) \
    X(SDL_PollEvent) \
    X(SDL_PushEvent) \
    X(SDL_QueueAudio) \
    X(SDL_Quit) \
    X(SDL_QuitSubSystem) \
    X(SDL_SetHint) \
    X(SDL_SetWindowFullscreen) \
    X(SDL_SetWindowSize)

namespace game {

struct SdlLibrary {
#define GAME_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    GAME_SDL_FUNCTIONS(GAME_SDL_MEMBER)
#undef GAME_SDL_MEMBER

    static constexpr const char* kFile = "libSDL2-2.0.so.0";

    static SdlLibrary& Get() {
        static SdlLibrary library;
        return library;
    }
    // Opens the library and looks every function up, once per process; later calls give the same
    // answer. False, with the reason in problem(), when the library or one of its functions is missing.
    static bool Load();
    static const std::string& problem() { return Get().problem_; }

private:
    bool loaded_ = false;
    bool tried_ = false;
    std::string problem_;
};

#define GAME_SDL_CALL(name) inline constexpr LoadedCall<SdlLibrary, &SdlLibrary::name> name{};
GAME_SDL_FUNCTIONS(GAME_SDL_CALL)
#undef GAME_SDL_CALL

}  // namespace game
