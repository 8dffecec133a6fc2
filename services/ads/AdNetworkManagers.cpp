/*
 * Drives the banner, interstitial and rewarded ads of the ad network service through one surviving
 * object. Awake starts the service, subscribes to its events and requests the first interstitial
 * and banner. From then on the event callbacks keep the state going: they set bannerLoaded,
 * request new ads after a failure or a close, and pay out the reward. The banner's wanted, loaded
 * and option state is static, while the locks belong to the object; a banner shows when it is
 * wanted, loaded and held by no lock.
 */
#include "services/ads/AdNetworkManagers.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Registration.h"
#include "engine/device/Settings.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Instantiate.h"
#include "engine/services/AdNetworkService.h"
#include "engine/time/Time.h"

using namespace engine;

ENGINE_COMPONENT(AdNetworkManagers)

namespace {
// The constant exists for its initializer, which registers the reset during static initialization.
const int g_AdNetworkManagersResetHook = GameLoop::AddResetHook([] { AdNetworkManagers::ResetStatics(); });

}  // namespace

// Clearing firstInit's history matters as much as clearing _instance: without it Instance() would
// not create a wrapper again.
void AdNetworkManagers::ResetStatics() {
    isBannerWantShowNow = false;
    bannerLoaded = false;
    preBannerShowOptions = BannerShowOptions{};
    _instance = nullptr;
    firstInit = true;
}

// Looks for a recorded wrapper, then one in the scene, and last creates one from the template.
// Creation is tried once: after firstInit turns false, a lost wrapper is replaced only by one
// found in the scene, and otherwise the result is null.
AdNetworkManagers* AdNetworkManagers::Instance() {
    if (!_instance) {
        if (auto* found = FindObjectOfType<AdNetworkManagers>()) {
            _instance = found;
            firstInit = false;
            RenameInstance();
        }
    }
    if (!_instance && firstInit) {
        // Cleared before the object is made, so a nested call to Instance() during creation can't
        // create a second one.
        firstInit = false;
        GameObject* go = InstantiateResource(GetTargetName());
        auto* made = go ? go->GetComponent<AdNetworkManagers>() : nullptr;
        if (!made) {
            // Without the template the wrapper still runs, with its defaults and no key.
            Log::Error("AdNetworkManagers: the template \"AdNetworkManagers\" is missing; made with defaults");
            // A template that lacks the component is removed before the default object takes its
            // place.
            if (go) Destroy(go);
            go = GameObject::Create(GetTargetName());
            made = go->AddComponent<AdNetworkManagers>();
        }
        _instance = made;
        RenameInstance();
    }
    return _instance.get();
}

void AdNetworkManagers::RenameInstance() {
    if (_instance) _instance->gameObject()->name = GetTargetName();
}

void AdNetworkManagers::Awake() {
    InitAdNetwork();
    FetchIntrstitialAd();
    FetchBannerAd();
}

// Must run once per object. The first wrapper to get here becomes the instance; another one, or a
// repeated call on the same one, ends in the destroy branch.
void AdNetworkManagers::InitAdNetwork() {
    if (inited || (_instance && _instance.get() != this)) {
        // Destroy may take effect later, so the flag tells OnDestroy that this object has nothing
        // to unsubscribe.
        destroyed_ = true;
        Destroy(gameObject());
        return;
    }
    inited = true;
    _instance = this;
    // Keeps the object, and the receiver parented to it below, across scene loads.
    DontDestroyOnLoad(gameObject());
    GameObject* receiver = adNetworkEventsTemplate ? Instantiate(adNetworkEventsTemplate.get(), transform()) : nullptr;
    if (!receiver) {
        receiver = GameObject::Create("AdNetworkEvents");
        receiver->transform()->SetParent(transform(), false);
    }
    // The component is added only if the template didn't bring it, so there is never a second one
    // from here.
    if (!receiver->GetComponent<AdNetworkEvents>()) receiver->AddComponent<AdNetworkEvents>();
    receiver->transform()->SetLocalPosition({0, 0, 0});
    // The key is a setting of the build; the template may give one of its own.
    if (appKey.empty()) appKey = Settings::GetString("adNetworkAppKey");
    AdNetworkService::SetClientSideCallbacks(true);
    Append("Engine version 1 --> starting the ad network");
    AdNetworkService::Init(appKey, {"rewardedvideo", "interstitial", "banner"});
    AddListenerEvents();
    if (showDebugLog) AdNetworkService::SetAdaptersDebug(true);
}

