/*
 * Declares the one manager that turns server answers into lists of house ads and hands out games
 * from them. Banner, interstitial, full-screen interstitial and video each have a list of wanted
 * resource types and a list of games whose resources are ready, which their readiness and choice
 * methods serve. Pictures and videos pass through loader lists bounded by plain limit fields. Init
 * raises a generation number that load routines also receive, so work begun before it can be told
 * apart. The recorded instance, the banner wish and the loader lock are static and outlive a
 * destroyed manager.
 */
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/time/Routine.h"
#include "promotion/cache/PromotResourceInfoLoader.h"
#include "promotion/manager/PromotViews.h"
#include "promotion/protocol/GetGameInfoRequest.h"
#include "promotion/protocol/PromotPlatformType.h"
#include "promotion/protocol/PromotRequestBodies.h"
#include "promotion/protocol/PromotResourceType.h"
#include "promotion/protocol/PromotResponseBodyMessage.h"

namespace PromotSystem {

// The ready list of one set of resource types that freely configured items ask for.
class PromotResourceReadyInfo {
public:
    // Sorted order gives each set a single spelling: types 3 and 1 are kept as 1, 3 whichever
    // order they were asked in, so equal sets can be matched element by element. Adding a type at
    // the end without sorting would break that.
    std::vector<PromotResourceType> resourceTypes;  // ascending
    PromotGameList resourceReadyGames;
};
using PromotResourceReadyInfoPtr = std::shared_ptr<PromotResourceReadyInfo>;

// The cross-promotion manager: asks the promotion server for the flag and the
// publisher's games, keeps the game lists free of installed games, pages through
// further games, answers the views' requests for games, runs the download queue
// and cache of the games' pictures and videos, tells which house ads are ready,
// picks the games to show, and sends impression and click statistics in batches.
// One long-lived object across scene loads; main thread only.
class PromotSystemManagers : public engine::Behaviour {
public:
    using GetPromotGameFunc = std::function<PromotGameRecord(const PromotGameRecord& cullItem)>;
    using GetPromotGameFunc2 = std::function<PromotGameRecord(PromotResourceReadyInfoPtr& target,
                                                              std::vector<PromotResourceType>& types,
                                                              const PromotGameRecord& cullItem)>;
    using LoaderPtr = PromotResourceInfoLoader::Ptr;
    using LoaderList = PromotResourceInfoLoader::List;

