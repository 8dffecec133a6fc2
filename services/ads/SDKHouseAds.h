#pragma once
#include <functional>
#include <memory>
#include <string>

#include "promotion/manager/PromotViews.h"

// What the hub asks of the publisher's own advertisements: the promotion manager's readiness
// and display operations and the more-games list page. The default answers from the promotion
// manager; tests put their own in place.
class SDKHouseAds {
public:
    using Action = std::function<void()>;
    virtual ~SDKHouseAds() = default;

    virtual bool enablePromot();
    virtual bool hasLoadPromotGameList();
    virtual std::string accountUrl();
    virtual std::string gameUrl();
    virtual bool IsPromotInterstitialReady();
    virtual bool IsPromotFullScreenInterstitialReady();
    virtual bool IsPromotBannerReady();
    virtual void ShowInterstitialAds();
    virtual void ShowFullScreenInterstitialAds();
    virtual void ShowBannerAd();
    virtual void HideBannerAd();
    virtual bool IsInShowingBanner();
    virtual PromotSystem::PromotBannerShowOptions& preBannerShowOptions();
    virtual void OpenGameMarketPage();
    virtual void OpenPromotMoreGames(bool isPublisher);

    // The more-games list page; without one (no template) it is never ready and a request fails at once.
    virtual bool MoreGamesListReady();
    virtual void MoreGamesListShowRightNow(Action success, Action fail);
    virtual void MoreGamesListShowAndCheck(Action success, Action fail, bool forceTimeOut);
    // False while the promotion server is not set up: then the list can never come.
    virtual bool PromotionConfigured();
    // Readies the list page with its check time-out (the splash asks this first).
    virtual void MoreGamesListPrepare();
    virtual bool MoreGamesListShowing();

    static SDKHouseAds& Get();
    // Null puts the default back.
    static void Set(std::shared_ptr<SDKHouseAds> houseAds);
};
