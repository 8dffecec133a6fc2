#pragma once
#include <filesystem>
#include <string>

namespace PromotSystem {

// Where the promotion server's address and credentials come from:
//   settings.json            "promotionHost", "promotionAppKey"
//   env PROMOT_APP_SECRET    the app secret, else
//   <save>/secrets.json      "promotionAppSecret"
// The secret never lives in the repository and is never logged.
struct PromotServerSettings {
    std::string host;
    std::string appKey;
    std::string appSecret;  // 32 lower-case hex digits, else left empty

    static constexpr const char* kSecretVariable = "PROMOT_APP_SECRET";
    static bool IsSecretForm(const std::string& secret);

    // Missing files or keys leave the value empty (with a log line).
    static PromotServerSettings Load(const std::filesystem::path& settingsFile,
                                     const std::filesystem::path& saveFolder);
};

}  // namespace PromotSystem
