/*
 * Keeps the game's settings as one JSON object in a function-local state and answers typed reads
 * from it. Reads go through EnsureLoaded, which loads the file from the data folder unless Load or
 * Set has already run, and then look up the key and check its type. Load and Set both pass
 * accepted input through FillDefaults, so the identity keys are present with the right type
 * afterwards. References and pointers into the state last only until the next Load, Set or Reset.
 */
#include "engine/device/Settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/device/Folders.h"

namespace engine {

namespace {

struct State {
    nlohmann::json json = nlohmann::json::object();
    bool loaded = false;
};

State& S() {
    static State state;
    return state;
}

nlohmann::json Defaults() {
    return {{"productName", Settings::kDefaultProductName},
            {"applicationId", Settings::kDefaultApplicationId},
            {"version", Settings::kDefaultVersion},
            {"companyName", ""},
            {"installedApps", nlohmann::json::array()}};
}

// The identity keys are read everywhere as strings: a wrong type would break every reader.
void FillDefaults(nlohmann::json& j) {
    // Needs j to be an object: j[key] throws on a list or a string, so both callers check first.
    // Keys outside Defaults() stay as they are.
    const nlohmann::json defaults = Defaults();
    for (const auto& [key, value] : defaults.items()) {
        if (!j.contains(key)) {
            j[key] = value;
        } else if (j[key].type() != value.type()) {
            Log::Warning("Settings: '" + key + "' has the wrong type; using the default");
            j[key] = value;
        }
    }
}

void EnsureLoaded() {
    if (!S().loaded) Settings::Load(Folders::Data() / "settings.json");
}

// Points into the shared JSON, or is null when the key is absent. A key holding JSON null counts
// as present for Has but fails the type checks of the getters.
const nlohmann::json* Find(std::string_view key) {
    EnsureLoaded();
    auto it = S().json.find(key);
    return it == S().json.end() ? nullptr : &*it;
}

void WrongType(std::string_view key, const char* wanted) {
    Log::Warning("Settings: '" + std::string(key) + "' is not " + wanted + "; using the default");
}

}  // namespace

bool Settings::Load(const std::filesystem::path& file) {
    State& s = S();
    // Marked before anything can fail, so a missing or broken file is reported once and not on
    // each read. The defaults set next cover the early returns.
    s.loaded = true;
    s.json = Defaults();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::Warning("Settings: no settings file at " + file.string() + "; using defaults");
        return false;
    }
    nlohmann::json parsed;
    std::string error;
    if (!ReadJsonFile(file, parsed, &error)) {
        Log::Error("Settings: " + error + "; using defaults");
        return false;
    }
    if (!parsed.is_object()) {
        Log::Error("Settings: " + file.string() + " is not a JSON object; using defaults");
        return false;
    }
    FillDefaults(parsed);
    s.json = std::move(parsed);
    return true;
}

void Settings::Set(const nlohmann::json& settings) {
    State& s = S();
    s.loaded = true;
    if (!settings.is_object()) {
        Log::Error("Settings.Set: not a JSON object; using defaults");
        s.json = Defaults();
        return;
    }
    s.json = settings;
    FillDefaults(s.json);
}

const nlohmann::json& Settings::Get() {
    EnsureLoaded();
    return S().json;
}

bool Settings::Has(std::string_view key) { return Find(key) != nullptr; }

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v) return std::string(defaultValue);
    if (!v->is_string()) {
        WrongType(key, "a string");
        return std::string(defaultValue);
    }
    return v->get<std::string>();
}

int Settings::GetInt(std::string_view key, int defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v) return defaultValue;
    // Refuses 2.0 as well, since JSON keeps it as a float.
    if (!v->is_number_integer()) {
        WrongType(key, "an integer");
        return defaultValue;
    }
    auto n = v->get<long long>();
    // Read as long long first, so that 3000000000, above the limit of 2147483647, gives the
    // default and not a wrapped number.
    if (n < INT32_MIN || n > INT32_MAX) {
        WrongType(key, "a 32-bit integer");
        return defaultValue;
    }
    return static_cast<int>(n);
}

double Settings::GetDouble(std::string_view key, double defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v) return defaultValue;
    // Integers pass too: 3 reads as 3.0.
    if (!v->is_number()) {
        WrongType(key, "a number");
        return defaultValue;
    }
    return v->get<double>();
}

bool Settings::GetBool(std::string_view key, bool defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v) return defaultValue;
    if (!v->is_boolean()) {
        WrongType(key, "true or false");
        return defaultValue;
    }
    return v->get<bool>();
}

void Settings::Reset() { S() = State{}; }

}  // namespace engine
