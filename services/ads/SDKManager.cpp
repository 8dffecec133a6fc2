/*
 * Runs the one advertising hub, where the game asks for interstitials, rewarded videos, banners
 * and store pages. Showing a banner or an interstitial first passes its saved switch, then goes to
 * the ad networks or, through SDKHouseAds, to the publisher's own advertisements. Instance finds
 * or makes the hub, Awake loads the switches, and Update settles each frame whether the house
 * banner should stand in for the network one. A rewarded video's receiver waits in
 * rewardResultMessTarget until completion. Links prefer the promotion side's addresses and fall
 * back on AppInfos and PublisherInfos.
 */
#include "services/ads/SDKManager.h"

#include <ctime>
#include <cstdio>

#include "core/main/AppVersionAction.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/prefs/Prefs.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"
#include "services/ads/AdNetworkManagers.h"
#include "services/ads/AppInfos.h"
#include "services/ads/PublisherInfos.h"
#include "services/ads/SDKBannerAdComponent.h"
#include "services/ads/SDKComponent.h"
#include "services/ads/SDKHouseAds.h"
#include "promotion/manager/PromotSystemManagers.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsServiceSington.h"

using namespace engine;
using Kind = SDKManager::InterstitialAdsType;

ENGINE_COMPONENT(SDKManager)

namespace {
// The constant exists only so that the hook is added while statics are initialised.
const int g_SDKManagerResetHook = GameLoop::AddResetHook([] { SDKManager::ResetStatics(); });

std::string Clock() { return std::to_string(Time::time()); }
SDKHouseAds& House() { return SDKHouseAds::Get(); }
}  // namespace

std::string InterstitialAdsTypeName(Kind type) {
    switch (type) {
        case Kind::InterstitialHouseAd: return "InterstitialHouseAd";
        case Kind::InterstitialAd: return "InterstitialAd";
        case Kind::FullScreenInterstitialHouseAd: return "FullScreenInterstitialHouseAd";
    }
    // A number outside the enum is logged as itself, so 7 gives "7".
    return std::to_string(static_cast<int>(type));
}

void SDKManager::ResetStatics() {
    instance = nullptr;
    // Lets Instance create a hub again after the reset.
    firstInit = true;
    houseSwapDraw = nullptr;
}

// Looks for a live hub in the scene first and creates one at most once between resets. Can return
// null, so callers must check.
SDKManager* SDKManager::Instance() {
    if (!instance) {
        if (auto* found = FindObjectOfType<SDKManager>()) {
            instance = found;
            // Finding a hub uses up the single creation as well: if that hub is destroyed later,
            // for instance at shutdown, no new one is made, though another one in a scene would
            // still be found.
            firstInit = false;
        }
    }
    if (!instance && firstInit) {
        firstInit = false;
        GameObject* go = InstantiateResource("SDKManager");
        SDKManager* made = go ? go->GetComponent<SDKManager>() : nullptr;
        if (!made) {
            // The resource may load without carrying the component; that object is discarded and a
            // bare one takes its place, which has only the component's default settings.
            if (go) Destroy(go);
            go = GameObject::Create("SDKManager");
            made = go->AddComponent<SDKManager>();
        }
        instance = made;
        made->gameObject()->name = "SDKManager";
    }
    return instance.get();
}

