/*
 * Runs the promotion feature from start-up to statistics. Init asks the server for the flag, then
 * the promoted list, then pages of further games, and views that asked for games are answered as
 * these lists fill. Asking whether a banner, interstitial or video is ready also starts the
 * downloads it needs, and ChooseGame picks at random among the games whose loaders reached
 * Success. Downloads pass through a waiting list and a limited number of slots, with growing
 * pauses after failures. Init raises initGeneration_, and callbacks that change the lists compare
 * it first, so late answers cannot touch newer data.
 */
#include "promotion/manager/PromotSystemManagers.h"

#include <algorithm>
#include <exception>

#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/device/Application.h"
#include "engine/net/Http.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "promotion/cache/PromotCache.h"
#include "promotion/platform/PromotPlatForm.h"
#include "promotion/protocol/PromotDebug.h"
#include "promotion/protocol/ServerConnector.h"

ENGINE_COMPONENT_AS(PromotSystem::PromotSystemManagers, "PromotSystem.PromotSystemManagers")

namespace PromotSystem {

using State = PromotResourceInfoLoaderState;

namespace {

constexpr const char* kClassName = "PromotSystemManagers";

// False when either side is null, so two missing records do not count as equal.
bool SameId(const PromotGameRecord& a, const PromotGameRecord& b) { return a && b && a->game_id == b->game_id; }

std::string Bool(bool b) { return b ? "True" : "False"; }

bool Contains(const std::vector<PromotResourceType>& list, PromotResourceType t) {
    return std::find(list.begin(), list.end(), t) != list.end();
}

// A view's callback may throw; the manager goes on.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        PromotDebug::LogError(std::string(what) + ex.what());
    }
}

}  // namespace

// ---------------------------------------------------------------- start and flow

PromotSystemManagers* PromotSystemManagers::Instance() {
    // A manager records itself when it wakes, so the world is searched only before the first one
    // is made; callers ask every frame, and with no manager a search would cost a frame's walk.
    if (!_instance && firstInit) {
        // Cleared before the search, so a failed search or a missing template is not tried again
        // until ResetStatics sets it.
        firstInit = false;
        _instance = engine::FindObjectOfType<PromotSystemManagers>();
        if (_instance) {
            _instance->gameObject()->name = kClassName;
        } else if (auto* tmpl = engine::Resources::Load<engine::Template>(kClassName)) {
            if (engine::GameObject* go = engine::Instantiate(tmpl)) {
                _instance = go->GetComponent<PromotSystemManagers>();
                if (_instance) go->name = kClassName;
            }
        }
    }
    return _instance.get();
}

// Whatever is not an iPhone counts as Android, so Unknown does not come back from here.
PromotPlatformType PromotSystemManagers::DetectPlatform() {
    return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer ? PromotPlatformType::IOS
                                                                                  : PromotPlatformType::Android;
}

// Statics outlive the manager object; firstInit goes back to true so that Instance may search the
// world once more.
void PromotSystemManagers::ResetStatics() {
    _instance = nullptr;
    firstInit = true;
    isBannerWantShowNow = false;
    preBannerShowOptions = PromotBannerShowOptions{};
    temp_Cache_randomGamesList.clear();
}

void PromotSystemManagers::SetDebug(bool flag) { PromotDebug::SetDebug(flag); }

// Read from the application on first use and kept; an empty identifier is asked for again on the
// next call.
std::string PromotSystemManagers::bundle() {
    if (_bundle.empty()) _bundle = engine::Application::identifier();
    return _bundle;
}

PromotPlatformType PromotSystemManagers::platform() {
    if (_platform == PromotPlatformType::Unknown) _platform = DetectPlatform();
    return _platform;
}

void PromotSystemManagers::SetCullInstallFlag(bool cullFlag) {
    PromotDebug::PrintMessage("Change cullInstalledGames from :" + Bool(_cullInstalledGames) + " -> To " + Bool(cullFlag));
    _cullInstalledGames = cullFlag;
}

bool PromotSystemManagers::inActioning() { return ServerConnector::inActioning(); }

// The first manager to wake becomes the instance, and a later one leaves it in place. Clearing
// firstInit tells Instance that no search is needed.
void PromotSystemManagers::Awake() {
    if (_instance) return;
    _instance = this;
    firstInit = false;
    gameObject()->name = kClassName;
}

void PromotSystemManagers::Start() {
    if (!_instance) _instance = this;
    engine::DontDestroyOnLoad(gameObject());
    SetDebug(debugFlag);
    started_ = true;
    Init(true);
}

void PromotSystemManagers::StartRequest(engine::Routine routine) { StartCoroutine(std::move(routine)); }

// Puts the manager back to its starting point and begins loading again. With forceClearAll the
// flag and the loaders go too, and the flag is requested first; without it the flag and the
// finished downloads stay and only the lists are fetched anew.
void PromotSystemManagers::Init(bool forceClearAll) {
    // Abandoned requests and downloads never call back; the busy flag goes with them.
    StopAllCoroutines();
    ServerConnector::SetInActioning(false);
    // Raised before any new request, because requests capture the number when they are made and
    // their callbacks act only while it is unchanged.
    ++initGeneration_;

    if (forceClearAll) {
        ClampCacheResourceCount();
        if (PromotPlatForm::RequireBrowerUrl()) simulateInstallInEditor = false;
    }
    autoFreshResourceTypeTimeLeft = autoFreshResourceTypeTimeInterval;
    requireAutoFreshResourceTypes.clear();

    for (auto kind : {PromotViewKind::Banner, PromotViewKind::Interstitial, PromotViewKind::FullScreenInterstitial,
                      PromotViewKind::MoreGames})
        if (Views().IsLive(kind)) Views().Destroy(kind);

    if (forceClearAll) promotFlag = PromotResponseBodyPromotFlag{};

    hasRetryRequestPromotFlag = false;
    hasRetryRequestPromotList = false;
    promotGames.clear();
    promotBannerResourceReadyGames.clear();
    promotInterstitialGames.clear();
    promotInterstitialResourceReadyGames.clear();
    promotFullScreenInterstitialGames.clear();
    promotFullScreenInterstitialResourceReadyGames.clear();
    promotVideoGames.clear();
    promotVideoResourceReadyGames.clear();
    promotGames_Installed.clear();
    promotGames_Addition.clear();
    // The groups stay and only their games go, since callers of IsPromotResourceReady keep
    // pointers to them.
    for (auto& group : unSpeicalItemResourceReadyInfoList) group->resourceReadyGames.clear();

    // Paging starts at 1. Later, -1 as the page number means the end was reached, while -1 as the
    // page size means it is not known yet.
    unPromotGamesCurrentPage = 1;
    unPromotGamesPageElementCount = -1;
    unPromotGames.clear();

    {
        std::lock_guard lock(loaderListLockObj);
        inRequestingInfoLoaderList.clear();
        waitingInfoLoaderList.clear();
        expiresUrlInfoLoaderList.clear();
        if (forceClearAll) {
            items.clear();
        } else {
            // Finished loaders survive, which spares a second download. The others lost their
            // coroutine above and are created again from the new records, with the links those
            // bring.
            for (auto& group : items)
                std::erase_if(group.loaders, [](const LoaderPtr& l) { return !l || l->state != State::Success; });
        }
    }

    lockBannerItems.clear();
    isBannerWantShowNow = false;
    preBannerShowOptions = PromotBannerShowOptions{};

    // With the last send at 0, TrySendEvents holds back until minSendEventOffsetTime seconds have
    // passed since start-up.
    preSendClickEventTime = preSendDisplayEventTime = 0;
    currentClickEventIds.clear();
    inSendingClickEventIds.clear();
    currentDisplayedEventIds.clear();
    inSendingDisplayedEventIds.clear();
    clickSendInFlight_ = displaySendInFlight_ = false;

    // Waiting requests are dropped without a call, so their state stays InRequesting and a view
    // has to ask again.
    cacheGetPromotGameInfosCallbacks.clear();
    cacheGetUnPromotGameInfosCallbacks.clear();

    if (forceClearAll) RequestPromotFlagFromServer();
    else RequestPromotListFromServer();
}

