/*
 * Splits its state in two: static members describe the single banner and the recorded wrapper,
 * while instance members hold the setup, the banner locks and the pending reward. Static queries
 * therefore work without a wrapper in hand, but they differ in effect. The readiness checks and
 * LockBanner go through Instance() and may create the wrapper, whereas UnLockBanner and the lock
 * queries use only the recorded one. Awake must have run before the events can update this state.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Resources.h"
#include "services/ads/BannerShowOptions.h"

// The game's wrapper over the ad network: starts it once, keeps the banner's wanted, loaded and
// locked state with the options it was loaded with, reloads after failures and hands the
// reward of a rewarded video to the one armed callback. One object across scene loads.
class AdNetworkManagers : public engine::Behaviour {
public:
    // Optional; without it a plain child object receives the event component.
    engine::Ref<engine::Template> adNetworkEventsTemplate;
    std::string appKey;
    // Covers failed loads of banners and interstitials; requests after a close or a failed show
    // don't depend on it.
    bool autoRefetchWhileFetchFail = true;
    // Switches the log lines, the calls to additionLogInfo and, at start, the adapters' debug
    // output.
    bool showDebugLog = true;
    // Objects that hold the banner back, each stored once. References that have become null are
    // removed before the list is judged.
    std::vector<engine::Ref<engine::GameObject>> lockBannerItems;

    // The caller's wish, kept apart from bannerLoaded: it stays true while the banner loads or is
    // locked.
    static inline bool isBannerWantShowNow = false;
    static inline bool bannerLoaded = false;
    // Options of the last requested load, set even before that load succeeds. They also serve as
    // the default for a show without options.
    static inline BannerShowOptions preBannerShowOptions{};
    static inline engine::Ref<AdNetworkManagers> _instance;
    // Allows a single creation by Instance(); it turns false when a wrapper is found or made
    // there.
    static inline bool firstInit = true;

    bool inited = false;
    // Empty when no reward is pending; a reward event then pays nothing.
    std::function<void()> rewardVideoCompleteCallBack;
    std::vector<std::function<void(const std::string&)>> additionLogInfo;

    static AdNetworkBannerPosition preBannerPosition() { return preBannerShowOptions.Position; }
    static PromotBannerType preBannerSize() { return preBannerShowOptions.Size; }

    static AdNetworkManagers* Instance();
    // The wrapper recorded so far, without finding or creating one.
    static AdNetworkManagers* Recorded() { return _instance.get(); }

    void InitAdNetwork();
    void AddListenerEvents();
    void FetchAds();
    void FetchIntrstitialAd();
    void ShowInterstitialAds();
    void ShowInterstitialHouseAd();
    static bool IsInterstitialAdReady();

    void ShowBannerAd(const BannerShowOptions* options);
    void ShowBannerAd() { ShowBannerAd(nullptr); }
    void LoadBanner(const BannerShowOptions* options, bool hide);
    void HideBannerAd();
    void DestroyBannerAd();
    void FetchBannerAd();
    static void LockBanner(engine::GameObject* item);
    static void UnLockBanner(engine::GameObject* item);
    static bool IsBannerAdReady(const BannerShowOptions& targetShowOptions);
    // Compares the recorded options with themselves, so the answer is simply whether a banner is
    // loaded.
    static bool IsBannerAdReady() { return IsBannerAdReady(preBannerShowOptions); }
    // Reports the wish alone; IsInShowingBanner also takes loading and locks into account.
    static bool IsWantShowShowBanner() { return isBannerWantShowNow; }
    static bool IsInShowingBanner();
    static bool IsWaitingLoadingBanner();
    static bool HasLockByItems();
    static bool IsWaitingBySpecialItem(engine::GameObject* item);
    bool CheckIsLockBanner();
    void ClearNullLockBannerItems();
    bool CheckIsOnlyLockBySpecialItem(engine::GameObject* item);

    void ShowRewardAd(std::function<void()> rewardCallback);
    static bool IsRewardAdReady();
    void CompleteRewardVideo();

    static bool CompareShowOptions(const BannerShowOptions& option1, const BannerShowOptions& option2);
    static void CopyShowOptions(BannerShowOptions& oldOption, const BannerShowOptions& value);
    static std::string GetOptionsInfo(const BannerShowOptions& options);

    void validateIntegration();
    void Append(const std::string& str);
    static void RenameInstance();
    static std::string GetTargetName() { return "AdNetworkManagers"; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Forgets the statics (tests).
    static void ResetStatics();

    static void Reflect(engine::TypeInfo<AdNetworkManagers>& t) {
        t.field("adNetworkEventsTemplate", &AdNetworkManagers::adNetworkEventsTemplate)
            .field("appKey", &AdNetworkManagers::appKey)
            .field("autoRefetchWhileFetchFail", &AdNetworkManagers::autoRefetchWhileFetchFail)
            .field("showDebugLog", &AdNetworkManagers::showDebugLog)
            .method("FetchAds", &AdNetworkManagers::FetchAds)
            .method("FetchIntrstitialAd", &AdNetworkManagers::FetchIntrstitialAd)
            .method("ShowInterstitialAds", &AdNetworkManagers::ShowInterstitialAds)
            .method("HideBannerAd", &AdNetworkManagers::HideBannerAd)
            .method("DestroyBannerAd", &AdNetworkManagers::DestroyBannerAd)
            .method("validateIntegration", &AdNetworkManagers::validateIntegration);
    }

private:
    bool destroyed_ = false;  // a later duplicate: its start does nothing
    // Ids from AddListenerEvents, needed to remove the listeners again in OnDestroy.
    std::vector<int> subscriptions_;
};
