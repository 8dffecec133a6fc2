/*
 * Gathers the promotion host, app key and app secret into one settings object. A file that is
 * missing or unreadable becomes a null JSON value, which ReadText turns into empty text, so Load
 * reports such trouble through log lines and empty fields. The secret comes from the environment
 * or else from the save folder, and stays in the result only if it has the required form.
 */
#include "promotion/protocol/PromotServerSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/Registration.h"
#include "engine/device/Application.h"
#include "promotion/protocol/PromotDebug.h"

namespace PromotSystem {

namespace {
// The file's top-level object, or null (with an error line when it exists but is unreadable).
nlohmann::json ReadObject(const std::filesystem::path& file, bool quietWhenMissing) {
    std::error_code ec;
    // With an error code passed in, a path that cannot be examined counts as missing and does not
    // throw.
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (!quietWhenMissing) PromotDebug::LogError("Promotion settings: no file " + file.string());
        return nullptr;
    }
    nlohmann::json j;
    std::string error;
    if (!engine::ReadJsonFile(file, j, &error)) {
        PromotDebug::LogError("Promotion settings: " + error);
        return nullptr;
    }
    if (!j.is_object()) {
        PromotDebug::LogError("Promotion settings: " + file.string() + " is not a JSON object");
        return nullptr;
    }
    return j;
}

std::string ReadText(const nlohmann::json& j, const char* key, const std::filesystem::path& file) {
    // Accepts the null that ReadObject gives on failure. An absent key yields empty text silently;
    // a value of the wrong type is logged by key and file, without the value itself.
    if (!j.is_object()) return {};
    auto it = j.find(key);
    if (it == j.end()) return {};
    if (!it->is_string()) {
        PromotDebug::LogError(std::string("Promotion settings: \"") + key + "\" in " + file.string() +
                              " is not a string");
        return {};
    }
    return it->get<std::string>();
}
}  // namespace

// Exactly 32 characters from 0-9 and a-f; upper-case digits are refused.
bool PromotServerSettings::IsSecretForm(const std::string& secret) {
    if (secret.size() != 32) return false;
    for (char c : secret)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

PromotServerSettings PromotServerSettings::Load(const std::filesystem::path& settingsFile,
                                                const std::filesystem::path& saveFolder) {
    PromotServerSettings s;
    auto settings = ReadObject(settingsFile, false);
    s.host = ReadText(settings, "promotionHost", settingsFile);
    s.appKey = ReadText(settings, "promotionAppKey", settingsFile);

    // A non-empty environment value wins and secrets.json is then not read. If that value is
    // malformed it is cleared below, with no fall back to the file.
    if (std::string env = engine::Application::TakeEnvironmentSecret(kSecretVariable); !env.empty()) {
        // The folder test in the next branch matters: joined to an empty path, the file name would
        // be looked up in the current directory.
        s.appSecret = std::move(env);
    } else if (!saveFolder.empty()) {
        auto file = saveFolder / "secrets.json";
        // Read quietly, since having no secrets.json is an ordinary case; the general message
        // below covers the lack of a secret.
        s.appSecret = ReadText(ReadObject(file, true), "promotionAppSecret", file);
    }
    if (!s.appSecret.empty() && !IsSecretForm(s.appSecret)) {
        // Never echo it: a mistyped secret is still mostly the secret.
        PromotDebug::LogError("Promotion: the app secret is not 32 lower-case hexadecimal digits; promotion stays off");
        // Clearing makes a malformed secret look the same to callers as none at all.
        s.appSecret.clear();
    } else if (s.appSecret.empty())
        PromotDebug::PrintMessage("Promotion: no app secret (PROMOT_APP_SECRET or secrets.json); promotion stays off");
    return s;
}

}  // namespace PromotSystem

// Out of the environment as the program starts, before anything can start a child.
ENGINE_STARTUP { engine::Application::TakeEnvironmentSecret(PromotSystem::PromotServerSettings::kSecretVariable); }