    // ---- fields ----
    static inline engine::Ref<PromotSystemManagers> _instance;
    // Static, so a second manager created later sees the value the first one left. ResetStatics
    // clears such state between tests, and a newly added static belongs there too.
    static inline bool firstInit = true;
    std::string nowLoadScene;
    std::string _bundle;
    PromotPlatformType _platform = PromotPlatformType::Unknown;
    bool debugFlag = false;
    bool simulateInstallInEditor = false;
    bool _cullInstalledGames = true;
    int failReconnectDelay = 10;
    float autoFreshResourceTypeTimeInterval = 10;
    // Starts at 0 and not at the interval, so the countdown begins already spent.
    float autoFreshResourceTypeTimeLeft = 0;
    std::vector<PromotResourceType> requireAutoFreshResourceTypes;
    // The live views (stand-in for the four view references; see PromotViews).
    std::shared_ptr<PromotViews> views = std::make_shared<PromotViews>();
    PromotResponseBodyPromotFlag promotFlag;
    bool hasRetryRequestPromotFlag = false;
    std::vector<PromotResourceType> promotListResourceTypes;
    bool hasRetryRequestPromotList = false;
    PromotGameList promotGames;
    // Entries are shared pointers. A caller that kept one holds its entry alive after this list is
    // cleared, but that entry is then no longer the one found here.
    std::vector<PromotResourceReadyInfoPtr> unSpeicalItemResourceReadyInfoList;
    // Banners start out wanting an icon, while the type lists of the other three formats start
    // empty. The banner also has no game list of its own beside its ready list, unlike the other
    // three.
    std::vector<PromotResourceType> promotBannerResourceTypes{PromotResourceType::Icon};
    PromotGameList promotBannerResourceReadyGames;
    std::vector<PromotResourceType> promotInterstitialResourceTypes;
    PromotGameList promotInterstitialGames;
    PromotGameList promotInterstitialResourceReadyGames;
    std::vector<PromotResourceType> promotFullScreenInterstitialResourceTypes;
    PromotGameList promotFullScreenInterstitialGames;
    PromotGameList promotFullScreenInterstitialResourceReadyGames;
    std::vector<PromotResourceType> promotVideoResourceTypes;
    PromotGameList promotVideoGames;
    PromotGameList promotVideoResourceReadyGames;
    PromotGameList promotGames_Installed;
    PromotGameList promotGames_Addition;
    // Page numbers start at 1, and -1 is the mark for no further pages that
    // HasReachUnPromotListEnd tests. Arithmetic on this field must not run on the mark: adding 1
    // to -1 gives 0, which no longer reads as the end.
    int unPromotGamesCurrentPage = 1;
    int unPromotGamesPageElementCount = -1;
    PromotGameList unPromotGames;
    std::vector<PromotResourceType> unPromotResourceTypes{PromotResourceType::Icon};
    // This limit and the next count files, not bytes; size is bounded per file by
    // maxResourceBytes. With the defaults, 10 videos of 32 MiB each come to 320 MiB, so raising
    // either number multiplies the possible storage.
    int maxVideoCacheResourceCount = 10;
    int maxImageCacheResourceCount = 200;
    int preLoadPromotInterstitialResourceCount = 5;
    int maxResourceLoading = 5;
    // Recursive, so a method that holds the lock can call another that takes it again on the same
    // thread without deadlock. Each lock still needs its own unlock, which a scoped guard
    // provides.
    static inline std::recursive_mutex loaderListLockObj;
    LoaderList inRequestingInfoLoaderList;
    LoaderList waitingInfoLoaderList;
    std::vector<PromotResourceInfoLoaderArray> items;
    // Kept as text, so it is matched against text and not compared with a numeric status.
    std::string expireErrorCode = "403";
    std::string expireErrorKeyWord = "<Expires>";
    int maxExpiresResourceUrlCount = 0;
    LoaderList expiresUrlInfoLoaderList;
    // A list of holders and not a flag, so one object releasing its lock need not release those of
    // others.
    std::vector<engine::Ref<engine::Object>> lockBannerItems;
    // Static, so the wish to show a banner and the options below are not lost with a manager
    // object.
    static inline bool isBannerWantShowNow = false;
    static inline PromotBannerShowOptions preBannerShowOptions{};
    float minSendEventOffsetTime = 60;
    float preSendClickEventTime = 0;
    float preSendDisplayEventTime = 0;
    // Each kind of event has a current list and a sending list, which keeps ids that arrive during
    // a send apart from the batch already on its way.
    std::vector<PromotEventBodyPromotIDs> currentClickEventIds;
    std::vector<PromotEventBodyPromotIDs> inSendingClickEventIds;
    std::vector<PromotEventBodyPromotIDs> currentDisplayedEventIds;
    std::vector<PromotEventBodyPromotIDs> inSendingDisplayedEventIds;
    // Holds the same request type that GetPromotGameInfos returns to its caller, so ownership is
    // shared: a request stays alive while either side keeps its pointer.
    std::vector<std::shared_ptr<GetGameInfoRequest>> cacheGetPromotGameInfosCallbacks;
    std::vector<std::shared_ptr<GetGameInfoRequest>> cacheGetUnPromotGameInfosCallbacks;
    // One list for the whole program, so its contents are not tied to a manager or to a particular
    // call.
    static inline PromotGameList temp_Cache_randomGamesList;

    // Settings of this build beyond the class defaults.
    std::size_t maxResourceBytes = 32u << 20;  // a picture or video bigger than this fails its loader
    // Works together with lastExpiredReInit_, which holds the time of the previous one. Without a
    // gap, links that keep expiring could cause one Init after another.
    float minExpiredReInitInterval = 60;       // at most one re-Init for expired links per this many seconds
    float maxRetryDelay = 300;                 // cap of a failed loader's growing back-off

    // ---- start, flow and lists ----
    static PromotSystemManagers* Instance();
    // The manager recorded so far, without finding or creating one.
    static PromotSystemManagers* Recorded() { return _instance.get(); }
    static PromotPlatformType DetectPlatform();

    // Passes true for forceClearAll, so a caller that wants the gentler form must say false
    // explicitly.
    void Init() { Init(true); }
    void Init(bool forceClearAll);
    static void SetDebug(bool debugFlag);