void SDKManager::Awake() {
    // The first hub wins. A second one, such as that of a reloaded scene, removes its whole
    // object.
    if (instance && instance.get() != this) {
        // Makes Update return early should it still run on this object after Destroy was
        // requested.
        duplicate_ = true;
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    // References assigned beforehand are kept; a search of the own object fills only the gaps, and
    // may leave them null.
    if (!appInfos) appInfos = GetComponent<AppInfos>();
    if (!publisherInfos) publisherInfos = GetComponent<PublisherInfos>();
    InitAd();
    CheckRequireItems();
}

// The value already in the field serves as the default, so it decides until a switch has been
// saved once.
void SDKManager::InitAd() {
    isBannerAdOpen = Prefs::GetInt(kBannerOpenKey, isBannerAdOpen ? 1 : 0) != 0;
    isInterstitialAdOpen = Prefs::GetInt(kInterstitialOpenKey, isInterstitialAdOpen ? 1 : 0) != 0;
}

// The accessors' results are ignored; they are called here so that analytics, networks and
// promotion are reached as soon as the hub awakes.
void SDKManager::CheckRequireItems() {
    AnalyticsServiceSington::Sington();
    AdNetworkManagers::Instance();
    PromotSystem::PromotSystemManagers::Instance();
    GameObject* versions = GameObject::Create("AppVersionAction");
    versions->AddComponent<AppVersionAction>();
}

void SDKManager::Update() {
    if (duplicate_) return;
    // The object is null when no screen forces the house banner or when that screen's object is
    // gone.
    CheckPromotBannerState(specialPromotBannerOptionBanenr.get());
}

// ---- readiness ----
bool SDKManager::IsInterstitialAdReady() { return AdNetworkManagers::IsInterstitialAdReady(); }
bool SDKManager::IsInterstitialHouseAdReady() { return House().IsPromotInterstitialReady(); }
bool SDKManager::IsFullScreenInterstitialHouseAdReady() { return House().IsPromotFullScreenInterstitialReady(); }
bool SDKManager::IsBannerAdReady() { return AdNetworkManagers::IsBannerAdReady(); }
bool SDKManager::IsBannerAdReady(const BannerShowOptions& options) { return AdNetworkManagers::IsBannerAdReady(options); }
bool SDKManager::IsRewardAdReady() { return AdNetworkManagers::IsRewardAdReady(); }

// ---- interstitials ----
void SDKManager::ShowInterstitialAdByCheckAllAdTypes(bool ignoreMoreGameList, const std::string& menuAnalyticsName,
                                                     bool allowUseRewardAdForInterstitial) {
    SDKManager* hub = Instance();
    if (!hub) return;
    // Both the menu's name and the text go along, so the popups are counted per menu.
    auto count = [&](const std::string& text) { AnalyticsEvent::LogEventCount(menuAnalyticsName, text); };
    Kind kind;
    // Tried in this order: network interstitial, more-games page, house interstitial, and last a
    // rewarded video if the caller allows it.
    if (hub->IsInterstitialAdReady()) {
        count("interstitial popup times {0}");
        kind = Kind::InterstitialAd;
    } else if (!ignoreMoreGameList && House().MoreGamesListReady()) {
        count("house-ad page popup times {0}");
        // The page is not one of the interstitial kinds, so it is shown here and the common call
        // at the end is skipped.
        House().MoreGamesListShowRightNow(nullptr, nullptr);
        return;
    } else if (hub->IsInterstitialHouseAdReady() || hub->IsFullScreenInterstitialHouseAdReady()) {
        // The small house interstitial has precedence when both are ready.
        kind = hub->IsInterstitialHouseAdReady() ? Kind::InterstitialHouseAd : Kind::FullScreenInterstitialHouseAd;
        count("house interstitial popup times {0}");
    } else {
        // The switch is tested here because this branch never reaches ShowInterstitialAds, where
        // the other kinds meet it.
        if (hub->isInterstitialAdOpen && allowUseRewardAdForInterstitial && hub->IsRewardAdReady()) {
            count("reward interstitial popup times {0}");
            // No receiver is given, so this video pays no reward.
            hub->WatchRewardAd(nullptr);
        }
        return;
    }
    // Detection is off because a ready kind was just chosen; leaving it on could swap one house
    // kind for the other after it was counted.
    hub->ShowInterstitialAds(kind, false);
}

void SDKManager::ShowInterstitialAds(Kind adType) { ShowInterstitialAds(adType, showHouseAdWhileNoInterstitialAds); }

void SDKManager::ShowInterstitialAds(Kind adType, bool autoDetect) {
    Log::Info("ShowInterstitialAds : " + FlagText(isInterstitialAdOpen) + " --> ad type :" +
              InterstitialAdsTypeName(adType) + ", interstital Ad State: " + FlagText(IsInterstitialAdReady()) +
              ", autoDetectAdStateAndChangeType:" + FlagText(autoDetect) + ", --> Time : " + Clock());
    if (!isInterstitialAdOpen) return;
    // May replace the requested kind by one that is ready, so the switch below works on the
    // result.
    if (autoDetect) adType = DetectTargetAdType(adType);
    switch (adType) {
        case Kind::InterstitialAd:
            if (auto* m = AdNetworkManagers::Instance()) m->ShowInterstitialAds();
            break;
        case Kind::InterstitialHouseAd:
            // House kinds also need promotion to be enabled; otherwise nothing is shown.
            if (House().enablePromot()) House().ShowInterstitialAds();
            break;
        case Kind::FullScreenInterstitialHouseAd:
            if (House().enablePromot()) House().ShowFullScreenInterstitialAds();
            break;
    }
}

// Takes the first ready kind in the order of the requested one, then may swap between the two
// house kinds. With InterstitialAd requested, the network not ready and both house kinds ready,
// the order gives InterstitialHouseAd; a draw of 30 turns it into FullScreenInterstitialHouseAd, a
// draw of 70 leaves it.
Kind SDKManager::DetectTargetAdType(Kind sourceAdType) {
    // Readiness is read once, so the search, the swap and the log line agree with each other.
    bool network = IsInterstitialAdReady();
    bool house = IsInterstitialHouseAdReady();
    bool full = IsFullScreenInterstitialHouseAdReady();
    auto ready = [&](Kind k) {
        return k == Kind::InterstitialAd ? network : k == Kind::InterstitialHouseAd ? house : full;
    };
    Kind order[3];
    switch (sourceAdType) {
        case Kind::InterstitialHouseAd:
            order[0] = Kind::InterstitialHouseAd, order[1] = Kind::FullScreenInterstitialHouseAd,
            order[2] = Kind::InterstitialAd;
            break;
        case Kind::FullScreenInterstitialHouseAd:
            order[0] = Kind::FullScreenInterstitialHouseAd, order[1] = Kind::InterstitialHouseAd,
            order[2] = Kind::InterstitialAd;
            break;
        default:
            // The network comes first here, while a requested house kind tries both house kinds
            // before the network.
            order[0] = Kind::InterstitialAd, order[1] = Kind::InterstitialHouseAd,
            order[2] = Kind::FullScreenInterstitialHouseAd;
            break;
    }
    // Stays the requested kind when nothing is ready.
    Kind result = sourceAdType;
    for (Kind k : order)
        if (ready(k)) {
            result = k;
            break;
        }
    if (result != Kind::InterstitialAd) {
        // houseSwapDraw, when set, replaces the random number and makes the swap predictable.
        int draw = houseSwapDraw ? houseSwapDraw() : Random::Range(0, 100);
        Kind other = result == Kind::InterstitialHouseAd ? Kind::FullScreenInterstitialHouseAd : Kind::InterstitialHouseAd;
        // The other kind must be ready too, so a swap never trades a ready advertisement for an
        // unready one.
        if (draw <= 50 && ready(other)) result = other;
    }
    Log::Info("DetectTargetAdType: Ad State " + FlagText(network) + ", " + FlagText(house) + ", " + FlagText(full) +
              ", SourceType" + InterstitialAdsTypeName(sourceAdType) + ", TargetType " + InterstitialAdsTypeName(result) +
              " -- -> Time : " + Clock());
    return result;
}

bool SDKManager::GetPreLoadInterstitialAdsInfo(std::string& sprite, std::string& link) {
    sprite.clear();
    link.clear();
    return false;
}

// ---- rewarded videos ----
void SDKManager::WatchRewardAd(SDKComponent* target) {
    // Set before the request, so the receiver is in place even if completion comes at once. There
    // is one slot: each call replaces the earlier receiver.
    rewardResultMessTarget = target;
    // The video can outlast the hub; the Ref turns a late completion into nothing.
    Ref<SDKManager> self(this);
    if (auto* m = AdNetworkManagers::Instance()) m->ShowRewardAd([self] {
        if (self) self->WatchRewardAdComplete();
    });
}

// Hands the reward to the stored receiver. A null one, whether never given or gone by now, is only
// logged.
void SDKManager::WatchRewardAdComplete() {
    if (rewardResultMessTarget) rewardResultMessTarget->OnRewardAdCompleted();
    else Log::Error("Null Error rewardResultMessTarget" + Clock());
}

// ---- banner ----
void SDKManager::LoadBannerAd(const BannerShowOptions* options, bool hide) {
    Log::Info("LoadBannerAd : " + FlagText(isBannerAdOpen) + " --> Hide : " + FlagText(hide) + " --> Time :" + Clock());
    // The switch stops loading as well as showing. Hiding and destroying do not ask it, so a
    // banner can still be taken down after the switch is off.
    if (!isBannerAdOpen) return;
    if (auto* m = AdNetworkManagers::Instance()) m->LoadBanner(options, hide);
}

void SDKManager::ShowBannerAd(const BannerShowOptions* options) {
    Log::Info("ShowBanner : " + FlagText(isBannerAdOpen) + "--> Time :" + Clock());
    if (!isBannerAdOpen) return;
    if (auto* m = AdNetworkManagers::Instance()) m->ShowBannerAd(options);
}

void SDKManager::HideBannerAd() {
    Log::Info("HideBannerAd : --> Time :" + Clock());
    if (auto* m = AdNetworkManagers::Recorded()) m->HideBannerAd();
}

void SDKManager::DestroyBannerAd() {
    Log::Info("DestroyBannerAd : --> Time :" + Clock());
    if (auto* m = AdNetworkManagers::Instance()) m->DestroyBannerAd();
}

namespace {
// Declared ahead because the two functions below log with it before its definition.
std::string PromotOptionName(const SDKBannerAdComponent* target);
}

void SDKManager::AddSpecialPromotBannerOptionComponent(SDKBannerAdComponent* target) {
    if (!target) return;
    Log::Info("AddSpecialPromotBannerOption " + PromotOptionName(target) + " --> Pre Special" +
              (specialPromotBannerOptionBanenr ? specialPromotBannerOptionBanenr->name : std::string(" null")) +
              " --> Time " + Clock());
    // The last forcing screen to register takes the slot; screens with None leave it untouched.
    if (target->promotBannerOption != SDKBannerAdComponent::PromotBannerOption::None)
        specialPromotBannerOptionBanenr = target->gameObject();
}

void SDKManager::RemoveSpecialPromotBannerOptionComponent(SDKBannerAdComponent* target) {
    if (!target) return;
    Log::Info("RemoveSpecialPromotBannerOption " + PromotOptionName(target) + " --> Pre Special" +
              (specialPromotBannerOptionBanenr ? specialPromotBannerOptionBanenr->name : std::string(" null")) +
              " --> Time " + Clock());
    // Only the object in the slot may clear it. If A registers, then B, and A closes afterwards,
    // the slot still holds B.
    if (specialPromotBannerOptionBanenr && specialPromotBannerOptionBanenr.get() == target->gameObject()) {
        // The lock goes by object, so it is released while the slot still names that object.
        UnLockBanner(specialPromotBannerOptionBanenr.get());
        specialPromotBannerOptionBanenr = nullptr;
    }
}

namespace {
std::string PromotOptionName(const SDKBannerAdComponent* target) {
    return target->promotBannerOption == SDKBannerAdComponent::PromotBannerOption::None ? "None" : "ForcePromotBanner";
}
void HideHouseBanner() {
    if (House().IsInShowingBanner()) House().HideBannerAd();
}
}  // namespace

// Holds back the network banner in the item's name and hides the house banner;
// CheckPromotBannerState then decides whether to show the latter anew.
void SDKManager::LockBanner(GameObject* item) {
    AdNetworkManagers::LockBanner(item);
    House().HideBannerAd();
}

void SDKManager::UnLockBanner(GameObject* item) { AdNetworkManagers::UnLockBanner(item); }

// Keeps the house banner in step with the network one, and is written to be repeated every frame.
// The house banner appears in two cases: as a filler while the network banner is loading, or in
// its place while a special item holds the lock. Every other path hides it.
void SDKManager::CheckPromotBannerState(GameObject* specialitem) {
    // Takes the recorded hub, not Instance, so a check from Update never creates one.
    SDKManager* hub = instance.get();
    bool waiting = false;
    // With the switch off, or while nobody wants a banner, the house banner must not stand alone.
    if (!hub || !hub->isBannerAdOpen || !AdNetworkManagers::IsWantShowShowBanner()) {
        HideHouseBanner();
        return;
    }
    waiting = AdNetworkManagers::IsWaitingLoadingBanner();
    // While loading, the special item and the lock do not matter, and control goes straight to the
    // showing step.
    if (!waiting) {
        if (!specialitem) {
            HideHouseBanner();
            return;
        }
        if (!House().IsPromotBannerReady()) {
            // With no house banner to offer, the lock is given back so that it does not keep the
            // network banner away.
            UnLockBanner(specialitem);
            HideHouseBanner();
            return;
        }
        // Locks once, on the first pass without a lock. On later passes an existing lock must
        // belong to this item; one held by others hides the house banner.
        if (!AdNetworkManagers::HasLockByItems()) {
            LockBanner(specialitem);
        } else if (!AdNetworkManagers::IsWaitingBySpecialItem(specialitem)) {
            HideHouseBanner();
            return;
        }
    }
    // Copies the network banner's last position and size, so the house banner stands where that
    // one would.
    bool same = CheckBannerOptions(AdNetworkManagers::preBannerPosition(), AdNetworkManagers::preBannerSize(),
                                   House().preBannerShowOptions());
    // Asks for showing only when the place or size changed or nothing is visible, which keeps the
    // per-frame check from repeating the request.
    if ((!same || !House().IsInShowingBanner()) && House().IsPromotBannerReady()) House().ShowBannerAd();
}

// Compares and then overwrites, so the answer describes the options before the call. With Top and
// Banner stored and TOP and SmartBanner wanted it returns false; the same call again returns true.
bool SDKManager::CheckBannerOptions(AdNetworkBannerPosition position, PromotBannerType size,
                                    PromotSystem::PromotBannerShowOptions& promotBannerOption) {
    auto wantedPosition = position == AdNetworkBannerPosition::TOP ? PromotSystem::PromotBannerPosition::Top
                                                                   : PromotSystem::PromotBannerPosition::Botton;
    bool same = promotBannerOption.Position == wantedPosition && promotBannerOption.Size == size;
    promotBannerOption.Position = wantedPosition;
    promotBannerOption.Size = size;
    return same;
}

// ---- switches ----
void SDKManager::CloseBannerAllTheTime() {
    // Each switch is written to Prefs and to the field: the field acts at once, and InitAd reads
    // the saved value at the next start. Screens already up are not told; FreashSDKComponents does
    // that.
    Prefs::SetInt(kBannerOpenKey, 0);
    Log::Info("SDKManagerCloseBannerAllTheTime");
    isBannerAdOpen = false;
}
void SDKManager::OpenBannerAllTheTime() {
    Prefs::SetInt(kBannerOpenKey, 1);
    Log::Info("SDKManagerOpenBannerAllTheTime");
    isBannerAdOpen = true;
}
void SDKManager::CloseInterstitialAllTheTime() {
    Prefs::SetInt(kInterstitialOpenKey, 0);
    Log::Info("SDKManagerCloseInterstitialAllTheTime");
    isInterstitialAdOpen = false;
}
void SDKManager::OpenInterstitialAllTheTime() {
    Prefs::SetInt(kInterstitialOpenKey, 1);
    Log::Info("SDKManagerOpenInterstitialAllTheTime");
    isInterstitialAdOpen = true;
}

void SDKManager::FreashSDKComponents() {
    // Held as Refs because one component's FreashData may destroy another; the second loop skips
    // those that are gone.
    std::vector<Ref<SDKComponent>> found;
    for (SDKComponent* c : FindObjectsOfType<SDKComponent>())
        if (c->enabled()) found.emplace_back(c);
    for (auto& c : found)
        if (c) c->FreashData();
}

// ---- links ----
bool SDKManager::CheckMoreGameHadLoadPromot(MoreGameDialogType dialogType) {
    // The splash shows the list page itself, so it asks whether that page is ready; other dialogs
    // only need the loaded game list.
    if (dialogType == MoreGameDialogType::SplashMoreGameList) return House().MoreGamesListReady();
    return House().hasLoadPromotGameList();
}

void SDKManager::OpenMoreGames(bool publisherPageFlag, MoreGameDialogType dialogType, const std::string& keyWrod) {
    if (!keyWrod.empty()) AnalyticsEvent::LogEventCount(keyWrod + " tap times {0}");
    // Falls back on the publisher page when the caller wants it or when no list has been loaded.
    if (publisherPageFlag || !House().hasLoadPromotGameList()) GoToPublisherPage();
    else OpenGameList(dialogType);
}

void SDKManager::OpenGameList(MoreGameDialogType moreGameDialogType) {
    Log::Info("OpenGameList");
    if (!House().enablePromot()) return;
    if (moreGameDialogType == MoreGameDialogType::SplashMoreGameList) {
        Ref<SDKManager> self(this);
        // If the list page cannot be shown, the player is taken to the publisher page instead. The
        // hub is held by Ref because failure may be reported later.
        House().MoreGamesListShowAndCheck(nullptr, [self] {
            if (self) self->GoToPublisherPage();
        }, false);
    } else {
        House().OpenPromotMoreGames(false);
    }
}

void SDKManager::GoToPublisherPage() {
    // The promotion side's page needs both an address and enabled promotion; otherwise the local
    // publisher settings are used.
    if (!House().accountUrl().empty() && House().enablePromot()) {
        House().OpenPromotMoreGames(true);
        return;
    }
    if (publisherInfos) publisherInfos->GoToPublisherPage();
    else Log::Warning("SDKManager: no publisher settings; the publisher page is not opened", this);
}

void SDKManager::OpenTwitter() {
    AnalyticsEvent::LogEventName(std::string("OpenTwitterWebsite"));
    if (publisherInfos) publisherInfos->OpenTwitterWebsite();
}

void SDKManager::OpenFacebook() {
    AnalyticsEvent::LogEventName(std::string("OpenFacebookWebsite"));
    if (publisherInfos) publisherInfos->OpenFacebookWebsite();
}

void SDKManager::ShowGameRatePage() {
    // Needed on both paths below, since the rate-me switch is kept by this component.
    if (!appInfos) {
        Log::Warning("SDKManager: no store settings; the rate page is not opened", this);
        return;
    }
    if (House().gameUrl().empty()) {
        appInfos->ShowGameRatePage();
    } else {
        // Set by hand here because only AppInfos::ShowGameRatePage does it on its own.
        appInfos->SetRatemeDisabled(true);
        House().OpenGameMarketPage();
    }
}

// The promotion side's address wins over the local one; the result is empty when neither exists.
std::string SDKManager::GetGameMarketUrl() {
    std::string url = House().gameUrl();
    if (!url.empty()) return url;
    return appInfos ? appInfos->GetGameMarketUrl() : "";
}

// Without store settings there is no page to rate on, so the prompt stays away.
bool SDKManager::IsRatemeDisabled() { return !appInfos || appInfos->IsRatemeDisabled(); }

void SDKManager::ResetRateme() {
    if (appInfos) appInfos->ResetRateme();
}

// ---- time ----
std::int64_t SDKManager::TotalSecondFormTimeStart() { return TotalSecondFormTimeStart(std::chrono::system_clock::now()); }
// Counts from the clock's default time point, which is its epoch.
std::int64_t SDKManager::TotalSecondFormTimeStart(std::chrono::system_clock::time_point nowTime) {
    return TotalSecondFormTimeStart(nowTime, std::chrono::system_clock::time_point{});
}
std::int64_t SDKManager::TotalSecondFormTimeStart(std::chrono::system_clock::time_point nowTime,
                                                  std::chrono::system_clock::time_point startTime) {
    // Drops the fraction toward zero, so 90.9 seconds give 90. A start later than nowTime gives a
    // negative count.
    return std::chrono::duration_cast<std::chrono::seconds>(nowTime - startTime).count();
}

// Writes the instant in UTC, not local time, with milliseconds. One millisecond after the Unix
// epoch reads 1970/01/01 00:00:00.001.
std::string SDKManager::DateTimeToFullString(std::chrono::system_clock::time_point dateTime) {
    std::time_t t = std::chrono::system_clock::to_time_t(dateTime);
    std::tm tm{};
    gmtime_r(&t, &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(dateTime.time_since_epoch()).count() % 1000;
    // The remainder keeps the sign of the count, so -250 becomes 750 and the field stays within
    // three digits.
    if (ms < 0) ms += 1000;
    char buf[64];
    // tm counts years from 1900 and months from 0, hence the two additions.
    std::snprintf(buf, sizeof buf, "%d/%02d/%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}
