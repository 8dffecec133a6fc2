#pragma once
// What the harnesses share: the input as text, a quiet log, and a folder of their own for the
// parsers that read files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Log lines are the expected outcome of bad input; kept, cleared and never printed.
inline void Quiet() {
    static engine::Log::Capture quiet;
    quiet.Clear();
}

// A folder for this process, made once.
inline const std::filesystem::path& Folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("game-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline std::filesystem::path Write(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

// The input as a quiet read of a JSON document; false when the reader refuses it.
template <class J>
bool ReadJson(const uint8_t* data, size_t size, J& doc) {
    Quiet();
    return engine::ParseJson(Text(data, size), "fuzz", doc, nullptr);
}

// Resources load from this process's folder; the input goes in as the file `relative`.
inline std::filesystem::path ResourceFolder() { return Folder() / "Resources"; }
inline void UseResourceFolder() { engine::Resources::SetRoot(ResourceFolder()); }
inline void WriteResource(const std::string& relative, const uint8_t* data, size_t size) {
    Quiet();
    Write(ResourceFolder() / relative, Text(data, size));
}

}  // namespace fuzz
