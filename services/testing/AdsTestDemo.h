/*
 * Declares the test panel, whose references may each be left empty because the code tests them
 * before use. The listener type is private, as only Start() and RemoveListener() deal with it.
 */
#pragma once
#include <string>

#include "engine/core/FieldTraits.h"
#include "services/ads/SDKComponent.h"

class AdNetworkManagers;
class ScrollableText;
namespace engine {
class Toggle;
}

// Test panel over the advertising hub and the ad-network wrapper, with the wrapper's log
// lines in a console.
class AdsTestDemo : public SDKComponent {
public:
    engine::Ref<ScrollableText> console;
    // Filled by Start() if the scene leaves it empty.
    engine::Ref<AdNetworkManagers> manager;
    engine::Ref<engine::Toggle> adNetworkDebugLog;
    engine::Ref<engine::Toggle> autoRefetch;
    engine::Ref<engine::Toggle> showHouseadWhileNoAds;

    void Start() override;
    void OnDisable() override;

    void ToggleAutoFetch(bool flag);
    void ToggleShowHouseAdsWhileNoInterstitialAd(bool flag);
    void ToggleAdNetworkDebug(bool flag);
    void ValidateIntegration();
    void FetchAds();
    void ShowBannerAd();
    void DisplayBanenrWithoutLoad();
    void LoadBannerAd(bool hide);
    void HideBannerAd();
    void DestoryBanner();
    void ShowInterstitialAd();
    void ShowInterstitialHouseAd();
    void ShowRewardVideo();
    void OnRewardAdCompleted() override;
    void Append(const std::string& str);

    static void Reflect(engine::TypeInfo<AdsTestDemo>& t);

private:
    // A named type and not a lambda, so that RemoveListener() can recognise it inside a
    // std::function.
    struct ConsoleListener {
        // Tested on each line, because the manager's list can still hold the listener when the
        // panel is gone.
        engine::Ref<AdsTestDemo> demo;
        void operator()(const std::string& line) const {
            if (demo) demo->Append(line);
        }
    };
    void RemoveListener();
};
