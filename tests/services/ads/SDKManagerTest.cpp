/*
 * Checks the ad hub against a simulated ad network and a fake house-ad side that records the calls
 * it gets. Tests set what is ready, call the hub, run frames so that events are delivered, and
 * then read what is showing, the recorded calls, the opened addresses and the counts in Prefs. Two
 * of them are tables that pin down the order in which ad kinds are chosen. The hub remembers a
 * single reward receiver at a time, and the reward tests follow that receiver from request to
 * payment, replacement or loss.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/main/AppVersionAction.h"
#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "services/ads/AppInfos.h"
#include "services/ads/SDKComponent.h"
#include "tests/services/ads/AdsFixture.h"

using namespace engine;
using adstest::AdsTest;
using Kind = SDKManager::InterstitialAdsType;

namespace {

// Stands where a reward button would: the hub calls it back, and the counters show how often each
// call came.
class Receiver : public SDKComponent {
public:
    int rewards = 0;
    int refreshes = 0;
    void OnRewardAdCompleted() override { ++rewards; }
    void FreashData() override { ++refreshes; }
};

class SDKManagerTest : public AdsTest {
protected:
    // The hub with the network's interstitial and rewarded video filled or not.
    SDKManager* HubWith(bool interstitial, bool rewarded) {
        // Fill is set before Hub() because the tests expect readiness to match it as soon as the
        // hub is returned.
        AdNetworkService::SetFill(AdKind::Interstitial, interstitial);
        AdNetworkService::SetFill(AdKind::RewardedVideo, rewarded);
        return Hub();
    }
    Receiver* MakeReceiver(const std::string& name) {
        return GameObject::Create(name)->AddComponent<Receiver>();
    }
    // Plays the rewarded video on screen to its end and closes it.
    void WatchToEnd() {
        // Finishing earns the reward, and the frames that follow deliver it before the close.
        AdNetworkService::FinishRewardedVideo();
        Frames(2);
        AdNetworkService::CloseRewardedVideo();
        Frames(2);
    }
};

// Start-up has to leave one hub with its settings, the ad and promotion managers and the version
// check in place.
TEST_F(SDKManagerTest, StartUpMakesTheServicesOnceAndKeepsTheHubAcrossScenes) {
    SDKManager* hub = Hub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameObject()->name, "SDKManager");
    EXPECT_TRUE(hub->appInfos) << "the template brings the store settings";
    EXPECT_TRUE(hub->publisherInfos);
    EXPECT_NE(AdNetworkManagers::Recorded(), nullptr);
    EXPECT_TRUE(AdNetworkService::IsInitialized());
    EXPECT_NE(PromotSystem::PromotSystemManagers::Recorded(), nullptr);
    EXPECT_NE(GameObject::Find("AppVersionAction"), nullptr);
    EXPECT_TRUE(log.Contains("End VersionAction Checker"));
    EXPECT_EQ(SDKManager::Instance(), hub);

    // A second hub placed later destroys itself.
    GameObject::Create("Another")->AddComponent<SDKManager>();
    // The extra hub needs a frame to remove itself; Instance() must still give the first one
    // afterwards.
    Frames(1);
    EXPECT_EQ(FindObjectsOfType<SDKManager>().size(), 1u);
    EXPECT_EQ(SDKManager::Instance(), hub);
}

// Each row sets which kinds are ready and names the one that must show, together with the one
// count that must rise.
TEST_F(SDKManagerTest, TheInterstitialChainTakesTheFirstReadyKindAndCountsIt) {
    struct Case {
        const char* what;
        // The first five are readiness, ignoreList and allowReward are passed to the call, and
        // switchOn is the hub's interstitial switch.
        bool network, list, house, full, reward, ignoreList, switchOn, allowReward;
        const char* shown;    // "" nothing
        const char* counted;  // the count's text, "" none
    };
    // The order is network, list page, house interstitial, full-screen house, then rewarded video.
    // Both house kinds share one count text. With the switch off, a ready network ad still wins
    // the chain and is counted but does not show, and the rewarded video is not used even when it
    // is allowed.
    const Case cases[] = {
        {"network before everything", true, true, true, true, true, false, true, true, "network", "interstitial popup times {0}"},
        {"list page next", false, true, true, true, true, false, true, true, "list page", "house-ad page popup times {0}"},
        {"list page ignored", false, true, true, false, false, true, true, true, "house interstitial", "house interstitial popup times {0}"},
        {"house before full-screen", false, false, true, true, false, false, true, true, "house interstitial", "house interstitial popup times {0}"},
        {"full-screen house", false, false, false, true, false, false, true, true, "full-screen interstitial", "house interstitial popup times {0}"},
        {"rewarded video in its place", false, false, false, false, true, false, true, true, "rewarded", "reward interstitial popup times {0}"},
        {"rewarded not allowed", false, false, false, false, true, false, true, false, "", ""},
        {"nothing ready", false, false, false, false, false, false, true, true, "", ""},
        {"switch off: network counted, not shown", true, false, false, false, true, false, false, true, "", "interstitial popup times {0}"},
        {"switch off: list page still shown", false, true, false, false, false, false, false, true, "list page", "house-ad page popup times {0}"},
        {"switch off: no rewarded video", false, false, false, false, true, false, false, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row gets a fresh world. SetUp here pairs with TearDown at the end of the row, and
        // the SetUp after the loop gives gtest's own TearDown something to take down.
        GameLoop::ResetAll();
        SetUp();
        SDKManager* hub = HubWith(c.network, c.reward);
        house->list = c.list;
        house->interstitial = c.house;
        house->fullScreen = c.full;
        if (!c.switchOn) hub->CloseInterstitialAllTheTime();
        // Checks the row's starting point first, so a wrong choice below can't come from an ad
        // that failed to load.
        ASSERT_EQ(hub->IsInterstitialAdReady(), c.network);
        ASSERT_EQ(hub->IsRewardAdReady(), c.reward);

        SDKManager::ShowInterstitialAdByCheckAllAdTypes(c.ignoreList, "menu", c.allowReward);
        Frames(1);
        // The network's own state is asked first, and only then the last call the house side
        // recorded. With neither, the text is empty, as in the "nothing ready" rows.
        std::string shown = AdNetworkService::IsInterstitialShowing()     ? "network"
                            : AdNetworkService::IsRewardedVideoShowing() ? "rewarded"
                            : house->calls.empty()                       ? ""
                                                                         : house->calls.back();
        EXPECT_EQ(shown, c.shown);
        // All four texts are checked, so a count raised under the wrong text fails as well as a
        // missing one. An empty expectation matches none and demands four zeros.
        for (const char* text : {"interstitial popup times {0}", "house-ad page popup times {0}",
                                 "house interstitial popup times {0}", "reward interstitial popup times {0}"})
            EXPECT_EQ(Prefs::GetInt(std::string("menu_") + text, 0), std::string(text) == c.counted ? 1 : 0) << text;
        TearDown();
    }
    SetUp();
}

TEST_F(SDKManagerTest, AnEmptyMenuNameCountsNothingButStillShows) {
    HubWith(true, false);
    SDKManager::ShowInterstitialAdByCheckAllAdTypes(false, "", true);
    EXPECT_TRUE(AdNetworkService::IsInterstitialShowing());
    // This is the key that joining an empty menu name to the text would have produced.
    EXPECT_FALSE(Prefs::HasKey("_interstitial popup times {0}"));
}

// Covers the choice of kind alone, without showing anything. A ready network interstitial wins
// even when a house kind was asked for, and with nothing ready the asked kind comes back
// unchanged.
TEST_F(SDKManagerTest, DetectTargetAdTypeFollowsTheOrderAndSwapsHouseKindsOnHalfTheDraws) {
    struct Case {
        Kind asked;
        bool network, house, full;
        int draw;
        Kind result;
    };
    // With both house kinds ready, a draw of 50 or less swaps to the other one and 51 does not.
    // Asking for InterstitialAd starts from the plain house kind, so 50 gives full-screen and 51
    // gives house. With only one ready, the draw changes nothing: the house request with only
    // full-screen ready gets full-screen at 51.
    const Case cases[] = {
        {Kind::InterstitialAd, false, false, false, 0, Kind::InterstitialAd},
        {Kind::InterstitialAd, false, true, false, 0, Kind::InterstitialHouseAd},
        {Kind::InterstitialAd, false, true, true, 50, Kind::FullScreenInterstitialHouseAd},
        {Kind::InterstitialAd, false, true, true, 51, Kind::InterstitialHouseAd},
        {Kind::InterstitialHouseAd, false, false, false, 0, Kind::InterstitialHouseAd},
        {Kind::InterstitialHouseAd, false, false, true, 51, Kind::FullScreenInterstitialHouseAd},
        {Kind::FullScreenInterstitialHouseAd, false, true, true, 51, Kind::FullScreenInterstitialHouseAd},
        {Kind::FullScreenInterstitialHouseAd, false, true, true, 50, Kind::InterstitialHouseAd},
        {Kind::FullScreenInterstitialHouseAd, false, false, false, 0, Kind::FullScreenInterstitialHouseAd},
        // Once the network's interstitial is loaded it stays ready.
        {Kind::InterstitialAd, true, true, true, 0, Kind::InterstitialAd},
        {Kind::InterstitialHouseAd, true, false, false, 99, Kind::InterstitialAd},
    };
    // One hub serves all rows, which is why those with the network ready stand last.
    SDKManager* hub = HubWith(false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(InterstitialAdsTypeName(c.asked) + " draw " + std::to_string(c.draw));
        AdNetworkService::SetFill(AdKind::Interstitial, c.network);
        // Changing the fill does not load an ad by itself; a network round has to pass first.
        if (c.network && !hub->IsInterstitialAdReady()) Network();
        house->interstitial = c.house;
        house->fullScreen = c.full;
        ASSERT_EQ(hub->IsInterstitialAdReady(), c.network);
        // Replaces the random draw with the row's number, so the swap is predictable.
        SDKManager::houseSwapDraw = [&] { return c.draw; };
        EXPECT_EQ(hub->DetectTargetAdType(c.asked), c.result);
    }
}

TEST_F(SDKManagerTest, TheRewardGoesOnceToTheLastAskerAndNeverToOneThatIsGone) {
    SDKManager* hub = HubWith(false, true);
    Receiver* first = MakeReceiver("First");
    Receiver* second = MakeReceiver("Second");
    hub->WatchRewardAd(first);
    hub->WatchRewardAd(second);  // the same video: the second asker replaces the first
    Frames(1);
    WatchToEnd();
    EXPECT_EQ(first->rewards, 0);
    EXPECT_EQ(second->rewards, 1);

    // A second reward event with no new request pays nobody.
    AdNetworkService::events().rewardedVideoRewarded.Raise({});
    EXPECT_EQ(second->rewards, 1);

    // Asked while no video is ready: nothing shows, and the asker is paid by the next video.
    ASSERT_FALSE(hub->IsRewardAdReady());
    Receiver* third = MakeReceiver("Third");
    hub->WatchRewardAd(third);
    EXPECT_TRUE(log.Contains("ShowRewardVideo : False"));
    Network();
    ASSERT_TRUE(hub->IsRewardAdReady());
    // Shown on the service directly, not through the hub: the payment below proves that the
    // earlier request was kept.
    AdNetworkService::ShowRewardedVideo();
    Frames(1);
    WatchToEnd();
    EXPECT_EQ(third->rewards, 1);

    // The asker leaves the screen while the video plays.
    Network();
    Receiver* leaving = MakeReceiver("Leaving");
    hub->WatchRewardAd(leaving);
    // The receiver is gone a frame before the video ends, so the hub finds an empty target and
    // logs an error in place of a call.
    Destroy(leaving->gameObject());
    Frames(1);
    WatchToEnd();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Null Error rewardResultMessTarget"));
}

// Two seconds of playing are not enough; only a finished video pays, and here none of the finish
// calls is made.
TEST_F(SDKManagerTest, ClosingTheVideoEarlyPaysNothing) {
    SDKManager* hub = HubWith(false, true);
    Receiver* r = MakeReceiver("R");
    hub->WatchRewardAd(r);
    Seconds(2);
    AdNetworkService::CloseRewardedVideo();
    Frames(2);
    EXPECT_EQ(r->rewards, 0);
    EXPECT_FALSE(AdNetworkService::IsRewardedVideoShowing());
}

TEST_F(SDKManagerTest, SwitchesAreStoredAndReadBackByTheNextHub) {
    SDKManager* hub = Hub();
    Receiver* r = MakeReceiver("R");
    hub->CloseBannerAllTheTime();
    hub->CloseInterstitialAllTheTime();
    // The -1 fallback tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs::GetInt(SDKManager::kBannerOpenKey, -1), 0);
    EXPECT_EQ(Prefs::GetInt(SDKManager::kInterstitialOpenKey, -1), 0);
    EXPECT_EQ(r->refreshes, 0) << "the setters tell nobody";
    hub->FreashSDKComponents();
    EXPECT_EQ(r->refreshes, 1);
    r->SetEnabled(false);
    hub->FreashSDKComponents();
    EXPECT_EQ(r->refreshes, 1) << "only enabled components hear it";

    // The network interstitial was asked for by kind here, and the closed switch still keeps it
    // off the screen.
    hub->ShowInterstitialAds(Kind::InterstitialAd, false);
    Frames(1);
    EXPECT_FALSE(AdNetworkService::IsInterstitialShowing());

    // The next run's hub reads the stored switches.
    Destroy(hub->gameObject());
    Frames(1);
    // The old hub is destroyed and the statics cleared, but Prefs is kept, so Instance() builds a
    // hub that can know the switches only from storage.
    SDKManager::ResetStatics();
    SDKManager* next = SDKManager::Instance();
    EXPECT_FALSE(next->isBannerAdOpen);
    EXPECT_FALSE(next->isInterstitialAdOpen);
}

TEST_F(SDKManagerTest, RatePageAndLinksPreferTheServersAddressesAndAlwaysDisableTheRatePrompt) {
    SDKManager* hub = Hub();
    // Both routes to the rate page must set this flag: first the store page opened directly, then
    // the one handled by the house side.
    EXPECT_FALSE(hub->IsRatemeDisabled());
    hub->ShowGameRatePage();
    EXPECT_TRUE(hub->IsRatemeDisabled());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.studio.drivinggame")
        << "the desktop opens the store's web page";

    // Cleared so that the second check proves something; the flag would still be set from the
    // first call.
    hub->ResetRateme();
    house->game = "https://play.google.com/store/apps/details?id=other";
    hub->ShowGameRatePage();
    EXPECT_TRUE(hub->IsRatemeDisabled());
    EXPECT_EQ(house->calls.back(), "game page");
    EXPECT_EQ(hub->GetGameMarketUrl(), house->game);

    // The publisher page: the server's account page while promotion is on, else the settings.
    hub->GoToPublisherPage();
    // No account page is set yet, so the address comes from the settings; once one is set, the
    // house side takes the call.
    EXPECT_EQ(opened.back(), "https://play.google.com/store/apps/developer?id=Studio");
    house->account = "https://play.google.com/store/apps/dev?id=1";
    hub->GoToPublisherPage();
    EXPECT_EQ(house->calls.back(), "publisher more-games");

    // More games: the publisher page until a promoted list is there, with a tap count.
    house->account.clear();
    // Measured from here because earlier steps opened pages too. The first call adds one page and
    // the window adds none, while the list page is tried, fails and adds the second, giving before
    // + 2.
    std::size_t before = opened.size();
    hub->OpenMoreGames(false, MoreGameDialogType::TapSperatorMoreGame, "menu");
    EXPECT_EQ(opened.size(), before + 1);
    EXPECT_EQ(Prefs::GetInt("menu tap times {0}", 0), 1);
    house->gameList = true;
    // Neither of the later calls passes a menu name; the first one did, and raised that menu's tap
    // count to 1.
    hub->OpenMoreGames(false, MoreGameDialogType::TapSperatorMoreGame, "");
    EXPECT_EQ(house->calls.back(), "more-games window");
    hub->OpenMoreGames(false, MoreGameDialogType::SplashMoreGameList, "");
    EXPECT_EQ(house->calls.back(), "list page checked");
    EXPECT_EQ(opened.size(), before + 2) << "a list page that cannot show falls back to the publisher page";

    hub->OpenTwitter();
    EXPECT_EQ(opened.back(), "https://twitter.com/studio_games");
}

TEST_F(SDKManagerTest, TimeHelpers) {
    using namespace std::chrono;
    // 86400 s is one day and 3661 s is 1 h 1 min 1 s, which gives 01:01:01 on 2 January 1970, plus
    // 42 ms.
    auto t = system_clock::time_point{} + seconds(86400 + 3661) + milliseconds(42);
    EXPECT_EQ(SDKManager::TotalSecondFormTimeStart(t), 86400 + 3661);
    // t minus a moment 1.5 s later is -1.5 s. Dropping the fraction gives -1, where rounding down
    // would give -2.
    EXPECT_EQ(SDKManager::TotalSecondFormTimeStart(t, t + milliseconds(1500)), -1) << "truncated toward zero";
    // Milliseconds are padded to three digits, so 42 is written as 042.
    EXPECT_EQ(SDKManager::DateTimeToFullString(t), "1970/01/02 01:01:01.042");
}

}  // namespace
