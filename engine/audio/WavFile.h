#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// RIFF/WAVE sound files: 8-bit and 16-bit PCM and 32-bit float, mono or stereo.
// Resources loads "Audio/Buy" from Audio/Buy.wav through this.
class WavFile {
public:
    WavFile() = delete;

    // Null, with the reason in *error, for anything that is not a whole file of those kinds.
    static std::unique_ptr<AudioClip> Decode(const std::vector<uint8_t>& bytes, const std::string& name,
                                             std::string* error = nullptr);
    // Null, with an error logged, when the file cannot be read or decoded.
    static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file, const std::string& name);
};

}  // namespace engine