    // Not const, unlike cullInstalledGames, so the call is free to write to _bundle and cannot be
    // made through a const manager.
    std::string bundle();
    // Changes only the stored field. Lists and requests already made under the previous value are
    // left as they are.
    void SetBundle(std::string value) { _bundle = std::move(value); }
    PromotPlatformType platform();
    void SetPlatform(PromotPlatformType value) { _platform = value; }
    bool cullInstalledGames() const { return _cullInstalledGames; }
    void SetCullInstallFlag(bool cullFlag);
    bool enablePromot() const { return promotFlag.enable_promote_other; }
    // The flag outranks the list: with 8 games loaded but the flag off the result is 0, and it
    // returns to 8 once the flag is on. Code that needs the real length must read promotGames
    // itself.
    int promotGamesCount() const { return enablePromot() ? static_cast<int>(promotGames.size()) : 0; }
    // False has two causes, an empty list or a flag that is off, so it does not prove that the
    // list request is still outstanding.
    bool hasLoadPromotGameList() const { return promotGamesCount() > 0; }

    bool IsInstalled(const PromotResponseBodyGameInfo& gameInfo);
    static bool inActioning();
    void RequestPromotFlagFromServer();
    void RequestPromotListFromServer();
    void CheckAndRemoveInstallGames();
    void CheckAutoFreshResourceReadyGameList();
    void FreshResourceReadyGameList(bool all);
    // Edits just the list it is given, so a game that sits in several lists has to be removed from
    // each by a separate call.
    static void RemoveInstallGameFromList(PromotGameList& list, const std::string& gameid);
    // Filters in place. Passing promotGames itself would lose games that other formats still want,
    // so give it a list that belongs to one format.
    static void CullUnMatchResourceTypesGameList(PromotGameList& list, const std::vector<PromotResourceType>& array);
    static bool ContainTargetResourceTypes(const PromotResponseBodyGameInfoAndResource& info,
                                           const std::vector<PromotResourceType>& array);
    // Both parameters have the same type, so swapped arguments compile without a warning. Check
    // the order at each call.
    static bool ContainOneTargetResourceType(const std::vector<PromotResourceType>& targetTypes,
                                             const std::vector<PromotResourceType>& array);

    // ---- further pages and the views' requests ----
    bool HasReachUnPromotListEnd() const { return unPromotGamesCurrentPage == -1; }
    void RequestUnPromotListFromServer();
    std::shared_ptr<GetGameInfoRequest> GetPromotGameInfos(engine::GameObject* item, GetGameInfoRequest::Callback callback);
    std::shared_ptr<GetGameInfoRequest> GetUnPromotGameInfos(engine::GameObject* item,
                                                             GetGameInfoRequest::Callback callback, int startIndex);

    // ---- readiness, choice and display ----
    bool IsPromotBannerReady();
    bool IsPromotInterstitialReady();
    bool IsPromotFullScreenInterstitialReady();
    bool IsPromotVideoReady();
    // The short forms of the four choice methods fix requireReady to true, so they ask only for
    // games whose resources are ready. Pass false to the long form to drop that demand.
    PromotGameRecord GetPromotBannerInfo(const PromotGameRecord& cullItem) { return GetPromotBannerInfo(true, cullItem); }
    PromotGameRecord GetPromotInterstitialInfo(const PromotGameRecord& cullItem) {
        return GetPromotInterstitialInfo(true, cullItem);
    }
    PromotGameRecord GetPromotFullScreenInterstitialInfo(const PromotGameRecord& cullItem) {
        return GetPromotFullScreenInterstitialInfo(true, cullItem);
    }
    PromotGameRecord GetPromotVideoInfo(const PromotGameRecord& cullItem) { return GetPromotVideoInfo(true, cullItem); }
    PromotGameRecord GetPromotBannerInfo(bool requireReady, const PromotGameRecord& cullItem);
    PromotGameRecord GetPromotInterstitialInfo(bool requireReady, const PromotGameRecord& cullItem);
    PromotGameRecord GetPromotFullScreenInterstitialInfo(bool requireReady, const PromotGameRecord& cullItem);
    PromotGameRecord GetPromotVideoInfo(bool requireReady, const PromotGameRecord& cullItem);

