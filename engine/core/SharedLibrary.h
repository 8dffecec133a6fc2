#pragma once
// A system library opened at run time, for what only some runs need (video, HTTP, a window):
// the game does not link it, so a start does not pay for loading it.
#include <string>

namespace engine {

class SharedLibrary {
public:
    // Opens the file by name or soname; false with why() set.
    bool Open(const std::string& file);
    // Points `slot` at the named function; false with why() naming the gap.
    template <class F>
    bool Resolve(F& slot, const char* name) {
        slot = reinterpret_cast<F>(Find(name));
        return slot != nullptr;
    }
    // Lets the library go: after a failed load, so nothing of it stays half used.
    void Close();
    // Forgets the handle and leaves the library loaded for the rest of the run.
    void Keep() { handle_ = nullptr; }

    bool isOpen() const { return handle_ != nullptr; }
    const std::string& why() const { return why_; }

private:
    void* Find(const char* name);

    void* handle_ = nullptr;
    std::string file_;
    std::string why_;
};

}  // namespace engine
