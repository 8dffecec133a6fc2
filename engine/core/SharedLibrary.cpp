/*
 * Opens a shared library at run time with dlopen and looks up functions in it, keeping the latest
 * failure as text in why_.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

bool SharedLibrary::Open(const std::string& file) {
    Close();
    file_ = file;
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // Reading dlerror clears it, so the result is kept for both uses.
        const char* why = dlerror();
        why_ = why ? why : "cannot open " + file;
        return false;
    }
    why_.clear();
    return true;
}

void* SharedLibrary::Find(const char* name) {
    void* address = handle_ ? dlsym(handle_, name) : nullptr;
    if (!address) why_ = file_ + " has no " + name;
    return address;
}

void SharedLibrary::Close() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace engine