// Subscribes to the service's events and keeps the returned ids for OnDestroy. Several callbacks
// only log; the others change banner state, request new ads or complete a reward.
void AdNetworkManagers::AddListenerEvents() {
    auto& e = AdNetworkService::events();
    // A Ref instead of a plain this lets each callback test whether the wrapper still exists and
    // drop the event if it doesn't.
    Ref<AdNetworkManagers> self(this);
    // Wraps a handler so that it gets the live wrapper first and then the event's own arguments,
    // whatever their number.
    auto on = [self](auto fn) {
        return [self, fn](auto... args) {
            if (self) fn(self.get(), args...);
        };
    };
    subscriptions_ = {
        e.bannerLoaded.Add(on([](AdNetworkManagers* m) {
            m->Append("BannerAdLoadedEvent:" + GetOptionsInfo(preBannerShowOptions));
            bannerLoaded = true;
            // A lock may have been taken while the banner was loading, so a banner that arrives
            // now is hidden again.
            if (m->CheckIsLockBanner()) AdNetworkService::HideBanner();
        })),
        e.bannerLoadFailed.Add(on([](AdNetworkManagers* m, AdNetworkError err) {
            m->Append("BannerAdLoadFailedEvent, code: " + std::to_string(err.code) + ", description : " + err.description);
            // Must be cleared before the refetch, because FetchBannerAd returns at once while the
            // banner counts as loaded.
            bannerLoaded = false;
            if (m->autoRefetchWhileFetchFail) m->FetchBannerAd();
        })),
        e.bannerClicked.Add(on([](AdNetworkManagers* m) { m->Append("BannerAdClickedEvent"); })),
        e.bannerScreenPresented.Add(on([](AdNetworkManagers* m) { m->Append("BannerAdScreenPresentedEvent"); })),
        e.bannerScreenDismissed.Add(on([](AdNetworkManagers* m) { m->Append("BannerAdScreenDismissedEvent"); })),
        e.bannerLeftApplication.Add(on([](AdNetworkManagers* m) { m->Append("BannerAdLeftApplicationEvent"); })),
        e.interstitialReady.Add(on([](AdNetworkManagers* m) { m->Append("InterstitialAdReadyEvent"); })),
        e.interstitialShowSucceeded.Add(
            on([](AdNetworkManagers* m) { m->Append("InterstitialAdShowSucceededEvent"); })),
        e.interstitialShowFailed.Add(on([](AdNetworkManagers* m, AdNetworkError err) {
            m->Append("InterstitialAdShowFailEvent, code :  " + std::to_string(err.code) +
                      ", description : " + err.description);
            // A failed show and a close both request the next interstitial whatever
            // autoRefetchWhileFetchFail says; that flag governs failed loads.
            m->FetchIntrstitialAd();
        })),
        e.interstitialClicked.Add(on([](AdNetworkManagers* m) { m->Append("InterstitialAdClickedEvent"); })),
        e.interstitialLoadFailed.Add(on([](AdNetworkManagers* m, AdNetworkError err) {
            m->Append("InterstitialAdLoadFailedEvent, code: " + std::to_string(err.code) +
                      ", description : " + err.description);
            if (m->autoRefetchWhileFetchFail) m->FetchIntrstitialAd();
        })),
        e.interstitialOpened.Add(on([](AdNetworkManagers* m) { m->Append("InterstitialAdOpenedEvent"); })),
        e.interstitialClosed.Add(on([](AdNetworkManagers* m) {
            m->Append("InterstitialAdClosedEvent");
            m->FetchIntrstitialAd();
        })),
        e.interstitialRewarded.Add(on([](AdNetworkManagers* m) { m->Append("InterstitialAdRewardedEvent"); })),
        e.rewardedVideoRewarded.Add(on([](AdNetworkManagers* m, AdNetworkPlacement p) {
            m->Append("RewardedVideoAdRewardedEvent, amount = " + std::to_string(p.rewardAmount) +
                      " name = " + p.rewardName);
            // The reward is paid on this event and not on close or end, which only log.
            m->CompleteRewardVideo();
        })),
        e.rewardedVideoShowFailed.Add(on([](AdNetworkManagers* m, AdNetworkError err) {
            m->Append("RewardedVideoAdShowFailedEvent, code :  " + std::to_string(err.code) +
                      ", description : " + err.description);
        })),
        e.rewardedVideoClicked.Add(on([](AdNetworkManagers* m, AdNetworkPlacement p) {
            m->Append("RewardedVideoAdClickedEvent, name = " + p.rewardName);
        })),
        e.rewardedVideoOpened.Add(on([](AdNetworkManagers* m) { m->Append("RewardedVideoAdOpenedEvent"); })),
        e.rewardedVideoClosed.Add(on([](AdNetworkManagers* m) { m->Append("RewardedVideoAdClosedEvent"); })),
        e.rewardedVideoAvailabilityChanged.Add(on([](AdNetworkManagers* m, bool v) {
            m->Append("RewardedVideoAvailabilityChangedEvent, value = " + FlagText(v));
        })),
        e.rewardedVideoStarted.Add(on([](AdNetworkManagers* m) { m->Append("RewardedVideoAdStartedEvent"); })),
        e.rewardedVideoEnded.Add(on([](AdNetworkManagers* m) { m->Append("RewardedVideoAdEndedEvent"); })),
    };
}

