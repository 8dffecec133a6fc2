/*
 * Turns store links into the form that suits where the game runs, and tells whether a promoted
 * game is on the device. A link goes through one row of a per-platform table: GetTargetId finds a
 * known marker and cuts out the id, then CheckTargetUrl joins that id to the row's start and
 * marker. The table is a shared static, filled by the first lookup with hosts from the settings,
 * so later settings changes are not seen until Reset. CheckTargetUrl returns a link unchanged when
 * no marker matches or the platform has no row.
 */
#include "promotion/platform/PromotPlatForm.h"

#include <algorithm>

#include "engine/device/Application.h"
#include "engine/device/Device.h"
#include "engine/device/Settings.h"
#include "promotion/manager/PromotSystemManagers.h"
#include "promotion/protocol/PromotDebug.h"

namespace PromotSystem {

namespace {

// Changes ASCII letters only and keeps the length, so a position found in the upper-case copy is
// also valid in the original link.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string PlatformName(PromotPlatformType t) {
    switch (t) {
        case PromotPlatformType::Unknown: return "Unknown";
        case PromotPlatformType::Android: return "Android";
        case PromotPlatformType::IOS: return "IOS";
        case PromotPlatformType::Android_TapTap: return "Android_TapTap";
    }
    return std::to_string(static_cast<int>(t));
}

// A host name from the settings, or the default when the entry is missing or not a plain host.
std::string StoreHost(const char* key, const char* fallback) {
    const auto& settings = engine::Settings::Get();
    auto hosts = settings.find("storeHosts");
    if (hosts != settings.end() && hosts->is_object()) {
        auto it = hosts->find(key);
        if (it != hosts->end() && it->is_string()) {
            std::string host = it->get<std::string>();
            // A colon, slash or space makes the entry fall back to the default, since the host is
            // pasted between a scheme and a path. The lambda takes unsigned char because
            // std::isalnum is undefined for negative char values.
            bool plain = !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '.' || c == '-';
            });
            if (plain) return host;
        }
    }
    return fallback;
}

}  // namespace

std::string PromotPlatForm::PromotUrlKeys::ToString() const {
    return "[" + PlatformName(platformType) + ", " + appUrlIdHeader + ", " + publisherUrlIdHeader + ", " +
           publisherAppStoreUrlNameHeader + ", " + appStoreUrlStart + "]";
}

std::vector<PromotPlatForm::PromotUrlKeys>& PromotPlatForm::PromotUrlKeys::urlKeys() {
    static std::vector<PromotUrlKeys> keys;
    return keys;
}

const PromotPlatForm::PromotUrlKeys* PromotPlatForm::PromotUrlKeys::GetPromotUrlKeys(PromotPlatformType platformType) {
    auto& keys = urlKeys();
    // Only two platforms get a row, so Unknown and Android_TapTap end in the null return below.
    // The returned pointer leads into this vector and dangles once Reset clears it.
    if (keys.empty()) {
        PromotUrlKeys android;
        android.platformType = PromotPlatformType::Android;
        android.appUrlIdHeader = "details?id=";
        android.publisherUrlIdHeader = "dev?id=";
        android.publisherBrowerUrlNameHeader = "developer?id=";
        android.publisherAppStoreUrlNameHeader = "search?q=pub:";
        android.appStoreUrlStart = "market://";
        android.browerUrlStart = "https://" + AndroidStoreHost() + "/store/apps/";
        // Publisher names have no marker in this row: both name headers stay empty and GetTargetId
        // skips them.
        PromotUrlKeys ios;
        ios.platformType = PromotPlatformType::IOS;
        ios.appUrlIdHeader = "app/id";
        ios.publisherUrlIdHeader = "developer/id";
        ios.appStoreUrlStart = "itms://" + IOSStoreHost() + "/";
        ios.browerUrlStart = "https://" + IOSStoreHost() + "/";
        keys = {android, ios};
    }
    for (const auto& row : keys)
        if (row.platformType == platformType) return &row;
    PromotDebug::PrintMessage("Didn't find " + PlatformName(platformType) + " url keys configure");
    return nullptr;
}

bool PromotPlatForm::PromotUrlKeys::GetTargetId(const std::string& url, bool& isApp, bool& isPublisherName,
                                                bool& isPublisherId, std::string& resultId) const {
    isApp = isPublisherName = isPublisherId = false;
    resultId.clear();
    if (url.empty()) {
        PromotDebug::LogError("Empty appOrPublisherUrl");
        return false;
    }
    std::string upperUrl = Upper(url);
    auto tryMarker = [&](const std::string& marker, bool& flag) {
        // The first marker that yields an id wins, so the order of the calls below decides: app,
        // publisher name, publisher id.
        if (!resultId.empty() || marker.empty()) return;
        auto at = upperUrl.rfind(Upper(marker));
        if (at == std::string::npos) return;
        std::string rest = url.substr(at + marker.size());
        if (rest.empty()) return;
        resultId = std::move(rest);
        flag = true;
    };
    tryMarker(appUrlIdHeader, isApp);
    tryMarker(publisherBrowerUrlNameHeader, isPublisherName);
    tryMarker(publisherAppStoreUrlNameHeader, isPublisherName);
    tryMarker(publisherUrlIdHeader, isPublisherId);
    if (!resultId.empty()) return true;
    PromotDebug::PrintMessage("Unknow Type Url:  " + url + " --> with : " + ToString());
    // The whole link is handed back although the result is false, which lets IsInstalled take a
    // bare package name such as "com.a.b" as the id.
    resultId = url;
    return false;
}

