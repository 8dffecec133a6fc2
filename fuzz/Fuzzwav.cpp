// Any bytes as a sound file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Registration.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Decode is given a vector, so the input is copied out of the raw buffer first.
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    auto clip = engine::WavFile::Decode(bytes, "fuzz", &error);
    // The clip is empty when decoding fails, so it is tested before use.
    if (clip) clip->GetName();
    return 0;
}
