// The advertising test screens over the hub with the ad network in manual mode: the panel's
// console, its switches, the banner drop-downs and the demo screen's operations.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/canvas/InputField.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/GameObject.h"
#include "engine/services/AdNetworkService.h"
#include "services/ads/SDKBannerAdComponent.h"
#include "services/testing/AdsTestDemo.h"
#include "services/testing/SDKBannarTest.h"
#include "services/testing/SDKDemoScene.h"
#include "tests/services/ads/AdsFixture.h"
#include "ui/dropdown/DropDownItem.h"
#include "ui/scroll/ScrollableText.h"

using namespace engine;

namespace {

class AdTestScreens : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        hub = Hub();
        wrapper = AdNetworkManagers::Recorded();
        ASSERT_NE(wrapper, nullptr);
    }
    // Builds the panel with a console and a refetch switch, and runs one frame so that its
    // start-up code has connected the console to the wrapper before a test appends lines.
    AdsTestDemo* Panel() {
        GameObject* go = GameObject::Create("AdsTest");
        // Kept inactive until console and autoRefetch are set, since the panel uses both when it
        // starts.
        go->SetActive(false);
        auto* console = GameObject::Create("Console")->AddComponent<ScrollableText>();
        auto* demo = go->AddComponent<AdsTestDemo>();
        demo->console = console;
        demo->autoRefetch = GameObject::Create("Refetch")->AddComponent<Toggle>();
        go->SetActive(true);
        Frames(1);
        return demo;
    }
    SDKManager* hub = nullptr;
    AdNetworkManagers* wrapper = nullptr;
};

TEST_F(AdTestScreens, TheConsoleNumbersTheWrappersLinesUntilThePanelIsSwitchedOff) {
    wrapper->showDebugLog = true;
    // Set before the panel is built, because the switch copies this value at start-up.
    wrapper->autoRefetchWhileFetchFail = false;
    AdsTestDemo* demo = Panel();
    EXPECT_FALSE(demo->autoRefetch->isOn());  // the switch shows the wrapper's setting
    wrapper->Append("first");
    wrapper->Append("second");
    ASSERT_EQ(demo->console->messages.size(), 2u);
    // Each line behind the count of lines before it (inside the console's colour tag).
    EXPECT_NE(demo->console->messages[0].find(">0--> AdNetworkManagers.first"), std::string::npos) << demo->console->messages[0];
    // The number is the count of earlier lines, so the second line carries 1.
    EXPECT_NE(demo->console->messages[1].find(">1--> AdNetworkManagers.second"), std::string::npos);

    // Added once after the scene starts: off and on again, the console stays silent.
    demo->gameObject()->SetActive(false);
    demo->gameObject()->SetActive(true);
    Frames(1);
    wrapper->Append("third");
    EXPECT_EQ(demo->console->messages.size(), 2u);
    // An empty callback shows that the panel really let go of the wrapper, and is not merely
    // dropping lines it still receives.
    EXPECT_TRUE(wrapper->additionLogInfo.empty());
}

TEST_F(AdTestScreens, SwitchesAndButtonsReachTheHubAndTheWrapper) {
    AdsTestDemo* demo = Panel();
    demo->ToggleAutoFetch(false);
    EXPECT_FALSE(wrapper->autoRefetchWhileFetchFail);
    demo->ToggleShowHouseAdsWhileNoInterstitialAd(true);
    EXPECT_TRUE(hub->showHouseAdWhileNoInterstitialAds);
    // Turned on first, so that the false below can only come from the panel's switch.
    wrapper->showDebugLog = true;
    demo->ToggleAdNetworkDebug(false);
    EXPECT_FALSE(wrapper->showDebugLog);
    EXPECT_FALSE(AdNetworkService::AdaptersDebug());
    demo->ToggleAdNetworkDebug(true);
    EXPECT_TRUE(AdNetworkService::AdaptersDebug());

    demo->ShowBannerAd();
    // The ad network is in manual mode and answers when the test lets it, so the banner appears
    // only after this step.
    Network();
    EXPECT_TRUE(AdNetworkService::IsBannerOnScreen());
    demo->HideBannerAd();
    Frames(1);
    EXPECT_FALSE(AdNetworkService::IsBannerOnScreen());

    // A rewarded video pays the panel, which says so in its console.
    if (!hub->IsRewardAdReady()) Network();
    ASSERT_TRUE(hub->IsRewardAdReady());
    demo->ShowRewardVideo();
    Frames(1);
    // Finishing and closing are separate events, as they are for a player: the video runs to its
    // end first and is closed afterwards, with frames between them for the callbacks.
    AdNetworkService::FinishRewardedVideo();
    Frames(2);
    AdNetworkService::CloseRewardedVideo();
    Network();
    const auto& lines = demo->console->messages;
    // Other lines may stand around this one and its number may vary, so the search looks only for
    // the text from the arrow on.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("--> OnRewardAdCompleted") != std::string::npos; }));
}

