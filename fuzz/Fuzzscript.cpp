// Any bytes as a script for the game's script driver: parsed only, as before any line runs.
#include <string>

#include "apps/game/ScriptDriver.h"
#include "engine/core/Registration.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto lines = game::ScriptDriver::Parse(std::string(fuzz::Text(data, size)), &error);
    if (!lines && error.empty()) __builtin_trap();
    return 0;
}
