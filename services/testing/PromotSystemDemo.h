#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "promotion/protocol/PromotPlatformType.h"

class DropDownItem;
class SDKBannerAdComponent;
namespace engine {
class InputField;
class Toggle;
}  // namespace engine

namespace PromotSystem {

class PromotSystemManagers;

// The promotion test panel: platform, application id and installed-games filter of the
// promotion manager (restarting it), the more-games list, a banner's size and position, a
// house interstitial and a mail link.
class PromotSystemDemo : public engine::Behaviour {
public:
    engine::Ref<engine::InputField> startHead;
    engine::Ref<engine::InputField> targetEmail;
    engine::Ref<DropDownItem> bundleDrowDown;
    engine::Ref<engine::InputField> bundleInput;
    engine::Ref<DropDownItem> platform;
    engine::Ref<PromotSystemManagers> manager;
    engine::Ref<DropDownItem> bannerType;
    engine::Ref<DropDownItem> bannerPosition;
    engine::Ref<SDKBannerAdComponent> bannerAdItem;
    engine::Ref<engine::Toggle> CullInstallFlagToggle;

    void Start() override;
    // Fills the controls from the manager and the banner (a second after the start).
    void FillControls();
    void Init();
    void ChangePlatform(DropDownItem* dropDown);
    void AddBundle();
    void ChangeBundle(DropDownItem* dropDown);
    void ChangeBundle(const std::string& bundle);
    void ChangeBannerType(DropDownItem* dropDown);
    void ChangeBannerPosition(DropDownItem* dropDown);
    void CheckReload();
    void HideBannerAd();
    void ShowBannerAd();
    void MoreGamesList_InitWithCheckTimeout();
    void MoreGameList_ShowWithDelay();
    void MoreGameList_ShowAndCheck(bool forceTimeOut);
    static void ShowTip(const std::string& info);
    void ShowInterstitialAds();
    void SendEmail();

    static void Reflect(engine::TypeInfo<PromotSystemDemo>& t);
};

}  // namespace PromotSystem
