#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The game's settings file (data/settings.json): product name, application id, version,
// company and whatever else the game keeps there. A missing or broken file logs and leaves
// the defaults, so reads always succeed. Loaded on first use from the data folder.
class Settings {
public:
    Settings() = delete;

    static constexpr const char* kDefaultProductName = "DrivingGame";
    static constexpr const char* kDefaultApplicationId = "com.studio.drivinggame";
    static constexpr const char* kDefaultVersion = "1.0.0";

    // False (with a log line) when the file is missing or not a JSON object; defaults stay.
    static bool Load(const std::filesystem::path& file);
    // Replaces the settings (tests); missing identity keys get their defaults.
    static void Set(const nlohmann::json& settings);
    static const nlohmann::json& Get();

    static bool Has(std::string_view key);
    // A key of another type logs and gives the default.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static int GetInt(std::string_view key, int defaultValue = 0);
    static double GetDouble(std::string_view key, double defaultValue = 0);
    static bool GetBool(std::string_view key, bool defaultValue = false);

    // Back to "not loaded": the next read loads from the data folder again.
    static void Reset();
};

}  // namespace engine