// First link of the chain: a good answer stores the flag and then starts both the game start event
// and the list request; a failed one goes to OnFlagFail.
void PromotSystemManagers::RequestPromotFlagFromServer() {
    PromotDebug::PrintMessage("RequestPromotFlagFromServer:");
    unsigned generation = initGeneration_;
    StartRequest(ServerConnector::RequestGamePromotFlag(
        bundle(), platform(),
        [this, generation](const PromotResponseBodyPromotFlag& flag) {
            if (generation != initGeneration_) return;
            PromotDebug::PrintMessage("RequestPromotFlagSuccess:" + flag.ToString());
            promotFlag = flag;
            // Its outcome is only logged, so the list request below neither waits for it nor
            // depends on it.
            StartRequest(ServerConnector::SendGameStartEvent(
                bundle(), platform(),
                [](const PromotResponseBodyMessage& r) { PromotDebug::PrintMessage("SendGameStartEventSuccess:" + r.ToString()); },
                [](const std::string& f) { PromotDebug::LogError("SendGameStartEventFail:" + f); }, false));
            RequestPromotListFromServer();
        },
        [this, generation](const std::string& f) {
            if (generation == initGeneration_) OnFlagFail(f);
        }));
}

// Allows one retry between two calls of Init, which clears hasRetryRequestPromotFlag.
void PromotSystemManagers::OnFlagFail(const std::string& text) {
    PromotDebug::LogError("RequestPromotFlagFail:" + text);
    if (hasRetryRequestPromotFlag) return;
    hasRetryRequestPromotFlag = true;
    // A text that contains both "code" and "2001", in whatever order, ends the chain without a
    // retry.
    if (!text.empty() && text.find("code") != std::string::npos && text.find("2001") != std::string::npos) return;
    PromotDebug::PrintMessage("Retry RequestPromotFlagFromServer");
    RequestPromotFlagFromServer();
}

void PromotSystemManagers::RequestPromotListFromServer() {
    PromotDebug::PrintMessage("RequestPromotListFromServer:");
    if (!enablePromot()) {
        // Takes the same path as a server failure; OnListFail tests enablePromot again and so does
        // not retry.
        OnListFail(PromotDebug::HasDisablePromot);
        return;
    }
    unsigned generation = initGeneration_;
    StartRequest(ServerConnector::RequestPromotGameList(
        bundle(), platform(),
        [this, generation](const PromotResponseBodyOnPromotGames& list) {
            if (generation == initGeneration_) OnListSuccess(list);
        },
        [this, generation](const std::string& f) {
            if (generation == initGeneration_) OnListFail(f);
        },
        promotListResourceTypes));
}

// Builds the working lists from one answer in a fixed order: merge, take out installed games,
// derive the interstitial, full screen and video lists, filter each by its resource types, then
// start downloads and ask for further games.
void PromotSystemManagers::OnListSuccess(const PromotResponseBodyOnPromotGames& list) {
    try {
        promotGames.clear();
        promotGames_Installed.clear();
        promotGames.insert(promotGames.end(), list.inner_games.begin(), list.inner_games.end());
        promotGames.insert(promotGames.end(), list.ext_games.begin(), list.ext_games.end());
        // Later loops dereference the records without a test, so null entries must go first.
        std::erase(promotGames, nullptr);
        PromotDebug::PrintMessage("RequestPromotListSuccess:" + list.ToString() +
                                  ", game count:" + std::to_string(promotGames.size()));
        if (cullInstalledGames()) {
            for (auto it = promotGames.begin(); it != promotGames.end();) {
                if (IsInstalled(**it)) {
                    // The number of games kept here is the upper limit for the replacements that
                    // ReplaceInstalledPromotGames looks for.
                    promotGames_Installed.push_back(*it);
                    it = promotGames.erase(it);
                } else {
                    ++it;
                }
            }
        }
        promotInterstitialGames.clear();
        for (auto& g : promotGames)
            if (g->interstitial) promotInterstitialGames.push_back(g);
        // With no game flagged for interstitials all promoted games are candidates: of five games
        // with two flagged the list has two, with none flagged it has five. This comes before the
        // type filter, so a list emptied by the filter stays empty.
        if (promotInterstitialGames.empty()) promotInterstitialGames = promotGames;
        // Copied before the filters run, since each list is filtered by its own types.
        promotFullScreenInterstitialGames = promotInterstitialGames;
        promotVideoGames = promotInterstitialGames;
        CullUnMatchResourceTypesGameList(promotInterstitialGames, promotInterstitialResourceTypes);
        CullUnMatchResourceTypesGameList(promotFullScreenInterstitialGames, promotFullScreenInterstitialResourceTypes);
        CullUnMatchResourceTypesGameList(promotVideoGames, promotVideoResourceTypes);
        // ChooseGame takes a ready list as complete when it is as long as its source. An old list
        // of the same length would pass for the new one if it were not cleared.
        promotBannerResourceReadyGames.clear();
        promotInterstitialResourceReadyGames.clear();
        promotFullScreenInterstitialResourceReadyGames.clear();
        promotVideoResourceReadyGames.clear();
        // Asking for readiness is what creates the loaders and starts the first downloads.
        FreshResourceReadyGameList(true);
        RequestUnPromotListFromServer();
    } catch (const std::exception& ex) {
        PromotDebug::LogError(std::string("Callback Excute Error:") + ex.what());
    }
}

// Retries at most once per Init, and not at all while promotion is disabled; otherwise the
// disabled branch of RequestPromotListFromServer would come straight back here.
void PromotSystemManagers::OnListFail(const std::string& text) {
    PromotDebug::LogError("RequestPromotListFail:" + text);
    if (enablePromot() && !hasRetryRequestPromotList) {
        hasRetryRequestPromotList = true;
        PromotDebug::PrintMessage("Retry RequestPromotListFromServer");
        RequestPromotListFromServer();
    }
}

bool PromotSystemManagers::IsInstalled(const PromotResponseBodyGameInfo& gameInfo) {
    if (PromotPlatForm::RequireBrowerUrl() && simulateInstallInEditor) {
        // Drawn anew on every call, so the same game can count as installed once and as absent the
        // next time; about one call in four says installed.
        if (engine::Random::value() < 0.25f) {
            PromotDebug::PrintMessage("Simulate " + gameInfo.name + " is Installed");
            return true;
        }
        return false;
    }
    return PromotPlatForm::IsInstalled(gameInfo);
}

// Takes games that were installed meanwhile out of the eight lists in use. They are not added to
// promotGames_Installed, so no replacement is sought for them.
void PromotSystemManagers::CheckAndRemoveInstallGames() {
    // Recorded before the early returns, otherwise Update would call this again each frame after a
    // scene change.
    if (auto* scene = engine::SceneManager::GetActiveScene()) nowLoadScene = scene->name;
    if (!cullInstalledGames()) return;
    if (!enablePromot() || promotGames.empty()) {
        PromotDebug::PrintMessage("CheckAndRemoveInstallGameCount :  enablePromot -> " + Bool(enablePromot()) +
                                  " -> promotGames count -> " + std::to_string(promotGames.size()));
        return;
    }
    // Ids are collected first because the lists shrink below, and so that one answer per game
    // holds for all lists, even when it is a simulated one.
    std::vector<std::string> ids;
    for (auto& g : promotGames)
        if (IsInstalled(*g)) ids.push_back(g->game_id);
    // The simulated check is used up by this one pass; unless it is switched on again, later
    // checks ask the platform.
    simulateInstallInEditor = false;
    for (auto& id : ids) {
        for (auto* list : {&promotGames, &promotBannerResourceReadyGames, &promotInterstitialGames,
                           &promotInterstitialResourceReadyGames, &promotFullScreenInterstitialGames,
                           &promotFullScreenInterstitialResourceReadyGames, &promotVideoGames,
                           &promotVideoResourceReadyGames})
            RemoveInstallGameFromList(*list, id);
    }
    PromotDebug::PrintMessage("CheckAndRemoveInstallGames : Remove Count :" + std::to_string(ids.size()));
    // Nothing is left to promote, so the lists are fetched again while the flag and the finished
    // downloads are kept.
    if (!ids.empty() && promotGames.empty()) {
        PromotDebug::LogError("CheckAndRemoveInstallGames : Empty Game List -->  Init :");
        Init(false);
    }
}