void AdNetworkManagers::OnDestroy() {
    if (destroyed_ || !inited) return;
    // The events keep their listeners only while this wrapper lives.
    auto& e = AdNetworkService::events();
    // The list doesn't record which event gave an id, so each id is offered to all of them. An
    // event added in AddListenerEvents needs its Remove here too.
    for (int id : subscriptions_) {
        e.bannerLoaded.Remove(id), e.bannerLoadFailed.Remove(id), e.bannerClicked.Remove(id);
        e.bannerScreenPresented.Remove(id), e.bannerScreenDismissed.Remove(id), e.bannerLeftApplication.Remove(id);
        e.interstitialReady.Remove(id), e.interstitialShowSucceeded.Remove(id), e.interstitialShowFailed.Remove(id);
        e.interstitialClicked.Remove(id), e.interstitialLoadFailed.Remove(id), e.interstitialOpened.Remove(id);
        e.interstitialClosed.Remove(id), e.interstitialRewarded.Remove(id), e.rewardedVideoRewarded.Remove(id);
        e.rewardedVideoShowFailed.Remove(id), e.rewardedVideoClicked.Remove(id), e.rewardedVideoOpened.Remove(id);
        e.rewardedVideoClosed.Remove(id), e.rewardedVideoAvailabilityChanged.Remove(id);
        e.rewardedVideoStarted.Remove(id), e.rewardedVideoEnded.Remove(id);
    }
    subscriptions_.clear();
}

void AdNetworkManagers::FetchAds() {
    FetchIntrstitialAd();
    FetchBannerAd();
}

void AdNetworkManagers::FetchIntrstitialAd() {
    Append("Fetch IntrstitialAd");
    AdNetworkService::LoadInterstitial();
}

// Shows an interstitial only if one is ready. Otherwise this call shows nothing and requests one
// for a later call.
void AdNetworkManagers::ShowInterstitialAds() {
    Append("ShowInterstitialAds");
    if (AdNetworkService::IsInterstitialReady()) AdNetworkService::ShowInterstitial();
    else FetchIntrstitialAd();
}

void AdNetworkManagers::ShowInterstitialHouseAd() { Append("ShowInterstitialHouseAd"); }

bool AdNetworkManagers::IsInterstitialAdReady() {
    // Called for its effect: asking for readiness also brings the wrapper into being, and with it
    // the first ad requests.
    Instance();
    return AdNetworkService::IsInterstitialReady();
}

