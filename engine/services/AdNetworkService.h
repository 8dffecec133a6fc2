#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// A failure the ad network reports: its code and its text.
struct AdNetworkError {
    int code = 0;
    std::string description;
};

// The placement a rewarded video pays out under.
struct AdNetworkPlacement {
    std::string placementName = "DefaultRewardedVideo";
    std::string rewardName = "Reward";
    int rewardAmount = 1;
};

enum class AdBannerSize { Banner, Smart };  // standard 320x50, or screen-wide
enum class AdBannerPosition { Top, Bottom };
enum class AdKind { Banner, Interstitial, RewardedVideo };

// Listeners of one service event.
template <class... Args>
class AdSignal {
public:
    int Add(std::function<void(Args...)> fn) {
        if (!fn) return 0;
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void Remove(int id) { std::erase_if(listeners_, [id](const auto& l) { return l.first == id; }); }
    void Clear() { listeners_.clear(); }
    void Raise(Args... args) const {
        auto copy = listeners_;  // a listener may subscribe or leave while this runs
        for (auto& [id, fn] : copy) fn(args...);
    }
    int count() const { return static_cast<int>(listeners_.size()); }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> listeners_;
    int nextId_ = 0;
};

// The local stand-in for the outside ad network: banner, interstitial and rewarded-video units
// with load, show, fail and reward events. Its ads are canvas panels: a banner strip, a
// full-screen interstitial with a close button ("AdNetworkInterstitial/Close"), and a rewarded
// video that counts down its length, pays its reward at the end and is then closed
// ("AdNetworkRewardedVideo/Close"; closing earlier pays nothing). Events are queued and delivered
// on the main thread by a live AdNetworkEvents component, as the real service's receiver does.
// Main thread only.
class AdNetworkService {
public:
    AdNetworkService() = delete;

    struct Config {
        bool bannerFill = true;
        bool interstitialFill = true;
        bool rewardedFill = true;
        double loadLatency = 0.5;   // seconds of unscaled time until a load ends
        double rewardedLength = 5;  // seconds a rewarded video runs
        int failureCode = 509;      // what a load without fill reports
        std::string failureDescription = "No ads to show";
        bool manual = false;        // loads end only through CompleteLoads (tests)
        AdNetworkPlacement placement;
    };

    // Replaces the configuration until the next Reset. Without it the settings' "adNetwork"
    // object gives it: {"bannerFill", "interstitialFill", "rewardedFill": bool, "loadLatency",
    // "rewardedLength": seconds, "failureCode": int, "failureDescription": text, "manual": bool,
    // "rewardName": text, "rewardAmount": int}; a broken value logs and keeps its default.
    static void ConfigureForTesting(const Config& config);
    static Config& Configuration();
    // Fill on or off for one kind from now on; a load under way ends by the setting at its end.
    static void SetFill(AdKind kind, bool fill);

    // ---- what the game calls ----
    static void ShouldTrackNetworkState(bool track);
    static void SetClientSideCallbacks(bool on);
    static void Init(const std::string& appKey, const std::vector<std::string>& adUnits);
    static bool IsInitialized();
    static void SetAdaptersDebug(bool on);
    static bool AdaptersDebug();
    static void SetUserId(const std::string& userId);
    static std::string AdvertiserId();
    static void ValidateIntegration();
    static void OnApplicationPause(bool paused);

    static void LoadInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial();

    static void LoadBanner(AdBannerSize size, AdBannerPosition position);
    static void DisplayBanner();
    static void HideBanner();
    static void DestroyBanner();

    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo();

    // ---- events (delivered by AdNetworkEvents) ----
    struct Events {
        AdSignal<> bannerLoaded, bannerClicked, bannerScreenPresented, bannerScreenDismissed, bannerLeftApplication;
        AdSignal<AdNetworkError> bannerLoadFailed;
        AdSignal<> interstitialReady, interstitialShowSucceeded, interstitialClicked, interstitialOpened,
            interstitialClosed, interstitialRewarded;
        AdSignal<AdNetworkError> interstitialShowFailed, interstitialLoadFailed;
        AdSignal<AdNetworkPlacement> rewardedVideoRewarded, rewardedVideoClicked;
        AdSignal<AdNetworkError> rewardedVideoShowFailed;
        AdSignal<> rewardedVideoOpened, rewardedVideoClosed, rewardedVideoStarted, rewardedVideoEnded;
        AdSignal<bool> rewardedVideoAvailabilityChanged;
    };
    static Events& events();
    // Delivers the queued events; AdNetworkEvents calls it every frame.
    static void DeliverPending();
    static int PendingEventCount();

    // ---- what a player (or a test) does to the ads on screen ----
    static bool IsBannerOnScreen();
    static bool IsBannerLoaded();
    static bool IsInterstitialShowing();
    static bool IsRewardedVideoShowing();
    // Seconds left of the rewarded video on screen, 0 when none or finished.
    static double RewardedSecondsLeft();
    static void CloseInterstitial();
    static void ClickInterstitial();
    static void CloseRewardedVideo();
    // Runs the rewarded video on screen to its end (pays the reward); it stays until closed.
    static void FinishRewardedVideo();
    // Manual mode: ends every load under way, with fill as configured (or failed with the code).
    static void CompleteLoads();
    static void FailLoads(int code, const std::string& description);
    static int LoadsUnderWay();
    // Counters for tests and the diagnostics screen.
    static int ShowCount(AdKind kind);
    static int LoadCount(AdKind kind);

    // Forgets everything (panels, loads, queued events, listeners, configuration).
    static void Reset();
};

// Placed in the scene (the ad-network manager makes one under itself), it hands the service's
// events to their listeners on the main thread, every frame.
class AdNetworkEvents : public Behaviour {
public:
    void Update() override;
    static void Reflect(TypeInfo<AdNetworkEvents>&) {}
};

}  // namespace engine