void PromotSystemManagers::Update() {
    if (!_instance) _instance = this;
    if (auto* scene = engine::SceneManager::GetActiveScene()) {
        const std::string& name = scene->name;
        // The first scene seen is only remembered; the check runs once the name differs from it.
        if (nowLoadScene.empty()) nowLoadScene = name;
        else if (name != nowLoadScene) CheckAndRemoveInstallGames();
    }
    CheckAutoFreshResourceReadyGameList();
}

// Gathers finished downloads into one refresh per interval. The countdown stands still while no
// type is pending, and with an interval of zero or less a pending type is refreshed on the next
// call.
void PromotSystemManagers::CheckAutoFreshResourceReadyGameList() {
    if (requireAutoFreshResourceTypes.empty()) return;
    if (autoFreshResourceTypeTimeLeft > 0) autoFreshResourceTypeTimeLeft -= engine::Time::unscaledDeltaTime();
    if (autoFreshResourceTypeTimeLeft <= 0) {
        autoFreshResourceTypeTimeLeft = autoFreshResourceTypeTimeInterval;
        FreshResourceReadyGameList(false);
    }
}

// The answers are ignored: the calls matter because they rebuild a ready list that is still empty.
// When all is false, a kind is asked only if one of its types has finished loading since the last
// refresh. Groups made for other type sets are brought up to date when they are asked for instead.
void PromotSystemManagers::FreshResourceReadyGameList(bool all) {
    auto wants = [&](const std::vector<PromotResourceType>& types) {
        return all || ContainOneTargetResourceType(requireAutoFreshResourceTypes, types);
    };
    if (wants(promotBannerResourceTypes)) IsPromotBannerReady();
    if (wants(promotInterstitialResourceTypes)) IsPromotInterstitialReady();
    if (wants(promotFullScreenInterstitialResourceTypes)) IsPromotFullScreenInterstitialReady();
    if (wants(promotVideoResourceTypes)) IsPromotVideoReady();
    requireAutoFreshResourceTypes.clear();
}

void PromotSystemManagers::RemoveInstallGameFromList(PromotGameList& list, const std::string& gameid) {
    std::erase_if(list, [&](const PromotGameRecord& g) { return g && g->game_id == gameid; });
}

void PromotSystemManagers::CullUnMatchResourceTypesGameList(PromotGameList& list,
                                                            const std::vector<PromotResourceType>& array) {
    std::erase_if(list, [&](const PromotGameRecord& g) { return !g || !ContainTargetResourceTypes(*g, array); });
}

// Requires every type in array, so an empty array accepts any game.
bool PromotSystemManagers::ContainTargetResourceTypes(const PromotResponseBodyGameInfoAndResource& info,
                                                      const std::vector<PromotResourceType>& array) {
    for (auto t : array)
        if (!info.GetResource(t, true)) return false;
    return true;
}

// One shared type is enough, and an empty array gives false, the opposite of
// ContainTargetResourceTypes.
bool PromotSystemManagers::ContainOneTargetResourceType(const std::vector<PromotResourceType>& targetTypes,
                                                        const std::vector<PromotResourceType>& array) {
    return std::any_of(array.begin(), array.end(), [&](PromotResourceType t) { return Contains(targetTypes, t); });
}

// ---------------------------------------------------------------- further pages

void PromotSystemManagers::RequestUnPromotListFromServer() {
    // Asks for the page after the last one received. A failure is logged without a retry; the page
    // number does not move, so a later call asks for the same page.
    PromotDebug::PrintMessage("RequestUnPromotListFromServer : target Page " + std::to_string(unPromotGamesCurrentPage));
    auto fail = [](const std::string& f) { PromotDebug::LogError("RequestUnPromotListFail:" + f); };
    if (!enablePromot()) return fail(PromotDebug::HasDisablePromot);
    if (unPromotGamesCurrentPage == -1) return fail(PromotDebug::HasReachTheEnd);
    unsigned generation = initGeneration_;
    // Kept by value for the messages, because unPromotGamesCurrentPage moves on when the answer is
    // handled.
    int page = unPromotGamesCurrentPage;
    StartRequest(ServerConnector::RequestUnPromotGameList(
        bundle(), platform(), page,
        [this, generation, page](const PromotResponseBodyUnPromotGames& u) {
            if (generation == initGeneration_) OnUnPromotSuccess(u, page);
        },
        [this, generation, fail](const std::string& f) {
            if (generation == initGeneration_) fail(f);
        },
        unPromotResourceTypes));
}

// An empty page marks the end. Otherwise ReplaceInstalledPromotGames first takes what it needs
// from the page, the rest is appended to unPromotGames, and waiting requests are served from the
// longer list.
void PromotSystemManagers::OnUnPromotSuccess(const PromotResponseBodyUnPromotGames& u, int askedPage) {
    // A view's callback may run Init; what follows then belongs to the old lists.
    unsigned generation = initGeneration_;
    try {
        PromotGameList page = u.games;
        std::erase(page, nullptr);
        PromotDebug::PrintMessage("GetUnPromotListSuccess:" + u.ToString() + ", current page :" +
                                  std::to_string(askedPage) + ", game Count :" + std::to_string(page.size()));
        if (page.empty()) {
            PromotDebug::PrintMessage("RequestUnPromotListSuccess Reach End page :" + std::to_string(askedPage));
            unPromotGamesCurrentPage = -1;
            // No page will come to supply replacements: the promoted list is as complete as it gets.
            ServePromotGameInfoRequests();
            if (generation != initGeneration_) return;
        } else {
            if (unPromotGamesCurrentPage != -1) ++unPromotGamesCurrentPage;
            // Taken from the first page that has games, before unsuitable ones are removed: with
            // 20 received and 12 kept the size is 20.
            if (unPromotGamesPageElementCount <= 0) unPromotGamesPageElementCount = static_cast<int>(page.size());
            CullUnMatchResourceTypesGameList(page, unPromotResourceTypes);
            if (cullInstalledGames())
                std::erase_if(page, [&](const PromotGameRecord& g) { return IsInstalled(*g); });
            ReplaceInstalledPromotGames(page);
            if (generation != initGeneration_) return;
            unPromotGames.insert(unPromotGames.end(), page.begin(), page.end());
        }
        ServeUnPromotGameInfoRequests();
        if (generation != initGeneration_) return;
        // A request still waiting may need more games than have arrived, so the next page is asked
        // for. With 10 games, a page size of 10 and a request starting at 10, 20 are needed; this
        // repeats page by page until it is served or the end comes.
        if (!cacheGetUnPromotGameInfosCallbacks.empty() && !HasReachUnPromotListEnd()) RequestUnPromotListFromServer();
    } catch (const std::exception& ex) {
        PromotDebug::LogError(std::string("RequestUnPromotListSuccess Error:") + ex.what());
    }
}