std::string PromotPlatForm::PromotUrlKeys::GetTargetId(const std::string& url) const {
    bool a, b, c;
    std::string id;
    GetTargetId(url, a, b, c, id);
    return id;
}

std::string PromotPlatForm::PromotUrlKeys::CheckTargetUrl(const std::string& url) const {
    return CheckTargetUrl(url, RequireBrowerUrl());
}

std::string PromotPlatForm::PromotUrlKeys::CheckTargetUrl(const std::string& url, bool requireBrowerUrl) const {
    bool isApp = false, isName = false, isId = false;
    std::string id;
    if (!GetTargetId(url, isApp, isName, isId, id)) return url;
    // An Android publisher id takes the web form even on a phone, while app and publisher-name
    // links there use the market scheme.
    std::string start = requireBrowerUrl || (isId && platformType == PromotPlatformType::Android)
                            ? browerUrlStart
                            : appStoreUrlStart;
    // A publisher name changes marker with the form: "developer?id=Foo" becomes "search?q=pub:Foo"
    // for the store app. Of the two rows only the Android one can report a name, so the empty iOS
    // headers are not picked here.
    std::string marker = isApp  ? appUrlIdHeader
                         : isId ? publisherUrlIdHeader
                                : (requireBrowerUrl ? publisherBrowerUrlNameHeader : publisherAppStoreUrlNameHeader);
    return start + marker + id;
}

std::string PromotPlatForm::AndroidStoreHost() { return StoreHost("android", "play.google.com"); }
std::string PromotPlatForm::IOSStoreHost() { return StoreHost("ios", "apps.apple.com"); }

bool PromotPlatForm::RequireBrowerUrl() { return !engine::Application::isMobilePlatform(); }

bool PromotPlatForm::OpenMarketPage(const std::string& url) {
    return !OpenMarketPage(url, GetTargetPromotPlatform()).empty();
}

std::string PromotPlatForm::OpenMarketPage(const std::string& url, PromotPlatformType platformType) {
    // A platform without a row gives the link back as it came, so it is still tried; only an empty
    // link stops here.
    std::string link = CheckTargetUrl(url, platformType, RequireBrowerUrl());
    if (link.empty()) return {};
    PromotDebug::Log(link);
    // The link comes from the server: only store and secure web links are opened.
    if (!engine::Application::OpenURL(link, {"https", "market", "itms"})) return {};
    return link;
}

std::string PromotPlatForm::GetTargetId(const std::string& url, PromotPlatformType platformType) {
    const PromotUrlKeys* row = PromotUrlKeys::GetPromotUrlKeys(platformType);
    // No row gives "", unlike a row without a matching marker, which gives the whole link.
    return row ? row->GetTargetId(url) : std::string();
}

std::string PromotPlatForm::CheckTargetUrl(const std::string& url, PromotPlatformType platformType) {
    return CheckTargetUrl(url, platformType, RequireBrowerUrl());
}

std::string PromotPlatForm::CheckTargetUrl(const std::string& url, PromotPlatformType platformType,
                                           bool requireBrowerUrl) {
    const PromotUrlKeys* row = PromotUrlKeys::GetPromotUrlKeys(platformType);
    return row ? row->CheckTargetUrl(url, requireBrowerUrl) : url;
}

bool PromotPlatForm::IsInstalled(const PromotResponseBodyGameInfo& gameInfo) {
    // The test is for Android exactly, so Android_TapTap also gets false.
    if (GetTargetPromotPlatform() != PromotPlatformType::Android) return false;
    std::string id = GetTargetId(gameInfo.url, PromotPlatformType::Android);
    if (id.empty()) {
        PromotDebug::LogError("Empty Bundle");
        return false;
    }
    if (engine::Device::IsAppInstalled(id)) {
        PromotDebug::PrintMessage(id + " has Installed");
        return true;
    }
    return false;
}

PromotPlatformType PromotPlatForm::GetTargetPromotPlatform() {
    // The recorded manager's platform wins; detection serves calls made while no manager is
    // recorded.
    if (PromotSystemManagers* manager = PromotSystemManagers::Recorded()) return manager->platform();
    return PromotSystemManagers::DetectPlatform();
}

void PromotPlatForm::Reset() { PromotUrlKeys::urlKeys().clear(); }

}  // namespace PromotSystem
