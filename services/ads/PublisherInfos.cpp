/*
 * Chooses the publisher's store address and opens it, and opens the social links.
 */
#include "services/ads/PublisherInfos.h"

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/device/Application.h"
#include "promotion/platform/PromotPlatForm.h"

using namespace engine;

ENGINE_COMPONENT(PublisherInfos)

std::string PublisherInfos::PublisherPageUrl() const {
    // The order of preference is the explicit address, then the publisher ID, then a store search
    // by name.
    if (!publisherMarkDetailUrl.empty()) return publisherMarkDetailUrl;
    // Reached with no address and no ID, so an empty name still yields a search address with
    // nothing after the prefix.
    if (AndroidPublisherID.empty()) return "market://search?q=pub:" + AndroidPublisherName;
    return "https://" + PromotSystem::PromotPlatForm::AndroidStoreHost() + "/store/apps/dev?id=" + AndroidPublisherID;
}

void PublisherInfos::GoToPublisherPage() {
    std::string url = PublisherPageUrl();
    Log::Info("Publisher Page:" + url);
    PromotSystem::PromotPlatForm::OpenMarketPage(url);
}

// Social links are settings, but still only open as web links.
void PublisherInfos::OpenFacebookWebsite() { Application::OpenURL(facebookWebsiteLink, {"https", "http"}); }
void PublisherInfos::OpenTwitterWebsite() { Application::OpenURL(twitterWebsiteLink, {"https", "http"}); }
