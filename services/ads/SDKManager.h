/*
 * Gives reward buttons and scene controls a single way in to ads, banners and outside pages. Code
 * takes the object from Instance() and calls it, or uses the static methods without one, while
 * scene controls go through the names listed in Reflect. For a rewarded video the caller hands
 * itself to WatchRewardAd and pays out later in its own OnRewardAdCompleted, so asking and paying
 * are separate steps.
 */
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "services/ads/AppInfos.h"
#include "services/ads/BannerShowOptions.h"
#include "services/ads/PublisherInfos.h"

// Names alone are enough here, since the class only holds a Ref or passes pointers to these types.
class SDKComponent;
class SDKBannerAdComponent;

// Each value has a fixed number and a registered text name, so a new value needs its own pair in
// the list below.
enum class MoreGameDialogType { TapSperatorMoreGame = 0, SplashMoreGameList = 1 };
ENGINE_ENUM_NAMES(MoreGameDialogType, {"TapSperatorMoreGame", MoreGameDialogType::TapSperatorMoreGame},
                  {"SplashMoreGameList", MoreGameDialogType::SplashMoreGameList})

// The one place through which game code reaches advertising and the publisher's links: decides
// which interstitial to show, plays rewarded videos for a component that then gets the reward,
// shows, hides and locks the banner, and opens the store, publisher and social pages.
// One object across scene loads.
class SDKManager : public engine::Behaviour {
public:
    // The numbers are a contract with scene controls: ShowInterstitialAdsByNumber casts a plain
    // int to this type, so a control that holds 1 asks for InterstitialAd. Renumbering would make
    // existing controls ask for another kind.
    enum class InterstitialAdsType { InterstitialHouseAd = 0, InterstitialAd = 1, FullScreenInterstitialHouseAd = 2 };

    bool showHouseAdWhileNoInterstitialAds = false;
    bool isBannerAdOpen = true;
    bool isInterstitialAdOpen = true;
    engine::Ref<PublisherInfos> publisherInfos;
    engine::Ref<AppInfos> appInfos;
    static inline engine::Ref<SDKManager> instance;
    // Typed as the base class, so any component derived from SDKComponent can be the target, such
    // as both classes in WatchAdButtonWithTwoStates.h. There is room for one target at a time.
    engine::Ref<SDKComponent> rewardResultMessTarget;
    engine::Ref<engine::GameObject> specialPromotBannerOptionBanenr;
    static inline bool firstInit = true;
    // D2 and D3 pad with zeros to two and three digits: 7 under D2 gives 07, and 45 under D3 gives
    // 045.
    static constexpr const char* dateTimeFullStringFormat = "{0}/{1:D2}/{2:D2} {3:D2}:{4:D2}:{5:D2}.{6:D3}";
    static constexpr const char* kBannerOpenKey = "IsVelmorSDKBannerOpen";
    static constexpr const char* kInterstitialOpenKey = "IsVelmorSDKInterstitialOpen";

    static SDKManager* Instance();

    bool IsInterstitialAdReady();
    bool IsInterstitialHouseAdReady();
    bool IsFullScreenInterstitialHouseAdReady();
    bool IsBannerAdReady();
    bool IsBannerAdReady(const BannerShowOptions& options);
    bool IsRewardAdReady();

    static void ShowInterstitialAdByCheckAllAdTypes(bool ignoreMoreGameList, const std::string& menuAnalyticsName,
                                                    bool allowUseRewardAdForInterstitial);
    void ShowInterstitialAds(InterstitialAdsType adType);
    // Shares its name with the overload above, so a bare &SDKManager::ShowInterstitialAds would be
    // ambiguous. Reflect binds ShowInterstitialAdsByNumber instead, which has one signature and
    // takes an int.
    void ShowInterstitialAds(InterstitialAdsType adType, bool autoDetectAdStateAndChangeType);
    InterstitialAdsType DetectTargetAdType(InterstitialAdsType sourceAdType);
    bool GetPreLoadInterstitialAdsInfo(std::string& sprite, std::string& link);

    void WatchRewardAd(SDKComponent* target);
    void WatchRewardAdComplete();