// The banner test's drop-downs, as lists of names without their element views.
class BannerDropDowns : public AdTestScreens {
protected:
    void SetUp() override {
        AdTestScreens::SetUp();
        GameObject* go = GameObject::Create("BannerTest");
        // The test component must find its loader and all its drop-downs when it starts, so the
        // object is activated only after they are assigned.
        go->SetActive(false);
        loader = go->AddComponent<SDKBannerAdComponent>();
        test = go->AddComponent<SDKBannarTest>();
        test->bannerLoader = loader;
        // Each option gets two drop-downs, so the tests can change one copy and watch the other
        // follow.
        for (auto* list : {&test->bannerSizeTypeItemList, &test->positionTypeItemList, &test->bannerPromotOptionTypeItemList})
            for (int i = 0; i < 2; ++i) list->emplace_back(GameObject::Create("DropDown")->AddComponent<DropDownItem>());
        go->SetActive(true);
        Frames(1);
        // Lets the banner asked for during set-up finish loading, so later load counts measure
        // only what a choice causes.
        Network();
    }
    static void Choose(DropDownItem* d, const std::string& value) {
        d->itemList.push_back(value);  // a name the list may not offer, as a typo in a scene would
        d->SetValue(value);
    }
    SDKBannerAdComponent* loader = nullptr;
    SDKBannarTest* test = nullptr;
};

TEST_F(BannerDropDowns, TheGroupsShowTheLoadersOptionsAndAChoiceReloadsTheBanner) {
    // The checks take a drop-down from different positions in the lists, as every copy should show
    // the loader's current option.
    EXPECT_EQ(test->bannerSizeTypeItemList[1]->Value(), "SmartBanner");
    EXPECT_EQ(test->positionTypeItemList[0]->Value(), "TOP");
    EXPECT_EQ(test->bannerPromotOptionTypeItemList[0]->Value(), "None");
    // Set-up has already loaded banners, so the test compares with this count and not with zero.
    int loads = AdNetworkService::LoadCount(AdKind::Banner);

    Choose(test->positionTypeItemList[0].get(), "BOTTOM");
    EXPECT_EQ(loader->ShowOption.Position, AdNetworkBannerPosition::BOTTOM);
    EXPECT_EQ(test->positionTypeItemList[1]->Value(), "BOTTOM");  // the other copy follows
    // Only growth is required, so the choice may cause more than one load.
    EXPECT_GT(AdNetworkService::LoadCount(AdKind::Banner), loads);

    Choose(test->bannerPromotOptionTypeItemList[1].get(), "ForcePromotBanner");
    EXPECT_EQ(loader->promotBannerOption, SDKBannerAdComponent::PromotBannerOption::ForcePromotBanner);
    EXPECT_EQ(test->bannerPromotOptionTypeItemList[0]->Value(), "ForcePromotBanner");
}

TEST_F(BannerDropDowns, ANameThatIsNoOptionKeepsTheOldValue) {
    Choose(test->bannerSizeTypeItemList[0].get(), "Huge");
    // The loader keeps its size, and the other drop-down still shows it; the rejected name is left
    // to the log.
    EXPECT_EQ(loader->ShowOption.Size, PromotBannerType::SmartBanner);
    EXPECT_EQ(test->bannerSizeTypeItemList[1]->Value(), "SmartBanner");
    EXPECT_TRUE(log.Contains("Huge"));
}

TEST_F(AdTestScreens, TheDemoSceneAsksForAnInterstitialOnArrivalAndCountsByItsField) {
    Network();
    // Counted before the scene object wakes, so that exactly one more show can be put down to its
    // arrival.
    int shows = AdNetworkService::ShowCount(AdKind::Interstitial);
    GameObject* go = GameObject::Create("Demo");
    go->SetActive(false);
    auto* demo = go->AddComponent<SDKDemoScene>();
    demo->levelIndexInputField = GameObject::Create("Count")->AddComponent<InputField>();
    // The count is static and outlives the scene object, so it is set to 0 here and again at the
    // end to keep other tests independent.
    SDKDemoScene::count = 0;
    go->SetActive(true);  // an empty game scene name is in every scene's name
    Frames(1);
    EXPECT_EQ(AdNetworkService::ShowCount(AdKind::Interstitial), shows + 1);
    EXPECT_EQ(demo->levelIndexInputField->text(), "0");

    struct Case { const char* text; int count; };
    // The text must be a complete whole number: -3 is accepted, while 4.5 gives 0 and not 4. Since
    // -3 comes just before 4.5, that 0 is written by the call and not left over.
    for (Case c : {Case{"12", 12}, Case{"-3", -3}, Case{"4.5", 0}, Case{"x", 0}, Case{"", 0}}) {
        demo->levelIndexInputField->SetText(c.text);
        demo->LevelIndexChange();
        EXPECT_EQ(SDKDemoScene::count, c.count) << c.text;
    }
    demo->TestAnalytics("Probe");
    // The last case left the count at 0, and the probe raises it by one.
    EXPECT_EQ(SDKDemoScene::count, 1);
    demo->SetTimeScaleFreeze();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The time scale is global, so normal speed is also restored for whatever runs next.
    demo->SetTimeScaleNormal();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    SDKDemoScene::count = 0;
}

}  // namespace