    // The target is a reference to the caller's pointer, so the call can point it at another
    // entry. Callers should keep the variable between calls and not a copy taken earlier.
    bool IsPromotResourceReady(PromotResourceReadyInfoPtr& target, std::vector<PromotResourceType>& resourceTypes);
    PromotGameRecord GetPromotResourceInfo(PromotResourceReadyInfoPtr& target,
                                           std::vector<PromotResourceType>& resourceTypes,
                                           const PromotGameRecord& cullItem) {
        return GetPromotResourceInfo(target, true, resourceTypes, cullItem);
    }
    PromotGameRecord GetPromotResourceInfo(PromotResourceReadyInfoPtr& target, bool requireReady,
                                           std::vector<PromotResourceType>& resourceTypes,
                                           const PromotGameRecord& cullItem);
    // Takes the types by non-const reference, so it may reorder the caller's vector, and a
    // temporary or constant list cannot be passed.
    PromotResourceReadyInfoPtr ChechAndGetPromotGameReadyInfo(std::vector<PromotResourceType>& resourceTypes);
    static PromotResourceReadyInfoPtr ChechAndGetPromotGameReadyInfo(std::vector<PromotResourceReadyInfoPtr>& list,
                                                                     std::vector<PromotResourceType>& resourceTypes);
    static bool CheckSameResourceTypesArray(const std::vector<PromotResourceType>& a,
                                            const std::vector<PromotResourceType>& b);
    bool IsPromotResourceReady(int gameCount, const std::vector<PromotResourceType>& resourceTypes);
    static bool IsPromotReady(const PromotGameList& list, const GetPromotGameFunc& getGameFunc);
    static bool IsPromotReady(const PromotGameList& list, PromotResourceReadyInfoPtr& target,
                              std::vector<PromotResourceType>& resourceTypes, const GetPromotGameFunc2& getGameFunc);

    // A null pointer is an accepted argument, since the form without parameters passes exactly
    // that.
    void ShowBannerAd(const PromotBannerShowOptions* options);
    void ShowBannerAd() { ShowBannerAd(nullptr); }
    void LoadBanner(const PromotBannerShowOptions* options, bool hide = false);
    void HideBannerAd();
    void DestroyBannerAd();
    // Static although lockBannerItems belongs to an instance, so it has to reach a manager before
    // it can record the item.
    static void LockBanner(engine::Object* item);
    static void UnLockBanner(engine::Object* item);
    static bool IsInShowingBanner();
    static std::string GetOptionsInfo(const PromotBannerShowOptions& options);
    void ShowInterstitialAds();
    void ShowFullScreenInterstitialAds();
    bool OpenGameMarketPage();
    bool OpenPromotMoreGames(bool isPublisher);
    bool InShowingPromotMoregames() const;
    bool InShowingInterstitalTypePromotItem() const;

    // One impression or click of a game's resources (the ids the view showed).
    void AddClickEvent(const PromotResponseBodyGameInfo& game, SharedIdList resourceIds);
    void AddDisplayedEvent(const PromotResponseBodyGameInfo& game, SharedIdList resourceIds,
                           bool checkSendCondition = false);

    // ---- download queue and cache ----
    LoaderPtr GetResourceLoader(bool forceLoad, const std::shared_ptr<PromotResponseBodyResourceInfo>& resourceInfo);
    LoaderPtr GetResourceLoader(bool forceLoad, LoaderList& list,
                                const std::shared_ptr<PromotResponseBodyResourceInfo>& resourceInfo);
    void StartReLoadFailResourceDatas(const LoaderPtr& infoLoader);
    void StartLoadNextResourceDatas() { StartLoadNextResourceDatas(false); }
    void StartLoadNextResourceDatas(bool reloadFail);
    void ClampCacheResourceCount();
    void StartLoadResourceDatas(const LoaderPtr& infoLoader, float delay);

    // ---- engine hooks ----
    void Awake() override;
    void Start() override;
    void Update() override;

