#pragma once
// The one way data files become JSON: scenes, templates, game data, settings, meshes,
// materials, sound tables, graphs and clips all read through here.
//
//   engine::Json doc;
//   if (!engine::ReadJsonFile(file, doc)) return;            // logged: "<file>: line 3, column 7: ..."
//   std::string why;
//   engine::ParseJson(text, "GameData", doc, &why);          // the caller logs `why` itself
//
// A document deeper than JsonLimits::maxDepth or larger than maxBytes is refused before it is
// built, so no reader further on can run out of stack on it. Non-regular files (folders,
// devices, pipes) are refused too. Messages name the source and the line and column.
// Readers that find a wrong value later name it by its JSON path: JsonPath::Child(path, "speed").
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes = std::size_t{64} << 20;
    int maxDepth = 200;
};

// False on a refused or broken document; `error` gets the message, or it is logged when null.
bool ParseJson(std::string_view text, std::string_view source, nlohmann::json& out, std::string* error = nullptr,
               const JsonLimits& limits = {});
bool ParseJson(std::string_view text, std::string_view source, nlohmann::ordered_json& out,
               std::string* error = nullptr, const JsonLimits& limits = {});
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string* error = nullptr,
                  const JsonLimits& limits = {});

// A regular file of at most maxBytes, whole. Same error convention.
bool ReadTextFile(const std::filesystem::path& file, std::string& out, std::string* error = nullptr,
                  std::size_t maxBytes = JsonLimits{}.maxBytes);

// JSON Pointer paths ("/objects/0/components/1/speed") for messages about a value.
// An object's text field into `out`, which keeps its value when the field is absent; false when
// the field is there but not a text.
bool ReadText(const nlohmann::json& object, const char* key, std::string& out);

struct JsonPath {
    static std::string Child(std::string_view parent, std::string_view key);
    static std::string Index(std::string_view parent, std::size_t index);
};

}  // namespace engine
