#pragma once
#include <string>

#include "engine/core/GameObject.h"

class SDKComponent;

// The advertising hub: interstitials and rewarded videos, rewards returned to the asking
// component. No ad network exists here; a local stand-in answers, and `rewardAdReady` decides
// whether a rewarded video is there to watch (tests and the game set it).
class SDKManager : public engine::Behaviour {
public:
    static inline bool rewardAdReady = false;
    int interstitialRequests = 0;
    int rewardedShown = 0;

    // Found in the scenes, else made on a new object kept across scene loads.
    static SDKManager* Instance();

    bool IsRewardAdReady() const { return rewardAdReady; }
    // Without a ready video nothing is shown and the target is never called; with one the
    // target hears OnRewardAdCompleted once, on the next frame.
    void WatchRewardAd(SDKComponent* target);
    void ShowInterstitialAdByCheckAllAdTypes(bool ignoreMoreGameList, const std::string& menuAnalyticsName,
                                             bool allowUseRewardAdForInterstitial);

    void Awake() override;

    static void Reflect(engine::TypeInfo<SDKManager>& t);

private:
    static inline engine::Ref<SDKManager> instance;
};