// Fills the places of installed promoted games from a new page and removes the picks from it, so
// the caller appends only what is left. Where no request goes out, the waiting callbacks are
// served at once; otherwise the answer to the request serves them.
void PromotSystemManagers::ReplaceInstalledPromotGames(PromotGameList& page) {
    if (!(promotGames_Addition.size() < promotGames_Installed.size() && !page.empty())) {
        ServePromotGameInfoRequests();
        return;
    }
    // Fixed before the loop because promotGames_Addition grows in it. With three installed games
    // and one addition pending, a is 1 and only the first two entries of the page are considered.
    size_t a = promotGames_Addition.size();
    PromotGameList added;
    std::vector<size_t> taken;
    for (size_t i = 0; a + i < promotGames_Installed.size() && i < page.size(); ++i) {
        try {
            if (!cullInstalledGames()) continue;
            if (IsInstalled(*page[i])) continue;
            PromotDebug::PrintMessage("Replace Promot Target :" + promotGames_Installed[a + i]->ToString() +
                                      " with :" + page[i]->ToString());
            promotGames_Addition.push_back(page[i]);
            added.push_back(page[i]);
            taken.push_back(i);
        } catch (const std::exception& ex) {
            PromotDebug::LogError("Deal Addition Game Error At " + page[i]->name + ", Error:" + ex.what());
        }
    }
    // Erased from the back so that the remaining indexes stay right: for 0 and 2, entry 2 goes
    // first and entry 0 has not moved.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) page.erase(page.begin() + static_cast<long>(*it));
    if (added.empty()) {
        ServePromotGameInfoRequests();
        return;
    }
    if (!enablePromot()) {
        // Puts the picks back in front of unPromotGames; OnUnPromotSuccess then appends the rest
        // of the page behind them.
        OnAdditionFail(PromotDebug::HasDisablePromot);
        return;
    }
    // The page was requested with unPromotResourceTypes, so the picks need the promoted resource
    // types before they can join promotGames.
    std::vector<PromotRequestBodyGameResource> ids;
    for (auto& g : added) ids.emplace_back(g->game_id, promotListResourceTypes);
    unsigned generation = initGeneration_;
    StartRequest(ServerConnector::RequestGamePromotResources(
        [this, generation](const PromotResponseBodyAdditionPromotGames& r) {
            if (generation == initGeneration_) OnAdditionSuccess(r);
        },
        [this, generation](const std::string& f) {
            if (generation == initGeneration_) OnAdditionFail(f);
        },
        std::move(ids)));
}

// Moves each answered game out of promotGames_Addition: to promotGames if it has all promoted
// resource types, back to unPromotGames if not. An exception in one result is logged and the next
// one is still handled.
void PromotSystemManagers::OnAdditionSuccess(const PromotResponseBodyAdditionPromotGames& r) {
    try {
        PromotDebug::PrintMessage("RequestAdditionResourceSuccess: result count " + std::to_string(r.results.size()) +
                                  " old Promot Game Count " + std::to_string(promotGames.size()));
        for (const auto& g : r.results) {
            if (!g) continue;
            try {
                auto it = std::find_if(promotGames_Addition.begin(), promotGames_Addition.end(),
                                       [&](const PromotGameRecord& a) { return a->game_id == g->game_id; });
                if (it == promotGames_Addition.end()) {
                    PromotDebug::LogError("Unknow Addition Game Id:" + g->game_id);
                    continue;
                }
                size_t k = static_cast<size_t>(it - promotGames_Addition.begin());
                // A pointer of its own, since the entry in promotGames_Addition is erased further
                // down.
                PromotGameRecord game = promotGames_Addition[k];
                std::string installedText =
                    k < promotGames_Installed.size() ? promotGames_Installed[k]->ToString() : std::string();
                if (ContainTargetResourceTypes(*g, promotListResourceTypes)) {
                    game->resources = g->resources;
                    // The source is now longer than the banner's ready list, so ChooseGame
                    // rebuilds that list on its next call for banners.
                    promotGames.push_back(game);
                    PromotDebug::PrintMessage("Replace Promot Success :" + installedText + " with :" + game->ToString());
                } else {
                    PromotDebug::LogError(
                        "Replace Promot Fail, Un Contain Promot Resource Type return back to unPromot " + game->name);
                    unPromotGames.push_back(game);
                }
                // One installed game is used up with each answered addition, also when the game
                // went back, so the same gap is not filled twice.
                promotGames_Addition.erase(promotGames_Addition.begin() + static_cast<long>(k));
                if (k < promotGames_Installed.size())
                    promotGames_Installed.erase(promotGames_Installed.begin() + static_cast<long>(k));
            } catch (const std::exception& ex) {
                PromotDebug::LogError("Error Deal Addition Game Id:" + g->game_id + "->" + ex.what());
            }
        }
        ServePromotGameInfoRequests();
    } catch (const std::exception& ex) {
        PromotDebug::LogError(std::string("RequestAdditionResourceSuccess exception:") + ex.what());
    }
}

void PromotSystemManagers::OnAdditionFail(const std::string& text) {
    PromotDebug::LogError("RequestAdditionResourceFail:" + text);
    unPromotGames.insert(unPromotGames.begin(), promotGames_Addition.begin(), promotGames_Addition.end());
    promotGames_Addition.clear();
    // The views asked for the promoted list: they get it as it stands.
    ServePromotGameInfoRequests();
}

// Queued first and served from the queue, so with promotGames filled the callback runs before this
// returns. The caller can read the outcome from the state of the returned request.
std::shared_ptr<GetGameInfoRequest> PromotSystemManagers::GetPromotGameInfos(engine::GameObject* item,
                                                                             GetGameInfoRequest::Callback callback) {
    auto request = std::make_shared<GetGameInfoRequest>();
    request->item = item;
    request->callback = std::move(callback);
    request->targetIndex = 0;
    request->state = State::InRequesting;
    cacheGetPromotGameInfosCallbacks.push_back(request);
    ServePromotGameInfoRequests();
    return request;
}

// Hands the promoted list to the waiting requests; while that list is empty they stay queued.
void PromotSystemManagers::ServePromotGameInfoRequests() {
    if (promotGames.empty()) return;
    // Callbacks may ask again: serve a snapshot, then drop what was served or orphaned.
    auto waiting = cacheGetPromotGameInfosCallbacks;
    unsigned generation = initGeneration_;
    for (auto& request : waiting) {
        if (generation != initGeneration_) return;
        // Without its item the request is given up and its callback is not run.
        if (!request->item) {
            request->state = State::Failed;
            continue;
        }
        if (request->callback) {
            // State and callback are settled before the call. A callback that asks again leads
            // back into this function, and the request it came from then has no callback left to
            // run twice.
            request->state = State::Success;
            auto callback = std::move(request->callback);
            request->callback = nullptr;
            // A copy of the list per callback, so a view that sorts or trims it changes neither
            // the next view's list nor promotGames.
            PromotGameList copy = promotGames;
            Guarded("Invoke PromotGameInfosCallback Error:", [&] { callback(&copy); });
        }
    }
    std::erase_if(cacheGetPromotGameInfosCallbacks, [](const std::shared_ptr<GetGameInfoRequest>& r) {
        return r->state == State::Success || r->state == State::Failed;
    });
}

// Asks for one page of further games, beginning at startIndex in unPromotGames. What is already
// loaded is served before a new page is requested.
std::shared_ptr<GetGameInfoRequest> PromotSystemManagers::GetUnPromotGameInfos(engine::GameObject* item,
                                                                               GetGameInfoRequest::Callback callback,
                                                                               int startIndex) {
    auto request = std::make_shared<GetGameInfoRequest>();
    request->item = item;
    request->callback = std::move(callback);
    request->targetIndex = startIndex;
    request->state = State::InRequesting;
    cacheGetUnPromotGameInfosCallbacks.push_back(request);
    ServeUnPromotGameInfoRequests();
    // Loads another page when the list cannot cover the request. Before the first page the size is
    // -1, so a request from 0 compares 0 with -1 and starts nothing; OnListSuccess asks for that
    // page. While another action runs, OnUnPromotSuccess continues the paging instead.
    if (!inActioning() &&
        static_cast<long>(unPromotGames.size()) < static_cast<long>(unPromotGamesPageElementCount) + startIndex &&
        !HasReachUnPromotListEnd())
        RequestUnPromotListFromServer();
    return request;
}

// Serves requests whose whole page has arrived, or gives what there is once the end is known. With
// size 10 and 25 games, a start of 20 waits for 30 games as long as more pages may come.
void PromotSystemManagers::ServeUnPromotGameInfoRequests() {
    bool end = HasReachUnPromotListEnd();
    if (unPromotGames.empty() && !end) return;
    auto waiting = cacheGetUnPromotGameInfosCallbacks;
    long count = static_cast<long>(unPromotGames.size());
    unsigned generation = initGeneration_;
    for (auto& request : waiting) {
        // A callback that ran Init has emptied the lists and the queue.
        if (generation != initGeneration_) return;
        if (!request->item) {
            request->state = State::Failed;
            continue;
        }
        long s = unPromotGamesPageElementCount;
        long start = request->targetIndex;
        // After an empty first page the page size is never learnt; the end still answers.
        bool sizeKnown = s > 0 || end;
        if (start < 0 || !sizeKnown || !request->callback || !(count >= start + s || end)) continue;
        long n = 0;
        // At the end with 25 games and size 10, a start of 20 gives clamp(10, 1, 5) = 5, and a
        // start of 25 leaves n at 0 for an empty page.
        if (start < count) n = std::clamp(s, 1L, count - start);
        request->state = State::Success;
        auto callback = std::move(request->callback);
        request->callback = nullptr;
        PromotGameList pageGames(unPromotGames.begin() + start, unPromotGames.begin() + start + n);
        Guarded("Invoke UnPromotGameInfosCallBack Error:", [&] {
            callback(&pageGames);
            // A null list after the last page tells the view that no more will come; with start
            // 20, n 5 and count 25 both calls are made.
            if (start + n >= count && end) callback(nullptr);
        });
    }
    std::erase_if(cacheGetUnPromotGameInfosCallbacks, [](const std::shared_ptr<GetGameInfoRequest>& r) {
        return r->state == State::Success || r->state == State::Failed;
    });
}

}  // namespace PromotSystem

