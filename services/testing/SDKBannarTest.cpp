/*
 * Tests one banner through three groups of drop-downs: size, position and promotion option. A
 * group may hold several drop-downs for the same setting; when one changes, its handler writes the
 * value into bannerLoader, brings the rest of the group into line and loads the banner again.
 * Without a bannerLoader, Start attaches nothing and the handlers return at once.
 */
#include "services/testing/SDKBannarTest.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "services/ads/SDKBannerAdComponent.h"
#include "ui/dropdown/DropDownItem.h"

void SDKBannarTest::Start() {
    if (!bannerLoader) return;
    SDKBannerAdComponent* loader = bannerLoader.get();
    // The groups take the loader's present options before the listeners are added below, so this
    // filling does not reach the handlers and load a banner.
    DropDownItem::Init(loader->ShowOption.Size, bannerSizeTypeItemList);
    DropDownItem::Init(loader->ShowOption.Position, positionTypeItemList);
    DropDownItem::Init(loader->promotBannerOption, bannerPromotOptionTypeItemList);
    engine::Ref<SDKBannarTest> self(this);
    DropDownItem::AddListener([self](DropDownItem* d) { if (self) self->ChangeBannerSizeType(d); },
                              bannerSizeTypeItemList);
    DropDownItem::AddListener([self](DropDownItem* d) { if (self) self->ChangeLayoutPosition(d); },
                              positionTypeItemList);
    DropDownItem::AddListener([self](DropDownItem* d) { if (self) self->ChangeBannerPromotOptionType(d); },
                              bannerPromotOptionTypeItemList);
}

namespace {
// Shows the value on every drop-down of the group, so the copies agree.
void SelectInGroup(const std::string& value, const std::vector<engine::Ref<DropDownItem>>& group) {
    // Entries that already show the value are skipped, which includes the drop-down that was just
    // changed.
    for (const auto& d : group)
        if (d && d->Value() != value) d->Init(value);
}
}  // namespace

void SDKBannarTest::ChangeBannerSizeType(DropDownItem* changeItem) {
    if (!bannerLoader || !changeItem) return;
    // The new size goes straight into the loader's option, and the group follows only if the value
    // could be read.
    if (changeItem->TryGetEnumValue(bannerLoader->ShowOption.Size))
        SelectInGroup(changeItem->Value(), bannerSizeTypeItemList);
    // A changed option reloads the banner.
    bannerLoader->LoadBannerAd();
}

void SDKBannarTest::ChangeLayoutPosition(DropDownItem* changeItem) {
    if (!bannerLoader || !changeItem) return;
    if (changeItem->TryGetEnumValue(bannerLoader->ShowOption.Position))
        SelectInGroup(changeItem->Value(), positionTypeItemList);
    // Stands outside the test above, so the banner is loaded again even when the value could not
    // be read.
    bannerLoader->LoadBannerAd();
}

// Unlike the size and position handlers, closes the banner before touching the option, so the old
// banner is closed under the option it was loaded with.
void SDKBannarTest::ChangeBannerPromotOptionType(DropDownItem* changeItem) {
    if (!bannerLoader || !changeItem) return;
    try {
        bannerLoader->CloseBanner();
        if (changeItem->TryGetEnumValue(bannerLoader->promotBannerOption))
            SelectInGroup(changeItem->Value(), bannerPromotOptionTypeItemList);
        bannerLoader->LoadBannerAd();
    } catch (const std::exception& e) {
        // An exception ends the sequence where it was thrown: if closing fails, the option stays
        // unchanged and no load follows.
        engine::Log::Error(e.what());
    }
}

void SDKBannarTest::CloseBannerAd() {
    if (bannerLoader) bannerLoader->CloseBanner();
}
void SDKBannarTest::ShowBannerAd() {
    if (bannerLoader) bannerLoader->LoadBannerAd();
}

void SDKBannarTest::Reflect(engine::TypeInfo<SDKBannarTest>& t) {
    t.field("bannerLoader", &SDKBannarTest::bannerLoader)
        .field("bannerSizeTypeItemList", &SDKBannarTest::bannerSizeTypeItemList)
        .field("positionTypeItemList", &SDKBannarTest::positionTypeItemList)
        .field("bannerPromotOptionTypeItemList", &SDKBannarTest::bannerPromotOptionTypeItemList)
        .field("bannerSizeTypes", &SDKBannarTest::bannerSizeTypes)
        .field("positionTypes", &SDKBannarTest::positionTypes)
        .method("CloseBannerAd", &SDKBannarTest::CloseBannerAd)
        .method("ShowBannerAd", &SDKBannarTest::ShowBannerAd);
}

ENGINE_COMPONENT(SDKBannarTest)