// Null options mean those of the last load. A loaded banner with equal position and size is just
// displayed; any difference, or no loaded banner, destroys the old one and loads anew.
void AdNetworkManagers::ShowBannerAd(const BannerShowOptions* options) {
    isBannerWantShowNow = true;
    // Taken as a copy, because options may point at preBannerShowOptions itself, as it does from
    // FetchBannerAd.
    BannerShowOptions wanted = options ? *options : preBannerShowOptions;
    Append("Show Banner Ad:" + GetOptionsInfo(wanted));
    if (bannerLoaded && CompareShowOptions(preBannerShowOptions, wanted)) {
        AdNetworkService::DisplayBanner();
    } else {
        Append("DestroyBannerAd To Reload:Banner Loaded " + FlagText(bannerLoaded) + " --> PreOption :" +
               GetOptionsInfo(preBannerShowOptions) + " --> now Option " + GetOptionsInfo(wanted));
        AdNetworkService::DestroyBanner();
        bannerLoaded = false;
        // Recorded before the load is requested, so the loaded event and later comparisons see the
        // options of this request.
        CopyShowOptions(preBannerShowOptions, wanted);
        AdNetworkService::LoadBanner(wanted.GetBannerSize(), wanted.GetBannerPosition());
    }
    // Under a lock the request still stands and loading goes on; only the display is held back
    // until UnLockBanner.
    if (CheckIsLockBanner()) AdNetworkService::HideBanner();
}

// With hide set this preloads: the banner is requested, then marked as not wanted and hidden.
void AdNetworkManagers::LoadBanner(const BannerShowOptions* options, bool hide) {
    ShowBannerAd(options);
    if (hide) HideBannerAd();
}

void AdNetworkManagers::HideBannerAd() {
    // With the wish cleared, releasing a lock later doesn't bring the banner back.
    isBannerWantShowNow = false;
    Append("HideBannerAd:");
    AdNetworkService::HideBanner();
}

void AdNetworkManagers::DestroyBannerAd() {
    Append("DestroyBannerAd:");
    isBannerWantShowNow = false;
    bannerLoaded = false;
    AdNetworkService::DestroyBanner();
}

// Loads the banner without changing whether it is wanted; a loaded one is left alone.
void AdNetworkManagers::FetchBannerAd() {
    Append("Fetch FetchBannerAd");
    if (IsBannerAdReady()) return;
    // ShowBannerAd sets the wish to true, so the earlier value is saved first and a false one
    // restored through HideBannerAd.
    bool wanted = isBannerWantShowNow;
    ShowBannerAd(&preBannerShowOptions);
    if (!wanted) HideBannerAd();
}

// Holds the banner back for as long as item stays in the list. Locks are not counted: an item
// locked twice is stored once, and one UnLockBanner frees it.
void AdNetworkManagers::LockBanner(GameObject* item) {
    AdNetworkManagers* m = Instance();
    if (!m || !item) return;
    for (auto& held : m->lockBannerItems)
        if (held.get() == item) return;
    // Hides through the service and not through HideBannerAd, which would clear the wish that
    // UnLockBanner relies on.
    AdNetworkService::HideBanner();
    m->lockBannerItems.emplace_back(item);
}

void AdNetworkManagers::UnLockBanner(GameObject* item) {
    // Uses the recorded wrapper only, since without one there is no lock to release and no reason
    // to create it.
    AdNetworkManagers* m = _instance.get();
    if (!m || !item) return;
    auto it = std::find_if(m->lockBannerItems.begin(), m->lockBannerItems.end(),
                           [item](const Ref<GameObject>& held) { return held.get() == item; });
    if (it == m->lockBannerItems.end()) return;
    m->lockBannerItems.erase(it);
    // The banner returns when the last lock goes. With items A and B held, freeing A changes
    // nothing and freeing B shows it with the last options.
    if (isBannerWantShowNow && !m->CheckIsLockBanner()) m->ShowBannerAd();
}

bool AdNetworkManagers::IsBannerAdReady(const BannerShowOptions& targetShowOptions) {
    Instance();
    return CompareShowOptions(preBannerShowOptions, targetShowOptions) && bannerLoaded;
}