namespace PromotSystem {

using State = PromotResourceInfoLoaderState;

// ---------------------------------------------------------------- readiness and choice

bool PromotSystemManagers::IsPromotBannerReady() {
    // One ready game is enough for a yes. Otherwise GetPromotBannerInfo rebuilds the ready list
    // and thereby starts missing downloads; the three readiness functions that follow work alike.
    if (!enablePromot()) return false;
    if (!promotBannerResourceReadyGames.empty()) return true;
    return GetPromotBannerInfo(true, nullptr) != nullptr;
}
bool PromotSystemManagers::IsPromotInterstitialReady() {
    if (!enablePromot()) return false;
    if (!promotInterstitialResourceReadyGames.empty()) return true;
    return GetPromotInterstitialInfo(true, nullptr) != nullptr;
}
bool PromotSystemManagers::IsPromotFullScreenInterstitialReady() {
    if (!enablePromot()) return false;
    if (!promotFullScreenInterstitialResourceReadyGames.empty()) return true;
    return GetPromotFullScreenInterstitialInfo(true, nullptr) != nullptr;
}
bool PromotSystemManagers::IsPromotVideoReady() {
    if (!enablePromot()) return false;
    if (!promotVideoResourceReadyGames.empty()) return true;
    return GetPromotVideoInfo(true, nullptr) != nullptr;
}

// Banners draw on the whole of promotGames, while the three getters that follow use lists already
// filtered by type.
PromotGameRecord PromotSystemManagers::GetPromotBannerInfo(bool requireReady, const PromotGameRecord& cullItem) {
    return ChooseGame(promotGames, promotBannerResourceReadyGames, promotBannerResourceTypes, requireReady, cullItem);
}
PromotGameRecord PromotSystemManagers::GetPromotInterstitialInfo(bool requireReady, const PromotGameRecord& cullItem) {
    return ChooseGame(promotInterstitialGames, promotInterstitialResourceReadyGames, promotInterstitialResourceTypes,
                      requireReady, cullItem);
}
PromotGameRecord PromotSystemManagers::GetPromotFullScreenInterstitialInfo(bool requireReady,
                                                                           const PromotGameRecord& cullItem) {
    return ChooseGame(promotFullScreenInterstitialGames, promotFullScreenInterstitialResourceReadyGames,
                      promotFullScreenInterstitialResourceTypes, requireReady, cullItem);
}
PromotGameRecord PromotSystemManagers::GetPromotVideoInfo(bool requireReady, const PromotGameRecord& cullItem) {
    return ChooseGame(promotVideoGames, promotVideoResourceReadyGames, promotVideoResourceTypes, requireReady,
                      cullItem);
}

// A game is ready when each type has a resource whose loader is in Success. forceLoad decides only
// whether a missing loader is created; one that exists is pushed on in both cases.
bool PromotSystemManagers::GameReady(const PromotResponseBodyGameInfoAndResource& game,
                                     const std::vector<PromotResourceType>& types, bool forceLoad) {
    bool ready = true;
    // Every type is asked, so all of a game's downloads are requested together.
    for (auto t : types) {
        auto resource = game.GetResource(t, false);
        if (!resource) {
            ready = false;
            continue;
        }
        auto loader = GetResourceLoader(forceLoad, resource);
        if (!loader || loader->state != State::Success) ready = false;
    }
    return ready;
}

// Rebuilds ready whenever its length differs from source, then picks from it. Equal lengths mean
// that the whole source is ready, which holds only if ready is cleared when source is replaced.
PromotGameRecord PromotSystemManagers::ChooseGame(PromotGameList& source, PromotGameList& ready,
                                                  const std::vector<PromotResourceType>& types, bool requireReady,
                                                  const PromotGameRecord& cullItem) {
    if (ready.size() != source.size()) {
        ready.clear();
        int limit = preLoadPromotInterstitialResourceCount;
        // A snapshot: a download that ends at once may rebuild lists while we walk.
        PromotGameList walk = source;
        for (size_t i = 0; i < walk.size(); ++i) {
            // With a limit of 3 and ten games, games 0 to 2 get loaders. The rest become ready
            // only if their loaders were made through another request; a limit of zero or less
            // loads all.
            bool forceLoad = limit <= 0 || static_cast<int>(i) < limit;
            if (walk[i] && GameReady(*walk[i], types, forceLoad)) ready.push_back(walk[i]);
        }
    }
    // With requireReady an empty ready list gives null; otherwise the choice falls back to games
    // whose resources may still be missing.
    const PromotGameList& pool = requireReady || !ready.empty() ? ready : source;
    return RandomPick(pool, cullItem);
}

// Picks a game other than cullItem where there is a choice: a pool of one is returned even if it
// is cullItem, and from two the other one is taken.
PromotGameRecord PromotSystemManagers::RandomPick(const PromotGameList& pool, const PromotGameRecord& cullItem) {
    if (pool.empty()) return nullptr;
    if (pool.size() == 1) return pool[0];
    auto& scratch = temp_Cache_randomGamesList;
    scratch.assign(pool.begin(), pool.end());
    if (cullItem && !cullItem->game_id.empty()) {
        auto it = std::find_if(scratch.begin(), scratch.end(), [&](const PromotGameRecord& g) { return SameId(g, cullItem); });
        if (it != scratch.end()) scratch.erase(it);
    }
    // At least one game is left here, as the pool had two or more and at most one was removed; the
    // remainder below therefore never divides by zero.
    int n = static_cast<int>(scratch.size());
    int r = engine::Random::Range(0, 100 * n);
    PromotGameRecord pick = scratch[static_cast<size_t>(r % n)];
    // The list is static; emptying it keeps it from holding game records alive.
    scratch.clear();
    return pick;
}

// Readiness for a freely chosen set of types. target is the caller's handle to the shared group:
// it is filled on the first call and looked up again when the types change.
bool PromotSystemManagers::IsPromotResourceReady(PromotResourceReadyInfoPtr& target,
                                                 std::vector<PromotResourceType>& resourceTypes) {
    if (resourceTypes.empty() || !enablePromot()) return false;
    // The comparison depends on order. An unsorted list differs once from the sorted group, is
    // sorted by the lookup and matches afterwards.
    if (!target || !CheckSameResourceTypesArray(target->resourceTypes, resourceTypes))
        target = ChechAndGetPromotGameReadyInfo(resourceTypes);
    if (!target) return false;
    if (!target->resourceReadyGames.empty()) return true;
    return GetPromotResourceInfo(target, true, resourceTypes, nullptr) != nullptr;
}

PromotGameRecord PromotSystemManagers::GetPromotResourceInfo(PromotResourceReadyInfoPtr& target, bool requireReady,
                                                             std::vector<PromotResourceType>& resourceTypes,
                                                             const PromotGameRecord& cullItem) {
    if (!target || !CheckSameResourceTypesArray(target->resourceTypes, resourceTypes))
        target = ChechAndGetPromotGameReadyInfo(resourceTypes);
    if (!target) return nullptr;
    // The group supplies the ready list, while the source is the whole of promotGames.
    return ChooseGame(promotGames, target->resourceReadyGames, resourceTypes, requireReady, cullItem);
}

PromotResourceReadyInfoPtr PromotSystemManagers::ChechAndGetPromotGameReadyInfo(
    std::vector<PromotResourceType>& resourceTypes) {
    return ChechAndGetPromotGameReadyInfo(unSpeicalItemResourceReadyInfoList, resourceTypes);
}

PromotResourceReadyInfoPtr PromotSystemManagers::ChechAndGetPromotGameReadyInfo(
    std::vector<PromotResourceReadyInfoPtr>& list, std::vector<PromotResourceType>& resourceTypes) {
    if (resourceTypes.empty()) return nullptr;
    // Sorted in place, in the caller's own vector, so {B, A} and {A, B} share a group. A repeated
    // type is not removed and leads to a group of its own.
    if (resourceTypes.size() >= 2) std::sort(resourceTypes.begin(), resourceTypes.end());
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it && CheckSameResourceTypesArray((*it)->resourceTypes, resourceTypes)) return *it;
    auto group = std::make_shared<PromotResourceReadyInfo>();
    group->resourceTypes = resourceTypes;
    list.push_back(group);
    return group;
}

