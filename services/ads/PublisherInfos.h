/*
 * Declares the publisher's store and social settings and the actions that open them.
 * PublisherPageUrl only computes an address from the fields and has no side effects;
 * GoToPublisherPage logs that address and opens it.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// The publisher's store page and social links; lives on the hub's object.
class PublisherInfos : public engine::Behaviour {
public:
    std::string publisherSupportEmail;
    // When filled in, this wins over both the ID and the name below.
    std::string publisherMarkDetailUrl;
    std::string AndroidPublisherID;
    // Used for the address only while publisherMarkDetailUrl and AndroidPublisherID are both
    // empty.
    std::string AndroidPublisherName;
    std::string iOSPubliserID;
    std::string facebookWebsiteLink;
    std::string twitterWebsiteLink;

    // The address GoToPublisherPage opens.
    std::string PublisherPageUrl() const;
    void GoToPublisherPage();
    void OpenFacebookWebsite();
    void OpenTwitterWebsite();

    static void Reflect(engine::TypeInfo<PublisherInfos>& t) {
        // The page and link actions are registered beside the fields, so they can be reached by
        // name as well as from code.
        t.field("publisherSupportEmail", &PublisherInfos::publisherSupportEmail)
            .field("publisherMarkDetailUrl", &PublisherInfos::publisherMarkDetailUrl)
            .field("AndroidPublisherID", &PublisherInfos::AndroidPublisherID)
            .field("AndroidPublisherName", &PublisherInfos::AndroidPublisherName)
            .field("iOSPubliserID", &PublisherInfos::iOSPubliserID)
            .field("facebookWebsiteLink", &PublisherInfos::facebookWebsiteLink)
            .field("twitterWebsiteLink", &PublisherInfos::twitterWebsiteLink)
            .method("GoToPublisherPage", &PublisherInfos::GoToPublisherPage)
            .method("OpenFacebookWebsite", &PublisherInfos::OpenFacebookWebsite)
            .method("OpenTwitterWebsite", &PublisherInfos::OpenTwitterWebsite);
    }
};