    void LoadBannerAd(const BannerShowOptions* options, bool hide);
    void ShowBannerAd(const BannerShowOptions* options);
    void HideBannerAd();
    void DestroyBannerAd();
    void AddSpecialPromotBannerOptionComponent(SDKBannerAdComponent* target);
    void RemoveSpecialPromotBannerOptionComponent(SDKBannerAdComponent* target);
    static void LockBanner(engine::GameObject* item);
    static void UnLockBanner(engine::GameObject* item);
    static void CheckPromotBannerState(engine::GameObject* specialitem);
    static bool CheckBannerOptions(AdNetworkBannerPosition position, PromotBannerType size,
                                   PromotSystem::PromotBannerShowOptions& promotBannerOption);

    void CloseBannerAllTheTime();
    void OpenBannerAllTheTime();
    void CloseInterstitialAllTheTime();
    void OpenInterstitialAllTheTime();
    void FreashSDKComponents();

    static bool CheckMoreGameHadLoadPromot(MoreGameDialogType dialogType);
    void OpenMoreGames(bool publisherPageFlag, MoreGameDialogType dialogType, const std::string& keyWrod);
    void OpenGameList(MoreGameDialogType moreGameDialogType);
    void GoToPublisherPage();
    void OpenTwitter();
    void OpenFacebook();
    void ShowGameRatePage();
    std::string GetGameMarketUrl();
    bool IsRatemeDisabled();
    void ResetRateme();

    static std::int64_t TotalSecondFormTimeStart();
    static std::int64_t TotalSecondFormTimeStart(std::chrono::system_clock::time_point nowTime);
    static std::int64_t TotalSecondFormTimeStart(std::chrono::system_clock::time_point nowTime,
                                                 std::chrono::system_clock::time_point startTime);
    static std::string DateTimeToFullString(std::chrono::system_clock::time_point dateTime);

    // The draw of the house-kind swap, 0..99 (tests fix it).
    static inline std::function<int()> houseSwapDraw;

    void Awake() override;
    void Update() override;

    // The statics that can change are instance, firstInit and houseSwapDraw. Values left in them
    // carry over to the next manager object, whereas ordinary members start again from their
    // defaults.
    static void ResetStatics();

    // Bound controls look up the quoted names, so a C++ member may be renamed as long as its text
    // here stays the same, odd spellings included.
    static void Reflect(engine::TypeInfo<SDKManager>& t) {
        t.field("showHouseAdWhileNoInterstitialAds", &SDKManager::showHouseAdWhileNoInterstitialAds)
            .field("isBannerAdOpen", &SDKManager::isBannerAdOpen)
            .field("isInterstitialAdOpen", &SDKManager::isInterstitialAdOpen)
            .field("publisherInfos", &SDKManager::publisherInfos)
            .field("appInfos", &SDKManager::appInfos)
            .method("ShowInterstitialAds", &SDKManager::ShowInterstitialAdsByNumber)
            .method("ShowGameRatePage", &SDKManager::ShowGameRatePage)
            .method("GoToPublisherPage", &SDKManager::GoToPublisherPage)
            .method("OpenTwitter", &SDKManager::OpenTwitter)
            .method("OpenFacebook", &SDKManager::OpenFacebook)
            .method("HideBannerAd", &SDKManager::HideBannerAd)
            .method("DestroyBannerAd", &SDKManager::DestroyBannerAd)
            .method("CloseBannerAllTheTime", &SDKManager::CloseBannerAllTheTime)
            .method("OpenBannerAllTheTime", &SDKManager::OpenBannerAllTheTime)
            .method("CloseInterstitialAllTheTime", &SDKManager::CloseInterstitialAllTheTime)
            .method("OpenInterstitialAllTheTime", &SDKManager::OpenInterstitialAllTheTime)
            .method("FreashSDKComponents", &SDKManager::FreashSDKComponents);
    }

private:
    // Controls name the kind by its number.
    void ShowInterstitialAdsByNumber(int adType) { ShowInterstitialAds(static_cast<InterstitialAdsType>(adType)); }
    void InitAd();
    void CheckRequireItems();
    // Kept per object, unlike instance, so one manager can carry the mark while another does not.
    bool duplicate_ = false;
};

std::string InterstitialAdsTypeName(SDKManager::InterstitialAdsType type);