bool PromotSystemManagers::CheckSameResourceTypesArray(const std::vector<PromotResourceType>& a,
                                                       const std::vector<PromotResourceType>& b) {
    return a == b;
}

// Tells whether the first gameCount games are ready, asking for their downloads without the
// preload limit. It stops at the first game that is not, so games behind it are not requested yet.
bool PromotSystemManagers::IsPromotResourceReady(int gameCount, const std::vector<PromotResourceType>& resourceTypes) {
    // Asking for 5 of 3 games checks 3; with zero, a negative number or no games nothing is
    // checked and the answer is true.
    int n = std::min(gameCount, static_cast<int>(promotGames.size()));
    PromotGameList walk(promotGames.begin(), promotGames.begin() + std::max(n, 0));
    for (auto& g : walk)
        if (!g || !GameReady(*g, resourceTypes, true)) return false;
    return true;
}

// A ready list with games answers at once; only an empty one calls getGameFunc, and a missing
// function then means false.
bool PromotSystemManagers::IsPromotReady(const PromotGameList& list, const GetPromotGameFunc& getGameFunc) {
    return !list.empty() || (getGameFunc && getGameFunc(nullptr) != nullptr);
}

bool PromotSystemManagers::IsPromotReady(const PromotGameList& list, PromotResourceReadyInfoPtr& target,
                                         std::vector<PromotResourceType>& resourceTypes,
                                         const GetPromotGameFunc2& getGameFunc) {
    return !list.empty() || (getGameFunc && getGameFunc(target, resourceTypes, nullptr) != nullptr);
}

// ---------------------------------------------------------------- display requests

namespace {
// Empty references are dropped first, so a holder that is gone cannot keep the banner locked.
bool BannerLocked(std::vector<engine::Ref<engine::Object>>& holders) {
    std::erase_if(holders, [](const engine::Ref<engine::Object>& h) { return !h; });
    return !holders.empty();
}
}  // namespace

// Records the wish even when the banner is locked, which lets UnLockBanner show it later. Without
// options the previous ones are used again.
void PromotSystemManagers::ShowBannerAd(const PromotBannerShowOptions* options) {
    isBannerWantShowNow = true;
    PromotBannerShowOptions wanted = options ? *options : preBannerShowOptions;
    PromotSystemManagers* instance = Instance();
    bool ready = instance && instance->IsPromotBannerReady();
    // A live banner is reused only while games are ready and its position and size are unchanged;
    // otherwise it is loaded anew with the wanted options.
    if (Views().IsLive(PromotViewKind::Banner) && ready && wanted.Position == preBannerShowOptions.Position &&
        wanted.Size == preBannerShowOptions.Size) {
        Views().Display(PromotViewKind::Banner);
        Views().RelayoutBanner(wanted);
    } else {
        preBannerShowOptions = wanted;
        Views().LoadBanner(wanted);
    }
    // Comes last, so a locked banner is still loaded or laid out and then hidden.
    if (BannerLocked(lockBannerItems) || !enablePromot()) Views().Hide(PromotViewKind::Banner);
}

// Hiding afterwards also clears the wish, so the loaded banner does not appear by itself when a
// lock is released.
void PromotSystemManagers::LoadBanner(const PromotBannerShowOptions* options, bool hide) {
    ShowBannerAd(options);
    if (hide) HideBannerAd();
}

void PromotSystemManagers::HideBannerAd() {
    isBannerWantShowNow = false;
    if (Views().IsLive(PromotViewKind::Banner)) Views().Hide(PromotViewKind::Banner);
}

void PromotSystemManagers::DestroyBannerAd() {
    isBannerWantShowNow = false;
    if (Views().IsLive(PromotViewKind::Banner)) Views().Destroy(PromotViewKind::Banner);
}

// Hides the banner while item holds the lock. isBannerWantShowNow is left alone, so the wish to
// show it survives.
void PromotSystemManagers::LockBanner(engine::Object* item) {
    PromotSystemManagers* m = Recorded();
    if (!m || !item) return;
    // A holder is listed once however often it locks, so a single UnLockBanner releases it.
    for (auto& h : m->lockBannerItems)
        if (h.get() == item) return;
    if (m->Views().IsLive(PromotViewKind::Banner)) m->Views().Hide(PromotViewKind::Banner);
    m->lockBannerItems.emplace_back(item);
}

void PromotSystemManagers::UnLockBanner(engine::Object* item) {
    PromotSystemManagers* m = Recorded();
    if (!m || !item) return;
    auto it = std::find_if(m->lockBannerItems.begin(), m->lockBannerItems.end(),
                           [&](const engine::Ref<engine::Object>& h) { return h.get() == item; });
    if (it == m->lockBannerItems.end()) return;
    m->lockBannerItems.erase(it);
    // Shown again only when the last holder has let go and the banner was not hidden or destroyed
    // on request in the meantime.
    if (isBannerWantShowNow && m->lockBannerItems.empty()) m->ShowBannerAd();
}

// Combines wish, readiness, lock and a live view. As it asks for readiness, a call can also start
// downloads.
bool PromotSystemManagers::IsInShowingBanner() {
    PromotSystemManagers* m = Instance();
    if (!isBannerWantShowNow || !m || !m->IsPromotBannerReady()) return false;
    if (BannerLocked(m->lockBannerItems)) return false;
    return m->Views().IsLive(PromotViewKind::Banner);
}

std::string PromotSystemManagers::GetOptionsInfo(const PromotBannerShowOptions& options) {
    return std::string(options.Position == PromotBannerPosition::Top ? "Top" : "Botton") + "," +
           (options.Size == PromotBannerType::SmartBanner ? "SmartBanner" : "Banner");
}

// If nothing is ready no view opens, but the question itself has moved the downloads on for a
// later call.
void PromotSystemManagers::ShowInterstitialAds() {
    bool ready = IsPromotInterstitialReady();
    PromotDebug::Log("enablePromot" + Bool(enablePromot()) + " --> IsPromotInterstitialReady:" + Bool(ready));
    if (ready && enablePromot()) Views().Display(PromotViewKind::Interstitial);
}

void PromotSystemManagers::ShowFullScreenInterstitialAds() {
    bool ready = IsPromotFullScreenInterstitialReady();
    PromotDebug::Log("enablePromot" + Bool(enablePromot()) + " --> IsPromotFullScreenInterstitialReady:" + Bool(ready));
    if (ready && enablePromot()) Views().Display(PromotViewKind::FullScreenInterstitial);
}

bool PromotSystemManagers::OpenGameMarketPage() { return PromotPlatForm::OpenMarketPage(promotFlag.game_url); }

// Only the market page can report a failure; the branch that opens the view returns true.
bool PromotSystemManagers::OpenPromotMoreGames(bool isPublisher) {
    bool result = true;
    if (isPublisher) result = PromotPlatForm::OpenMarketPage(promotFlag.account_url);
    else Views().CheckAndCreate(PromotViewKind::MoreGames);
    PromotDebug::Log("Open Promot MoreGames : isPublisher" + Bool(isPublisher) + " -> result :" + Bool(result));
    return result;
}

