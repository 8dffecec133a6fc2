/*
 * Declares a behaviour that holds one banner loader and three lists of drop-down items, with a
 * change handler for each list that receives a DropDownItem pointer.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

// Pointers and Refs are all this header needs, so code that uses members of these two classes must
// include their own headers.
class DropDownItem;
class SDKBannerAdComponent;

// Drop-downs that change a banner's size, position and house-banner option while it shows.
class SDKBannarTest : public engine::Behaviour {
public:
    engine::Ref<SDKBannerAdComponent> bannerLoader;
    std::vector<engine::Ref<DropDownItem>> bannerSizeTypeItemList;
    std::vector<engine::Ref<DropDownItem>> positionTypeItemList;
    std::vector<engine::Ref<DropDownItem>> bannerPromotOptionTypeItemList;
    std::vector<std::string> bannerSizeTypes;
    std::vector<std::string> positionTypes;

    void Start() override;
    void ChangeBannerSizeType(DropDownItem* changeItem);
    void ChangeLayoutPosition(DropDownItem* changeItem);
    void ChangeBannerPromotOptionType(DropDownItem* changeItem);
    void CloseBannerAd();
    void ShowBannerAd();

    static void Reflect(engine::TypeInfo<SDKBannarTest>& t);
};
