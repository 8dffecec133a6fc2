/*
 * Declares the component that ties the banner to a screen's lifetime. Its options say where the
 * banner stands, how it closes and whether the house banner should take the network banner's
 * place; FreashData applies the hub's banner switch again.
 */
#pragma once
#include "services/ads/BannerShowOptions.h"
#include "services/ads/SDKComponent.h"

// Placed on a screen that wants the banner while it is up.
class SDKBannerAdComponent : public SDKComponent {
public:
    enum class PromotBannerOption { None = 0, ForcePromotBanner = 1 };

    // True destroys the banner on closing and preloads another; false only hides it.
    bool destroyToClose = false;
    // ForcePromotBanner makes this object the hub's special banner item; None leaves the hub's
    // current one as it is.
    PromotBannerOption promotBannerOption = PromotBannerOption::None;
    BannerShowOptions ShowOption{AdNetworkBannerPosition::TOP, PromotBannerType::SmartBanner};
    // Shared by all screens, because the banner outlives each of them.
    static inline bool hasInitBanner = false;

    bool isBannerAdReadyFlag() const;
    void LoadBannerAd();
    void CloseBanner();
    void FreashData() override;

    void Start() override;
    void OnDisable() override;

    static void Reflect(engine::TypeInfo<SDKBannerAdComponent>& t) {
        t.base<SDKComponent>()
            .field("destroyToClose", &SDKBannerAdComponent::destroyToClose)
            .field("promotBannerOption", &SDKBannerAdComponent::promotBannerOption)
            .field("ShowOption", &SDKBannerAdComponent::ShowOption)
            .method("LoadBannerAd", &SDKBannerAdComponent::LoadBannerAd)
            .method("CloseBanner", &SDKBannerAdComponent::CloseBanner);
    }
};

ENGINE_ENUM_NAMES(SDKBannerAdComponent::PromotBannerOption, {"None", SDKBannerAdComponent::PromotBannerOption::None},
                  {"ForcePromotBanner", SDKBannerAdComponent::PromotBannerOption::ForcePromotBanner})
