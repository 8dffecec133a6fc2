/*
 * Drives the hub's banner the way game screens do: an object with a banner component is switched
 * on or off, and the outcome is read from the network's on-screen flag, its load count and the
 * wrapper's static state. Loads stay pending until the test completes or fails them, so the time
 * between a request and its arrival can be examined. Locks held by objects, and a screen that
 * forces the house banner, decide whether a loaded banner may be seen. Each test begins with the
 * hub created and the start-up banner loaded but hidden.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "services/ads/SDKBannerAdComponent.h"
#include "services/links/BannerToggler.h"
#include "tests/services/ads/AdsFixture.h"

using namespace engine;
using adstest::AdsTest;

namespace {

class BannerTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        hub = Hub();
        // The wrapper is fetched after Hub(), which creates the hub and completes its first loads.
        // Asserting here stops a test before it would use a null wrapper.
        wrapper = AdNetworkManagers::Recorded();
        ASSERT_NE(wrapper, nullptr);
    }
    static bool OnScreen() { return AdNetworkService::IsBannerOnScreen(); }
    SDKBannerAdComponent* Screen(const std::string& name, BannerShowOptions options,
                                 SDKBannerAdComponent::PromotBannerOption option = SDKBannerAdComponent::PromotBannerOption::None) {
        GameObject* go = GameObject::Create(name);
        // The object is inactive while the component is added and given its options, so the
        // component cannot start with default values. Activating it afterwards lets its start see
        // the finished settings.
        go->SetActive(false);
        auto* c = go->AddComponent<SDKBannerAdComponent>();
        c->ShowOption = options;
        c->promotBannerOption = option;
        go->SetActive(true);
        Frames(1);  // its start asks for the banner
        return c;
    }
    SDKManager* hub = nullptr;
    AdNetworkManagers* wrapper = nullptr;
    // These match the options of the start-up banner, so a screen using them needs no new load.
    // The bottom set differs in both position and size and forces one.
    const BannerShowOptions top{AdNetworkBannerPosition::TOP, PromotBannerType::SmartBanner};
    const BannerShowOptions bottom{AdNetworkBannerPosition::BOTTOM, PromotBannerType::Banner};
};

TEST_F(BannerTest, TheStartUpBannerLoadsHiddenAndAScreenShowsIt) {
    EXPECT_TRUE(AdNetworkManagers::bannerLoaded);
    EXPECT_FALSE(AdNetworkManagers::IsWantShowShowBanner());
    EXPECT_FALSE(OnScreen());

    // The same options as the loaded banner only display it.
    int loads = AdNetworkService::LoadCount(AdKind::Banner);
    Screen("Garage", top);
    EXPECT_TRUE(OnScreen());
    EXPECT_TRUE(AdNetworkManagers::IsInShowingBanner());
    EXPECT_EQ(AdNetworkService::LoadCount(AdKind::Banner), loads);
}

TEST_F(BannerTest, OtherOptionsReloadTheBannerAndNeitherIsReadyUntilItArrives) {
    Screen("Garage", top);
    // Clearing the log ties the message checked below to the second screen.
    log.Clear();
    Screen("Shop", bottom);
    EXPECT_TRUE(log.Contains("DestroyBannerAd To Reload:Banner Loaded True --> PreOption :TOP,SmartBanner --> now Option "
                             "BOTTOM,Banner"));
    // The old banner is already destroyed and the new one has not arrived, so readiness has to be
    // false for both sets of options.
    EXPECT_FALSE(AdNetworkManagers::IsBannerAdReady(top));
    EXPECT_FALSE(AdNetworkManagers::IsBannerAdReady(bottom));
    EXPECT_TRUE(AdNetworkManagers::IsWaitingLoadingBanner());
    EXPECT_FALSE(OnScreen());
    // The banner appears as soon as its load ends, without a second request, because the screen's
    // wish to show it outlasts the reload.
    Network();
    EXPECT_TRUE(AdNetworkManagers::IsBannerAdReady(bottom));
    EXPECT_TRUE(OnScreen());

    // A failed load is fetched again at once while refetching is on.
    AdNetworkService::DestroyBanner();
    wrapper->ShowBannerAd(&top);
    // The count is taken after the show request has started its own load, so the one extra load at
    // the end is the refetch. If it stands at 4 here, it must be 5 after the failure.
    int loads = AdNetworkService::LoadCount(AdKind::Banner);
    AdNetworkService::FailLoads(509, "No fill");
    Frames(2);
    EXPECT_TRUE(log.Contains("BannerAdLoadFailedEvent, code: 509, description : No fill"));
    EXPECT_EQ(AdNetworkService::LoadCount(AdKind::Banner), loads + 1);
}

TEST_F(BannerTest, AFetchWhileNoBannerIsWantedReloadsItHiddenAndTheLogCanBeSilenced) {
    wrapper->DestroyBannerAd();
    // Nothing has asked for the banner to be shown, so the fetched one must arrive loaded and
    // remain hidden.
    wrapper->FetchBannerAd();
    Network();
    EXPECT_TRUE(AdNetworkManagers::bannerLoaded);
    EXPECT_FALSE(AdNetworkManagers::IsWantShowShowBanner());
    EXPECT_FALSE(OnScreen());

    std::vector<std::string> console;
    wrapper->additionLogInfo.push_back([&](const std::string& line) { console.push_back(line); });
    wrapper->Append("one");
    ASSERT_EQ(console.size(), 1u);
    // Searching backwards from position 0 tests for a prefix. The rest of the line is a time that
    // the test cannot predict.
    EXPECT_EQ(console[0].rfind("AdNetworkManagers.one --> Time:", 0), 0u) << console[0];
    // Switching the flag off silences both outputs: the extra listener receives nothing more, and
    // the engine's log does not contain the line.
    wrapper->showDebugLog = false;
    log.Clear();
    wrapper->Append("two");
    EXPECT_EQ(console.size(), 1u);
    EXPECT_FALSE(log.Contains("two"));
}

TEST_F(BannerTest, LocksAreCountedPerObject) {
    Screen("Garage", top);
    GameObject* a = GameObject::Create("PanelA");
    GameObject* b = GameObject::Create("PanelB");
    SDKManager::LockBanner(a);
    SDKManager::LockBanner(a);
    SDKManager::LockBanner(b);
    EXPECT_EQ(wrapper->lockBannerItems.size(), 2u) << "one object locks once";
    EXPECT_FALSE(OnScreen());

    // The holders go from A and B to B alone, stay at B after the repeated unlock of A, and become
    // empty with the unlock of B, which brings the banner back.
    SDKManager::UnLockBanner(a);
    EXPECT_FALSE(OnScreen()) << "the other panel still holds the banner hidden";
    SDKManager::UnLockBanner(a);
    EXPECT_FALSE(OnScreen());
    SDKManager::UnLockBanner(b);
    EXPECT_TRUE(OnScreen());

    // A holder destroyed without unlocking stops counting, but the banner waits for the next show.
    SDKManager::LockBanner(a);
    Destroy(a);
    Frames(1);
    EXPECT_FALSE(AdNetworkManagers::HasLockByItems());
    EXPECT_FALSE(OnScreen());
    // Null options are accepted here, and the banner that is still loaded comes back on screen.
    hub->ShowBannerAd(nullptr);
    EXPECT_TRUE(OnScreen());
}

TEST_F(BannerTest, TheTogglerLocksWhileItsPanelIsOpen) {
    Screen("Garage", top);
    GameObject* panel = GameObject::Create("Settings");
    panel->SetActive(false);
    auto* toggler = panel->AddComponent<BannerToggler>();
    // Both flags are set while the panel is inactive, so its first opening already locks the
    // banner and its closing releases it.
    toggler->autoLockBanner = toggler->autoUnLockBanner = true;
    panel->SetActive(true);
    EXPECT_FALSE(OnScreen());
    panel->SetActive(false);
    EXPECT_TRUE(OnScreen());
}

TEST_F(BannerTest, ClosingAScreenHidesOrDestroysAndTheSwitchGatesLoading) {
    SDKBannerAdComponent* garage = Screen("Garage", top);
    // A screen closes by hiding the banner unless told otherwise, so the loaded banner is kept for
    // the next screen.
    garage->gameObject()->SetActive(false);
    EXPECT_FALSE(OnScreen());
    EXPECT_TRUE(AdNetworkManagers::bannerLoaded);

    SDKBannerAdComponent* shop = Screen("Shop", top);
    // The flag must be set before the screen is deactivated, because closing is the moment it
    // counts.
    shop->destroyToClose = true;
    shop->gameObject()->SetActive(false);
    EXPECT_FALSE(AdNetworkManagers::bannerLoaded) << "a fresh banner is loading, kept hidden";
    Network();
    EXPECT_TRUE(AdNetworkManagers::bannerLoaded);
    EXPECT_FALSE(OnScreen());

    hub->CloseBannerAllTheTime();
    int loads = AdNetworkService::LoadCount(AdKind::Banner);
    // Different options would normally cause a reload. The unchanged load count shows that the
    // switch stops it.
    SDKBannerAdComponent* other = Screen("Other", bottom);
    EXPECT_EQ(AdNetworkService::LoadCount(AdKind::Banner), loads);
    EXPECT_FALSE(OnScreen());
    other->destroyToClose = true;
    other->gameObject()->SetActive(false);
    EXPECT_FALSE(AdNetworkManagers::bannerLoaded) << "destroyed and, with the switch off, not reloaded";
    EXPECT_EQ(AdNetworkService::LoadCount(AdKind::Banner), loads);
}

TEST_F(BannerTest, AForcingScreenPutsTheHouseBannerInTheNetworkBannersPlace) {
    // The house banner is made ready before the forcing screen starts, so it can step in during
    // the very first load.
    house->banner = true;
    SDKBannerAdComponent* forcing = Screen("Stunts", bottom, SDKBannerAdComponent::PromotBannerOption::ForcePromotBanner);
    // While the bottom banner loads, the house banner fills its place.
    EXPECT_TRUE(house->bannerShowing);
    // The screen's BOTTOM position has to arrive as the promotion side's own Botton value, with
    // the size unchanged.
    EXPECT_EQ(house->options.Position, PromotSystem::PromotBannerPosition::Botton);
    EXPECT_EQ(house->options.Size, PromotBannerType::Banner);
    Network();
    Frames(1);
    EXPECT_TRUE(house->bannerShowing);
    EXPECT_FALSE(OnScreen()) << "the forcing screen holds the network banner hidden";
    // The forcing screen is itself the holder that keeps the network banner back. That lock leaves
    // the house banner visible, unlike the dialog's lock below, which hides it as well.
    EXPECT_TRUE(AdNetworkManagers::IsWaitingBySpecialItem(forcing->gameObject()));

    // Another screen's lock takes the house banner away too.
    GameObject* dialog = GameObject::Create("Dialog");
    SDKManager::LockBanner(dialog);
    Frames(1);
    EXPECT_FALSE(house->bannerShowing);
    SDKManager::UnLockBanner(dialog);
    Frames(1);
    EXPECT_TRUE(house->bannerShowing);

    // Removing a screen that is not the forcing one changes nothing.
    SDKBannerAdComponent* plain = Screen("Plain", bottom);
    // The hub compares the component with the one it has recorded, so a screen that never forced
    // anything cannot clear the record.
    hub->RemoveSpecialPromotBannerOptionComponent(plain);
    EXPECT_EQ(hub->specialPromotBannerOptionBanenr.get(), forcing->gameObject());

    // Closing the forcing screen has to undo everything it set up: the house banner, the hub's
    // record of the screen and its lock on the network banner.
    forcing->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_FALSE(house->bannerShowing);
    EXPECT_EQ(hub->specialPromotBannerOptionBanenr.get(), nullptr);
    EXPECT_FALSE(AdNetworkManagers::HasLockByItems());
}

}  // namespace