// Showing and waiting differ only in bannerLoaded, so they are never both true; under a lock or
// without a wish both are false.
bool AdNetworkManagers::IsInShowingBanner() { return isBannerWantShowNow && bannerLoaded && !HasLockByItems(); }
bool AdNetworkManagers::IsWaitingLoadingBanner() { return isBannerWantShowNow && !bannerLoaded && !HasLockByItems(); }

bool AdNetworkManagers::HasLockByItems() {
    AdNetworkManagers* m = _instance.get();
    return m && m->CheckIsLockBanner();
}

// True when item alone keeps a wanted banner hidden, so that freeing it would show the banner.
// With two locks held it is false for either.
bool AdNetworkManagers::IsWaitingBySpecialItem(GameObject* item) {
    AdNetworkManagers* m = _instance.get();
    return isBannerWantShowNow && m && m->CheckIsOnlyLockBySpecialItem(item);
}

bool AdNetworkManagers::CheckIsLockBanner() {
    // Items destroyed without unlocking are dropped first; otherwise they would hold the banner
    // back for good.
    ClearNullLockBannerItems();
    return !lockBannerItems.empty();
}

void AdNetworkManagers::ClearNullLockBannerItems() {
    std::erase_if(lockBannerItems, [](const Ref<GameObject>& held) { return !held; });
}

bool AdNetworkManagers::CheckIsOnlyLockBySpecialItem(GameObject* item) {
    ClearNullLockBannerItems();
    return item && lockBannerItems.size() == 1 && lockBannerItems[0].get() == item;
}

// Stores the callback in place of any earlier one, then shows a video if one is available. The
// callback runs later, from the rewarded event.
void AdNetworkManagers::ShowRewardAd(std::function<void()> rewardCallback) {
    rewardVideoCompleteCallBack = std::move(rewardCallback);
    bool available = AdNetworkService::IsRewardedVideoAvailable();
    Append("ShowRewardVideo : " + FlagText(available));
    if (available) AdNetworkService::ShowRewardedVideo();
}

bool AdNetworkManagers::IsRewardAdReady() {
    Instance();
    return AdNetworkService::IsRewardedVideoAvailable();
}

void AdNetworkManagers::CompleteRewardVideo() {
    Append("ShowRewardVideo : Complete  ");
    if (!rewardVideoCompleteCallBack) return;
    // Moved out and cleared before the call, so one arming pays once and the callback itself may
    // arm the next video.
    auto callback = std::move(rewardVideoCompleteCallBack);
    rewardVideoCompleteCallBack = nullptr;
    callback();
}

// Position and size decide whether a loaded banner can be reused; CopyShowOptions carries over the
// same two fields.
bool AdNetworkManagers::CompareShowOptions(const BannerShowOptions& a, const BannerShowOptions& b) {
    return a.Position == b.Position && a.Size == b.Size;
}

void AdNetworkManagers::CopyShowOptions(BannerShowOptions& oldOption, const BannerShowOptions& value) {
    oldOption.Position = value.Position;
    oldOption.Size = value.Size;
}

std::string AdNetworkManagers::GetOptionsInfo(const BannerShowOptions& options) {
    return BannerPositionName(options.Position) + "," + BannerSizeName(options.Size);
}

void AdNetworkManagers::validateIntegration() {
    Append("validateIntegration");
    AdNetworkService::ValidateIntegration();
}

// Writes one timed line to the log and to the extra listeners; with showDebugLog off, neither gets
// it.
void AdNetworkManagers::Append(const std::string& str) {
    if (!showDebugLog) return;
    std::string line = GetTargetName() + "." + str + " --> Time:" + std::to_string(Time::realtimeSinceStartup());
    Log::Info(line);
    // Iterates over a copy, so a listener may add or remove entries in additionLogInfo while it is
    // being called.
    auto listeners = additionLogInfo;
    for (auto& fn : listeners)
        if (fn) fn(line);
}

void AdNetworkManagers::OnApplicationPause(bool paused) {
    Append(std::string("OnApplicationPause: ") + FlagText(paused));
    AdNetworkService::OnApplicationPause(paused);
}
