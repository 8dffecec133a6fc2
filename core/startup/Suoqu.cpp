/*
 * Chooses at start, by the device's language, between loading the "Cover" scene and staying to
 * show an object, and opens two web pages on request. The addresses are built anew on each call
 * from the settings, with fallbacks.
 */
#include "core/startup/Suoqu.h"

#include "engine/core/Registration.h"
#include "engine/device/Application.h"
#include "engine/device/Settings.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// The fallback covers a missing group or key and a value of the wrong type; an empty string in the
// settings is returned as it is.
std::string GateSetting(const char* key, const char* fallback) {
    const auto& s = Settings::Get();
    auto gate = s.find("startGate");
    if (gate == s.end() || !gate->is_object()) return fallback;
    auto v = gate->find(key);
    return v != gate->end() && v->is_string() ? v->get<std::string>() : fallback;
}

// Query values go into the link as they stand only when they are plain words.
std::string Encoded(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 positive, as isalnum and the hex index need. A space
    // (0x20) becomes "%20".
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The callers append a path that begins with a slash; this prevents a double one.
std::string WithoutTrailingSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

bool Suoqu::IsSimplifiedChinese() {
    if (Application::systemLanguage() != "Chinese") return false;
    std::string locale = Application::systemLocale();
    // The script is tested before the region and outranks it: zh_Hant_CN gives false. For zh_CN
    // the two characters after the separator are "CN", giving true; a bare "zh" gives false.
    if (locale.find("Hans") != std::string::npos) return true;
    if (locale.find("Hant") != std::string::npos) return false;
    auto sep = locale.find_first_of("_-");
    if (sep == std::string::npos) return false;
    std::string region = locale.substr(sep + 1, 2);
    return region == "CN" || region == "SG";
}

std::string Suoqu::DeveloperPageUrl() {
    return WithoutTrailingSlash(GateSetting("store", "https://play.google.com")) + "/store/apps/dev?id=" +
           Encoded(GateSetting("developerId", "")) + "&hl=zh_CN";
}

std::string Suoqu::PublisherHomeUrl() {
    return WithoutTrailingSlash(GateSetting("site", "https://www.example.com")) + "/home/";
}

void Suoqu::Start() {
    if (IsSimplifiedChinese()) {
        if (conver) conver->SetActive(true);
        return;
    }
    SceneManager::LoadScene("Cover");
}

void Suoqu::OnGooglePlay() { Application::OpenURL(DeveloperPageUrl()); }

void Suoqu::OnVelmor() { Application::OpenURL(PublisherHomeUrl()); }

ENGINE_COMPONENT(Suoqu)
