#include "engine/video/FFmpegLibrary.h"

#include <mutex>

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

// Library slots in load order: each one's dependencies come before it.
enum Lib { Util, Resample, Scale, Codec, Format, kLibCount };

struct State {
    std::mutex mutex;
    std::vector<std::string> names;  // empty: the defaults
    bool tried = false;
    // Filled once a load succeeds and never emptied: decoders keep a pointer to it.
    FFmpegApi api;
    bool loaded = false;  // by the latest attempt
    std::string error;
    SharedLibrary libraries[kLibCount];
};

State& S() {
    static State s;
    return s;
}

void CloseAll(State& s) {
    for (SharedLibrary& library : s.libraries) library.Close();
}

// Opens every library and resolves every function; false with s.error set at the first gap.
bool LoadInto(State& s, const std::vector<std::string>& names) {
    if (names.size() != kLibCount) {
        s.error = "expected " + std::to_string(kLibCount) + " library names";
        return false;
    }
    // Handles of an earlier load are let go without closing: what they opened stays loaded.
    for (SharedLibrary& library : s.libraries) library.Keep();
    for (int i = 0; i < kLibCount; ++i) {
        if (!s.libraries[i].Open(names[static_cast<size_t>(i)])) {
            s.error = s.libraries[i].why();
            return false;
        }
    }
    FFmpegApi api;
    bool ok = true;
#define ENGINE_FFMPEG_RESOLVE(lib, fn)                  \
    if (ok && !s.libraries[lib].Resolve(api.fn, #fn)) { \
        s.error = s.libraries[lib].why();               \
        ok = false;                                     \
    }
    ENGINE_FFMPEG_FUNCTIONS(ENGINE_FFMPEG_RESOLVE)
#undef ENGINE_FFMPEG_RESOLVE
    if (!ok) return false;
    s.api = api;
    s.loaded = true;
    return true;
}

void Forget(State& s) {
    s.tried = false;
    s.loaded = false;
    s.error.clear();
}

}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddResetHook([] {
        State& s = S();
        std::lock_guard lock(s.mutex);
        if (s.names.empty()) return;  // the real libraries: keep them for the next test
        s.names.clear();
        Forget(s);
    });
}

std::vector<std::string> FFmpegLibrary::DefaultLibraryNames() {
    auto so = [](const char* base, int major) { return std::string(base) + ".so." + std::to_string(major); };
    return {so("libavutil", LIBAVUTIL_VERSION_MAJOR), so("libswresample", LIBSWRESAMPLE_VERSION_MAJOR),
            so("libswscale", LIBSWSCALE_VERSION_MAJOR), so("libavcodec", LIBAVCODEC_VERSION_MAJOR),
            so("libavformat", LIBAVFORMAT_VERSION_MAJOR)};
}

std::vector<std::string> FFmpegLibrary::LibraryNames() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.names.empty() ? DefaultLibraryNames() : s.names;
}

const FFmpegApi* FFmpegLibrary::Get() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.tried) return s.loaded ? &s.api : nullptr;
    s.tried = true;
    std::vector<std::string> names = s.names.empty() ? DefaultLibraryNames() : s.names;
    if (LoadInto(s, names)) return &s.api;
    CloseAll(s);
    Log::Error("video: FFmpeg is not available (" + s.error + "); videos will not play");
    return nullptr;
}

std::string FFmpegLibrary::error() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.error;
}

void FFmpegLibrary::SetLibraryNamesForTesting(std::vector<std::string> names) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.names = std::move(names);
    Forget(s);
}

}  // namespace engine