    // Fields left out here, such as maxResourceBytes and maxRetryDelay, cannot be set through this
    // type info. Each quoted name is separate from its member pointer, so renaming a member does
    // not change the string and the compiler will not notice a mismatch.
    static void Reflect(engine::TypeInfo<PromotSystemManagers>& t) {
        t.field("debugFlag", &PromotSystemManagers::debugFlag)
            .field("simulateInstallInEditor", &PromotSystemManagers::simulateInstallInEditor)
            .field("failReconnectDelay", &PromotSystemManagers::failReconnectDelay)
            .field("autoFreshResourceTypeTimeInterval", &PromotSystemManagers::autoFreshResourceTypeTimeInterval)
            .field("maxVideoCacheResourceCount", &PromotSystemManagers::maxVideoCacheResourceCount)
            .field("maxImageCacheResourceCount", &PromotSystemManagers::maxImageCacheResourceCount)
            .field("preLoadPromotInterstitialResourceCount",
                   &PromotSystemManagers::preLoadPromotInterstitialResourceCount)
            .field("maxResourceLoading", &PromotSystemManagers::maxResourceLoading)
            .field("maxExpiresResourceUrlCount", &PromotSystemManagers::maxExpiresResourceUrlCount)
            .field("minSendEventOffsetTime", &PromotSystemManagers::minSendEventOffsetTime);
    }

    // Clears the statics between tests.
    static void ResetStatics();

    // The installed views, or ones that show nothing when none are.
    PromotViews& Views() const {
        // Built on the first call and then shared by every manager without views, so anything
        // written to it stays. The returned reference is valid only while the same views object is
        // installed; fetch it again after replacing views.
        static PromotViews none;
        return views ? *views : none;
    }

private:
    PromotGameRecord ChooseGame(PromotGameList& source, PromotGameList& ready,
                                const std::vector<PromotResourceType>& types, bool requireReady,
                                const PromotGameRecord& cullItem);
    bool GameReady(const PromotResponseBodyGameInfoAndResource& game, const std::vector<PromotResourceType>& types,
                   bool forceLoad);
    static PromotGameRecord RandomPick(const PromotGameList& pool, const PromotGameRecord& cullItem);

    void StartRequest(engine::Routine routine);
    void OnFlagFail(const std::string& text);
    void OnListSuccess(const PromotResponseBodyOnPromotGames& list);
    void OnListFail(const std::string& text);
    // Receives the page number that was asked for, so the answer can be matched to its request
    // even if unPromotGamesCurrentPage has moved on meanwhile.
    void OnUnPromotSuccess(const PromotResponseBodyUnPromotGames& page, int askedPage);
    void ReplaceInstalledPromotGames(PromotGameList& page);
    void OnAdditionSuccess(const PromotResponseBodyAdditionPromotGames& result);
    void OnAdditionFail(const std::string& text);
    void ServePromotGameInfoRequests();
    void ServeUnPromotGameInfoRequests();

    // Takes the pointer by value, so the routine's own copy keeps the loader alive through the
    // delay; a reference could dangle. The generation is the one current at the start: a routine
    // begun under 3 no longer matches once Init has raised the counter to 4.
    engine::Routine LoadResourceDatas(LoaderPtr infoLoader, float delay, unsigned generation);
    engine::Routine RetryAfter(LoaderPtr infoLoader, float seconds, unsigned generation);
    void EndLoadResourceDatas(const LoaderPtr& infoLoader);
    void OnLinkExpired(const LoaderPtr& infoLoader);
    float RetryDelay(const PromotResourceInfoLoader& loader) const;

    // Selects which lists, last send time and in-flight flag apply, letting clicks and impressions
    // share one path. A new kind needs its own set of all of these.
    enum class StatKind { Click, Displayed };
    void QueueEvent(StatKind kind, const PromotResponseBodyGameInfo& game, SharedIdList resourceIds);
    void TrySendEvents(StatKind kind);

    // Compare for equality only. Being unsigned, it wraps to 0 without undefined behaviour, but a
    // less-than test would fail there.
    unsigned initGeneration_ = 0;    // grows with every Init: answers of older requests are dropped
    // Set far in the past so the first expired link is not held back: 5 seconds after the start
    // the elapsed time is 1,000,000,005, well above 60. Starting at 0 would block it for the first
    // minute.
    double lastExpiredReInit_ = -1e9;  // unscaled time of the last re-Init for expired links
    bool started_ = false;
    // Sends of statistics under way, per kind (at most one each).
    bool clickSendInFlight_ = false;
    // Separate from the click flag, so a slow send of one kind does not hold up the other. It has
    // to be cleared on failure as well as success, or that kind would never be sent again.
    bool displaySendInFlight_ = false;
};

}  // namespace PromotSystem
