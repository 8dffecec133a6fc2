#pragma once
#include <string>
#include <vector>

#include "promotion/protocol/PromotPlatformType.h"
#include "promotion/protocol/PromotResponseBodyGameInfo.h"

namespace PromotSystem {

// Store links: recognises app and publisher links of the two stores by their
// markers, rebuilds them in the form that suits where the game runs (the store
// app's scheme on a phone, the web form on the desktop), opens store pages and
// tells whether a promoted game is installed.
class PromotPlatForm {
public:
    class PromotUrlKeys {
    public:
        PromotPlatformType platformType = PromotPlatformType::Unknown;
        std::string appUrlIdHeader;
        std::string publisherUrlIdHeader;
        std::string publisherBrowerUrlNameHeader;
        std::string publisherAppStoreUrlNameHeader;
        std::string appStoreUrlStart;
        std::string browerUrlStart;

        virtual ~PromotUrlKeys() = default;
        virtual std::string ToString() const;

        static std::vector<PromotUrlKeys>& urlKeys();
        // The row of that platform, or null (with a line) when it has none.
        static const PromotUrlKeys* GetPromotUrlKeys(PromotPlatformType platformType);

        // The id after the last marker found; "" for an empty link, the whole link when no marker matched.
        std::string GetTargetId(const std::string& appOrPublisherUrl) const;
        bool GetTargetId(const std::string& appOrPublisherUrl, bool& isApp, bool& isPublisherName,
                         bool& isPublisherId, std::string& resultId) const;
        std::string CheckTargetUrl(const std::string& appOrPublisherUrl) const;
        std::string CheckTargetUrl(const std::string& appOrPublisherUrl, bool requireBrowerUrl) const;
    };

    // Web hosts of the two stores' pages (settings "storeHosts": {"android", "ios"}).
    static std::string AndroidStoreHost();
    static std::string IOSStoreHost();

    // True when not on a phone: links open in their web form.
    static bool RequireBrowerUrl();

    static bool OpenMarketPage(const std::string& url);
    // The link that was opened, "" when none.
    static std::string OpenMarketPage(const std::string& url, PromotPlatformType platformType);
    static std::string GetTargetId(const std::string& appOrPublisherUrl, PromotPlatformType platformType);
    static std::string CheckTargetUrl(const std::string& appOrPublisherUrl, PromotPlatformType platformType);
    static std::string CheckTargetUrl(const std::string& appOrPublisherUrl, PromotPlatformType platformType,
                                      bool requireBrowerUrl);
    // Only the Android platform asks: the device's list of installed packages.
    static bool IsInstalled(const PromotResponseBodyGameInfo& gameInfo);
    static PromotPlatformType GetTargetPromotPlatform();

    // Forgets the table, so the store hosts are read again (tests).
    static void Reset();
};

}  // namespace PromotSystem