bool PromotSystemManagers::InShowingPromotMoregames() const { return Views().IsActiveSelf(PromotViewKind::MoreGames); }

bool PromotSystemManagers::InShowingInterstitalTypePromotItem() const {
    return Views().IsActiveSelf(PromotViewKind::Interstitial) ||
           Views().IsActiveSelf(PromotViewKind::FullScreenInterstitial);
}

// ---------------------------------------------------------------- statistics

void PromotSystemManagers::AddClickEvent(const PromotResponseBodyGameInfo& game, SharedIdList resourceIds) {
    // Queued first, so a click that may not be sent yet waits for a later send.
    QueueEvent(StatKind::Click, game, std::move(resourceIds));
    TrySendEvents(StatKind::Click);
}

// With checkSendCondition false the record is only queued and goes out with a later send of
// displayed events.
void PromotSystemManagers::AddDisplayedEvent(const PromotResponseBodyGameInfo& game, SharedIdList resourceIds,
                                             bool checkSendCondition) {
    QueueEvent(StatKind::Displayed, game, std::move(resourceIds));
    if (checkSendCondition) TrySendEvents(StatKind::Displayed);
}

void PromotSystemManagers::QueueEvent(StatKind kind, const PromotResponseBodyGameInfo& game, SharedIdList resourceIds) {
    if (!resourceIds || resourceIds->empty()) {
        PromotDebug::LogError(game.name + " -> Null Promot Event Resource Ids of " + game.name + ", ");
        return;
    }
    auto& waiting = kind == StatKind::Click ? currentClickEventIds : currentDisplayedEventIds;
    waiting.emplace_back(game.game_id, std::move(resourceIds));
}

// Sends the waiting records of one kind as a batch, with at most one batch in flight and
// minSendEventOffsetTime between starts. Clicks and displays have their own timers, flags and
// lists.
void PromotSystemManagers::TrySendEvents(StatKind kind) {
    bool click = kind == StatKind::Click;
    float& last = click ? preSendClickEventTime : preSendDisplayEventTime;
    bool& inFlight = click ? clickSendInFlight_ : displaySendInFlight_;
    auto& waiting = click ? currentClickEventIds : currentDisplayedEventIds;
    auto& sending = click ? inSendingClickEventIds : inSendingDisplayedEventIds;
    // With an offset of 10 and a last send at 100, a call at 105 is held back because 100 > 95,
    // while at 110 the time test lets the batch go.
    float now = engine::Time::realtimeSinceStartup();
    // One send per kind at a time: records wait for the answer rather than going out twice.
    if (inFlight || last > now - minSendEventOffsetTime || waiting.empty()) return;
    // Set when the send starts, so a failed batch also waits for the full offset before the next
    // try.
    last = now;
    inFlight = true;
    sending.insert(sending.end(), waiting.begin(), waiting.end());
    waiting.clear();
    const char* name = click ? "SendClickEvent" : "SendDisplayedEvent";
    unsigned generation = initGeneration_;
    auto success = [this, click, name, generation](const PromotResponseBodyMessage& r) {
        // After Init the lists may hold newer records, and a late answer must not clear them or
        // release the flag of a newer send.
        if (generation != initGeneration_) return;
        (click ? inSendingClickEventIds : inSendingDisplayedEventIds).clear();
        (click ? clickSendInFlight_ : displaySendInFlight_) = false;
        PromotDebug::Log(std::string(name) + "Success:" + r.ToString());
    };
    auto failure = [this, click, name, generation](const std::string& f) {
        if (generation != initGeneration_) return;
        auto& back = click ? currentClickEventIds : currentDisplayedEventIds;
        auto& out = click ? inSendingClickEventIds : inSendingDisplayedEventIds;
        // Failed records go behind those queued meanwhile and wait for the next TrySendEvents;
        // nothing is resent from here.
        back.insert(back.end(), out.begin(), out.end());
        out.clear();
        (click ? clickSendInFlight_ : displaySendInFlight_) = false;
        PromotDebug::LogError(std::string(name) + "Fail:" + f);
    };
    if (click) StartRequest(ServerConnector::SendClickEvenst(success, failure, false, sending));
    else StartRequest(ServerConnector::SendDisplayedEvenst(success, failure, false, sending));
}

// ---------------------------------------------------------------- downloads

void PromotSystemManagers::ClampCacheResourceCount() {
    PromotCache::ClaimCachesDirFiles(maxVideoCacheResourceCount, maxImageCacheResourceCount);
}

PromotSystemManagers::LoaderPtr PromotSystemManagers::GetResourceLoader(
    bool forceLoad, const std::shared_ptr<PromotResponseBodyResourceInfo>& resourceInfo) {
    if (!resourceInfo) return nullptr;
    return GetResourceLoader(forceLoad, PromotResourceInfoLoaderArray::GetLoaders(items, resourceInfo->resource_type),
                             resourceInfo);
}

// Returns the one loader for a resource and pushes its download on with each call, which is how
// readiness checks drive the queue. Without forceLoad an unknown resource gives null.
PromotSystemManagers::LoaderPtr PromotSystemManagers::GetResourceLoader(
    bool forceLoad, LoaderList& list, const std::shared_ptr<PromotResponseBodyResourceInfo>& resourceInfo) {
    if (!resourceInfo) return nullptr;
    int at = PromotResourceInfoLoader::IndexOf(list, *resourceInfo);
    LoaderPtr loader;
    if (at < 0) {
        if (!forceLoad) return nullptr;
        loader = std::make_shared<PromotResourceInfoLoader>(resourceInfo);
        list.push_back(loader);
    } else {
        loader = list[static_cast<size_t>(at)];
        if (loader->resourceInfo->md5 != resourceInfo->md5) {
            // The old download, if any, must not deliver into the new record.
            std::lock_guard lock(loaderListLockObj);
            // Same id but other content: the loader leaves both lists, gives back its slot and
            // starts again from None, while its old coroutine meets a new generation and ends.
            // Holders of the loader follow it to the new record.
            PromotResourceInfoLoader::RemoveWithCheck(inRequestingInfoLoaderList, *loader);
            PromotResourceInfoLoader::RemoveWithCheck(waitingInfoLoaderList, *loader);
            loader->ResetInfo(resourceInfo);
        }
    }
    StartLoadResourceDatas(loader, 0);
    return loader;
}

// The pause doubles with each failure in a row, up to maxRetryDelay. With a base of 2 and a high
// enough limit, failures one to three give 2, 4 and 8 seconds. The loop ends at the limit, so a
// long row of failures cannot overflow the value.
float PromotSystemManagers::RetryDelay(const PromotResourceInfoLoader& loader) const {
    float delay = static_cast<float>(std::max(failReconnectDelay, 1));
    for (int i = 1; i < loader.failCount && delay < maxRetryDelay; ++i) delay *= 2;
    return std::min(delay, maxRetryDelay);
}

void PromotSystemManagers::StartReLoadFailResourceDatas(const LoaderPtr& infoLoader) {
    StartLoadResourceDatas(infoLoader, static_cast<float>(failReconnectDelay));
}

