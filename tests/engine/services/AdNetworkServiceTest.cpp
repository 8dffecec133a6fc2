/*
 * Plays simulated ads against the engine's clock and checks which events come back and when. The
 * fixture sets short timings and subscribes handlers that append a line to one shared log, which
 * the tests compare with what they expect. Handlers run only while a receiver component is in a
 * scene, so each test has to advance frames or seconds between an action and its check.
 */
#include "engine/services/AdNetworkService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/device/Settings.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class AdNetworkServiceTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AdNetworkService::Config c;
        // Tests wait 1.1 seconds to get past this latency, and 3.1 to get past the video length
        // below.
        c.loadLatency = 1;
        c.rewardedLength = 3;
        AdNetworkService::ConfigureForTesting(c);
        auto& e = AdNetworkService::events();
        e.bannerLoaded.Add([this] { seen.push_back("banner loaded"); });
        e.interstitialReady.Add([this] { seen.push_back("interstitial ready"); });
        e.interstitialLoadFailed.Add([this](AdNetworkError err) { seen.push_back("interstitial failed " + std::to_string(err.code)); });
        e.interstitialClosed.Add([this] { seen.push_back("interstitial closed"); });
        e.rewardedVideoRewarded.Add([this](AdNetworkPlacement p) { seen.push_back("rewarded " + std::to_string(p.rewardAmount)); });
        e.rewardedVideoClosed.Add([this] { seen.push_back("rewarded closed"); });
        GameObject::Create("Receiver")->AddComponent<AdNetworkEvents>();
        // Init also starts fetching a rewarded video, which is why no test asks for one.
        AdNetworkService::Init("key", {"rewardedvideo", "interstitial", "banner"});
    }
    void TearDown() override {
        // Settings written by a test would otherwise carry over into the next one.
        Settings::Reset();
        EngineTest::TearDown();
    }
    // Invokes the click handler directly, with no pointer input. A failed assertion leaves only
    // this helper, and the calling test goes on.
    static void Press(const char* path) {
        GameObject* go = GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        go->GetComponent<Button>()->onClick.Invoke();
    }
    std::vector<std::string> seen;
};

TEST_F(AdNetworkServiceTest, LoadsTakeTheirTimeAndEventsArriveThroughTheReceiver) {
    AdNetworkService::LoadInterstitial();
    AdNetworkService::LoadBanner(AdBannerSize::Smart, AdBannerPosition::Bottom);
    // Hiding does not cancel the load: the banner still finishes and reports, but stays off screen
    // until DisplayBanner.
    AdNetworkService::HideBanner();
    Seconds(0.5);
    EXPECT_FALSE(AdNetworkService::IsInterstitialReady());
    Seconds(0.6);
    EXPECT_TRUE(AdNetworkService::IsInterstitialReady());
    EXPECT_TRUE(AdNetworkService::IsRewardedVideoAvailable());
    EXPECT_TRUE(AdNetworkService::IsBannerLoaded());
    EXPECT_FALSE(AdNetworkService::IsBannerOnScreen()) << "hidden while it loaded";
    AdNetworkService::DisplayBanner();
    EXPECT_TRUE(AdNetworkService::IsBannerOnScreen());
    EXPECT_EQ(seen, (std::vector<std::string>{"interstitial ready", "banner loaded"}));

    // Without a receiver in the scenes, events wait.
    Destroy(GameObject::Find("Receiver"));
    Frames(1);
    AdNetworkService::ShowInterstitial();
    Press("AdNetworkInterstitial/Close");
    Frames(2);
    // The close is queued: the ad is already gone, yet the log still holds just the two load
    // events.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(AdNetworkService::IsInterstitialShowing());
    GameObject::Create("Receiver")->AddComponent<AdNetworkEvents>();
    Frames(1);
    EXPECT_EQ(seen.back(), "interstitial closed");
}

TEST_F(AdNetworkServiceTest, ARewardedVideoPaysAtItsEndNotWhenClosedEarly) {
    Seconds(1.1);
    ASSERT_TRUE(AdNetworkService::IsRewardedVideoAvailable());
    AdNetworkService::ShowRewardedVideo();
    EXPECT_FALSE(AdNetworkService::IsRewardedVideoAvailable());
    Frames(1);
    EXPECT_EQ(GameObject::Find("AdNetworkRewardedVideo/Card/Countdown")->GetComponent<Text>()->text(), "Reward in 3");
    // Half of the 3 seconds, so closing now logs the close and no reward.
    Seconds(1.5);
    Press("AdNetworkRewardedVideo/Close");
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"rewarded closed"}));

    Seconds(1.1);  // the next video
    AdNetworkService::ShowRewardedVideo();
    // The reward is logged when the video runs out, before Close is pressed.
    Seconds(3.1);
    EXPECT_EQ(GameObject::Find("AdNetworkRewardedVideo/Card/Countdown")->GetComponent<Text>()->text(), "Reward earned");
    EXPECT_EQ(seen.back(), "rewarded 1");
    Press("AdNetworkRewardedVideo/Close");
    Frames(1);
    EXPECT_EQ(seen.back(), "rewarded closed");
}

TEST_F(AdNetworkServiceTest, NoFillFailsWithTheConfiguredCodeAndSettingsConfigureIt) {
    AdNetworkService::SetFill(AdKind::Interstitial, false);
    AdNetworkService::LoadInterstitial();
    Seconds(1.1);
    // SetUp leaves failureCode alone, so 509 is the default.
    EXPECT_EQ(seen.back(), "interstitial failed 509");

    // Drops the configuration from SetUp, so the values below come from Settings: latency 2, not
    // 1.
    AdNetworkService::Reset();
    Settings::Set({{"adNetwork", {{"interstitialFill", false}, {"loadLatency", 2}, {"failureCode", 7}, {"manual", "yes"}}}});
    const auto& c = AdNetworkService::Configuration();
    EXPECT_FALSE(c.interstitialFill);
    EXPECT_EQ(c.loadLatency, 2);
    EXPECT_EQ(c.failureCode, 7);
    EXPECT_FALSE(c.manual) << "a broken value keeps its default";
}

}  // namespace
