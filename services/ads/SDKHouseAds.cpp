/*
 * Passes the hub's questions and requests on to the promotion manager and the more-games list.
 * Each call looks its target up afresh, and a missing one gives false, an empty string or no
 * action. The object in use sits behind Current, is made on first Get and can be replaced through
 * Set.
 */
#include "services/ads/SDKHouseAds.h"

#include "engine/loop/GameLoop.h"
#include "promotion/manager/PromotSystemManagers.h"
#include "promotion/protocol/ServerConnector.h"
#include "promotion/views/PromotMoreGamesList.h"

using PromotSystem::PromotMoreGamesList;
using PromotSystem::PromotSystemManagers;

namespace {
// A static inside a function exists by its first use, whatever order the files are initialised in.
std::shared_ptr<SDKHouseAds>& Current() {
    static std::shared_ptr<SDKHouseAds> current;
    return current;
}
// Drops a replacement too, so the next Get starts again with the default.
const int g_SDKHouseAdsResetHook = engine::GameLoop::AddResetHook([] { Current() = nullptr; });

PromotSystemManagers* M() { return PromotSystemManagers::Instance(); }
PromotMoreGamesList* L() { return PromotMoreGamesList::Instance(); }
}  // namespace

// The reference lasts only until Set or a reset replaces the object, so fetch it for each use
// rather than keeping it.
SDKHouseAds& SDKHouseAds::Get() {
    if (!Current()) Current() = std::make_shared<SDKHouseAds>();
    return *Current();
}

void SDKHouseAds::Set(std::shared_ptr<SDKHouseAds> houseAds) { Current() = std::move(houseAds); }

bool SDKHouseAds::enablePromot() { return M() && M()->enablePromot(); }
bool SDKHouseAds::hasLoadPromotGameList() { return M() && M()->hasLoadPromotGameList(); }
std::string SDKHouseAds::accountUrl() { return M() ? M()->promotFlag.account_url : ""; }
std::string SDKHouseAds::gameUrl() { return M() ? M()->promotFlag.game_url : ""; }
bool SDKHouseAds::IsPromotInterstitialReady() { return M() && M()->IsPromotInterstitialReady(); }
bool SDKHouseAds::IsPromotFullScreenInterstitialReady() { return M() && M()->IsPromotFullScreenInterstitialReady(); }
bool SDKHouseAds::IsPromotBannerReady() { return M() && M()->IsPromotBannerReady(); }
void SDKHouseAds::ShowInterstitialAds() {
    if (M()) M()->ShowInterstitialAds();
}
void SDKHouseAds::ShowFullScreenInterstitialAds() {
    if (M()) M()->ShowFullScreenInterstitialAds();
}
void SDKHouseAds::ShowBannerAd() {
    if (M()) M()->ShowBannerAd();
}
void SDKHouseAds::HideBannerAd() {
    // Goes through Recorded, unlike the showing calls, which use Instance.
    if (auto* m = PromotSystemManagers::Recorded()) m->HideBannerAd();
}
bool SDKHouseAds::IsInShowingBanner() { return PromotSystemManagers::IsInShowingBanner(); }
// Returns the manager's own static options, not a copy. The hub's CheckBannerOptions writes the
// wanted position and size through this reference.
PromotSystem::PromotBannerShowOptions& SDKHouseAds::preBannerShowOptions() {
    return PromotSystemManagers::preBannerShowOptions;
}
void SDKHouseAds::OpenGameMarketPage() {
    if (M()) M()->OpenGameMarketPage();
}
void SDKHouseAds::OpenPromotMoreGames(bool isPublisher) {
    if (M()) M()->OpenPromotMoreGames(isPublisher);
}

bool SDKHouseAds::MoreGamesListReady() {
    auto* list = PromotSystem::PromotMoreGamesList::Instance();
    return list && list->readyToShow();
}
void SDKHouseAds::MoreGamesListShowRightNow(Action success, Action fail) {
    // Without a list the success action is dropped and fail runs before this returns; either
    // action may be null.
    if (auto* list = PromotSystem::PromotMoreGamesList::Instance()) list->ShowAndCheckRightNow(std::move(success), std::move(fail));
    else if (fail) fail();
}
void SDKHouseAds::MoreGamesListShowAndCheck(Action success, Action fail, bool forceTimeOut) {
    if (auto* list = PromotSystem::PromotMoreGamesList::Instance()) list->ShowAndCheck(std::move(success), std::move(fail), forceTimeOut);
    else if (fail) fail();
}
// Judged by the server address alone; it says nothing about whether a connection works.
bool SDKHouseAds::PromotionConfigured() { return !PromotSystem::ServerConnector::address().empty(); }
void SDKHouseAds::MoreGamesListPrepare() {
    if (PromotMoreGamesList* list = L()) list->InitWithCheckTimeout();
}
bool SDKHouseAds::MoreGamesListShowing() {
    // Reads the recorded pointer directly instead of calling Instance, since this is only a
    // question about a list that already exists.
    PromotMoreGamesList* list = PromotMoreGamesList::_instance.get();
    return list && list->IsAlive() && list->InShowingPromotMoregameList();
}