// Sends a loader down one of three ways: a timed wait, the waiting list when the slots are taken,
// or an immediate start. Repeated calls are harmless for a loader that is finished, running or
// already waiting for its retry.
void PromotSystemManagers::StartLoadResourceDatas(const LoaderPtr& infoLoader, float delay) {
    if (!infoLoader || infoLoader->state == State::Success) return;
    bool running = PromotResourceInfoLoader::Contains(inRequestingInfoLoaderList, *infoLoader);
    // Both tests are needed: a loader in the waiting list is also DelayInRequesting, but it holds
    // no slot and has to go on to the checks below.
    if (infoLoader->InRequesting() && running) return;
    if (infoLoader->retryScheduled) return;
    double now = engine::Time::unscaledTimeAsDouble();
    double wait = delay;
    // A failed loader waits at least for what is left of its pause: retryNotBefore 108 at time 105
    // gives 3 seconds even for a delay of 0.
    if (infoLoader->state == State::Failed) wait = std::max(wait, infoLoader->retryNotBefore - now);
    if (wait > 0) {
        // A retry waits on its own, without a download slot.
        PromotResourceInfoLoader::RemoveWithCheck(waitingInfoLoaderList, *infoLoader);
        infoLoader->state = State::DelayInRequesting;
        infoLoader->retryScheduled = true;
        StartCoroutine(RetryAfter(infoLoader, static_cast<float>(wait), infoLoader->generation));
        return;
    }
    // Zero or less means no limit. A loader without a slot goes to the end of the waiting list,
    // where StartLoadNextResourceDatas finds it.
    if (maxResourceLoading > 0 && static_cast<int>(inRequestingInfoLoaderList.size()) >= maxResourceLoading) {
        infoLoader->state = State::DelayInRequesting;
        PromotResourceInfoLoader::AddWithCheck(waitingInfoLoaderList, infoLoader);
        return;
    }
    PromotResourceInfoLoader::RemoveWithCheck(waitingInfoLoaderList, *infoLoader);
    // The slot is taken before the coroutine starts, because a load served from the cache contains
    // no wait and may soon reach EndLoadResourceDatas, which gives the slot back.
    PromotResourceInfoLoader::AddWithCheck(inRequestingInfoLoaderList, infoLoader);
    StartCoroutine(LoadResourceDatas(infoLoader, 0, infoLoader->generation));
}

// Holds its own pointer, so the loader outlives the wait. It does nothing if the loader was reset
// since the retry was scheduled.
engine::Routine PromotSystemManagers::RetryAfter(LoaderPtr infoLoader, float seconds, unsigned generation) {
    co_await engine::WaitForSecondsRealtime{seconds};
    if (infoLoader->generation != generation) co_return;
    // Must be false before the call below, which returns at once while a retry is scheduled.
    infoLoader->retryScheduled = false;
    infoLoader->retryNotBefore = 0;
    StartLoadResourceDatas(infoLoader, 0);
}

// Loads one resource in its slot: the cache file first, then the network, with SetData deciding
// between Success and Failed. Afterwards it records the outcome, frees the slot and starts the
// next loaders. The pointer is taken by value because a reference could dangle across a co_await.
engine::Routine PromotSystemManagers::LoadResourceDatas(LoaderPtr infoLoader, float delay, unsigned generation) {
    if (delay > 0) {
        infoLoader->state = State::DelayInRequesting;
        co_await engine::WaitForSeconds{delay};
    }
    if (infoLoader->generation != generation) co_return;
    infoLoader->state = State::InRequesting;
    // Refers into the current record, which ResetInfo can replace; the generation is therefore
    // compared after the download wait before info is used again.
    auto& info = *infoLoader->resourceInfo;
    std::string fileName = infoLoader->CacheFileName();
    std::string error, responseText;
    bool good = false;
    if (fileName.empty()) {
        // A record that cannot name its cache file is never fetched.
        infoLoader->SetData(std::nullopt);
    } else {
        std::vector<std::uint8_t> bytes;
        if (PromotCache::ReadCachesDirFile(fileName, bytes, maxResourceBytes) && !bytes.empty()) {
            // Tested here before SetData, so a file with a wrong digest is deleted and downloaded
            // again instead of making the loader fail.
            if (PromotResourceInfoLoader::Md5Hex(bytes) == info.md5) {
                good = infoLoader->SetData(std::move(bytes), true);
            } else {
                PromotDebug::LogError("Cache File MD5 changed, download again " + info.ToString());
                PromotCache::DeleteCachesDirFile(fileName);
            }
        }
        if (!good) {
            // Server data names the link: it gets no laxer rules than the API itself.
            CancelOnExit http{engine::Http::Get(info.url, {}, ServerConnector::RequestOptions(maxResourceBytes))};
            co_await http.request;
            if (infoLoader->generation != generation) co_return;
            error = http.request->error();
            responseText = http.request->text();
            // An empty body is a failure even without an error; SetData without bytes then sets
            // the state to Failed.
            if (error.empty() && !http.request->text().empty()) {
                const auto b = http.request->bytes();
                infoLoader->SetData(std::vector<std::uint8_t>(b.begin(), b.end()), true);
            } else {
                if (!error.empty()) PromotDebug::LogError("Download " + info.ToString() + " Error:" + error);
                infoLoader->SetData(std::nullopt);
            }
        }
    }
    // A finished type is noted once, and CheckAutoFreshResourceReadyGameList picks it up at its
    // next refresh.
    if (infoLoader->state == State::Success) {
        if (!Contains(requireAutoFreshResourceTypes, info.resource_type))
            requireAutoFreshResourceTypes.push_back(info.resource_type);
    } else {
        // Counted before RetryDelay reads it: the first failure gives 1 and so the base pause.
        ++infoLoader->failCount;
        infoLoader->retryNotBefore = engine::Time::unscaledTimeAsDouble() + RetryDelay(*infoLoader);
    }
    EndLoadResourceDatas(infoLoader);
    // A link counts as expired only if the code is in the error and the key word is in the body.
    if (error.find(expireErrorCode) != std::string::npos &&
        responseText.find(expireErrorKeyWord) != std::string::npos) {
        OnLinkExpired(infoLoader);
    } else {
        StartLoadNextResourceDatas(false);
    }
}

// Collects loaders with expired links, each id once, and fetches the lists again through
// Init(false) when enough have gathered. With a limit of 3, the third different loader triggers
// it.
void PromotSystemManagers::OnLinkExpired(const LoaderPtr& infoLoader) {
    PromotResourceInfoLoader::AddWithCheck(expiresUrlInfoLoaderList, infoLoader);
    if (static_cast<int>(expiresUrlInfoLoaderList.size()) >= maxExpiresResourceUrlCount) {
        double now = engine::Time::unscaledTimeAsDouble();
        // A server that keeps handing out stale links must not make us re-fetch the lists every frame.
        if (now - lastExpiredReInit_ >= minExpiredReInitInterval) {
            lastExpiredReInit_ = now;
            PromotDebug::LogError("Expired resource links: " + std::to_string(expiresUrlInfoLoaderList.size()) +
                                  " --> Init");
            // Init stops the coroutine this call comes from and empties the queue, so the old
            // queue must not be continued after it.
            Init(false);
            return;
        }
    }
    // While the interval has not passed, the collected loaders stay listed and the queue goes on;
    // the next expired link makes the same test again.
    StartLoadNextResourceDatas(false);
}

// Frees the slot of a finished load. A failed loader goes to the front of the waiting list, where
// a normal StartLoadNextResourceDatas passes over it; asking for its resource again schedules the
// retry.
void PromotSystemManagers::EndLoadResourceDatas(const LoaderPtr& infoLoader) {
    std::lock_guard lock(loaderListLockObj);
    if (infoLoader->state != State::Success && infoLoader->state != State::Failed) return;
    if (infoLoader->state == State::Failed && !PromotResourceInfoLoader::Contains(waitingInfoLoaderList, *infoLoader))
        waitingInfoLoaderList.insert(waitingInfoLoaderList.begin(), infoLoader);
    PromotResourceInfoLoader::RemoveWithCheck(inRequestingInfoLoaderList, *infoLoader);
}

// Fills free slots from the waiting list in its order. With reloadFail only the front loader is
// taken, failed or not, and a failed one still has to wait out its pause.
void PromotSystemManagers::StartLoadNextResourceDatas(bool reloadFail) {
    std::lock_guard lock(loaderListLockObj);
    auto slotFree = [&] {
        return maxResourceLoading <= 0 || static_cast<int>(inRequestingInfoLoaderList.size()) < maxResourceLoading;
    };
    if (waitingInfoLoaderList.empty() || !slotFree()) return;
    if (reloadFail) {
        StartLoadResourceDatas(waitingInfoLoaderList.front(), 0);
        return;
    }
    // Fill the free slots with the first waiting loaders that have not failed.
    LoaderList candidates;
    // Collected first, because StartLoadResourceDatas removes loaders from the waiting list and
    // would upset a loop over it.
    for (auto& l : waitingInfoLoaderList)
        if (l->state != State::Failed) candidates.push_back(l);
    for (auto& l : candidates) {
        // Tested before each start, since the start before it may have taken the last slot.
        if (!slotFree()) break;
        StartLoadResourceDatas(l, 0);
    }
}

}  // namespace PromotSystem
