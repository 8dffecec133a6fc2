#include "engine/net/CurlLibrary.h"

#include <mutex>

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

// libcurl has kept this soname through every 7.x and 8.x release.
constexpr const char* kCurlSoname = "libcurl.so.4";

struct State {
    std::mutex mutex;
    std::string name;  // empty: kCurlSoname
    bool tried = false;
    CurlApi api;          // filled once a load succeeds, never emptied
    bool loaded = false;  // by the latest attempt
    std::string error;
};

State& S() {
    static State s;
    return s;
}

void Forget(State& s) {
    s.tried = false;
    s.loaded = false;
    s.error.clear();
}

// Opens the library and resolves every function; false with s.error set at the first gap.
bool LoadInto(State& s, const std::string& name) {
    SharedLibrary library;
    CurlApi api;
    bool ok = library.Open(name);
#define ENGINE_CURL_RESOLVE(fn) ok = ok && library.Resolve(api.fn, #fn);
    ENGINE_CURL_FUNCTIONS(ENGINE_CURL_RESOLVE)
#undef ENGINE_CURL_RESOLVE
    if (!ok) {
        s.error = library.why();
        library.Close();
        return false;
    }
    // Kept open for good: transfers and the exit's clean-up call into it.
    library.Keep();
    s.api = api;
    s.loaded = true;
    return true;
}

}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddResetHook([] {
        State& s = S();
        std::lock_guard lock(s.mutex);
        if (s.name.empty()) return;  // the real library: keep it for the next test
        s.name.clear();
        Forget(s);
    });
}

const CurlApi* CurlLibrary::Get() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.tried) return s.loaded ? &s.api : nullptr;
    s.tried = true;
    if (LoadInto(s, s.name.empty() ? kCurlSoname : s.name)) return &s.api;
    Log::Error("net: libcurl is not available (" + s.error + "); HTTP requests will fail");
    return nullptr;
}

std::string CurlLibrary::error() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.error;
}

std::string CurlLibrary::LibraryName() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.name.empty() ? kCurlSoname : s.name;
}

void CurlLibrary::SetLibraryNameForTesting(std::string name) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.name = std::move(name);
    Forget(s);
}

}  // namespace engine
