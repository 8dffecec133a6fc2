#pragma once
// The advertising hub on a headless engine: prefs in memory, the ad network in manual mode (loads
// end when the test says), house ads whose readiness the test sets, and links caught.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Device.h"
#include "engine/device/Settings.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AdNetworkService.h"
#include "engine/services/AnalyticsService.h"
#include "promotion/manager/PromotSystemManagers.h"
#include "promotion/platform/PromotPlatForm.h"
#include "services/ads/AdNetworkManagers.h"
#include "services/ads/SDKHouseAds.h"
#include "services/ads/SDKManager.h"
#include "tests/support/EngineFixture.h"

namespace adstest {

// House advertisements and the more-games list page as the test sets them; records what is shown.
class FakeHouseAds : public SDKHouseAds {
public:
    bool configured = true, promot = true, gameList = false, interstitial = false, fullScreen = false, banner = false, list = false;
    bool bannerShowing = false;
    std::string account, game;
    std::vector<std::string> calls;
    PromotSystem::PromotBannerShowOptions options;

    bool enablePromot() override { return promot; }
    bool hasLoadPromotGameList() override { return gameList; }
    std::string accountUrl() override { return account; }
    std::string gameUrl() override { return game; }
    bool IsPromotInterstitialReady() override { return interstitial; }
    bool IsPromotFullScreenInterstitialReady() override { return fullScreen; }
    bool IsPromotBannerReady() override { return banner; }
    void ShowInterstitialAds() override { calls.push_back("house interstitial"); }
    void ShowFullScreenInterstitialAds() override { calls.push_back("full-screen interstitial"); }
    void ShowBannerAd() override {
        bannerShowing = true;
        calls.push_back("house banner");
    }
    void HideBannerAd() override {
        if (bannerShowing) calls.push_back("house banner hidden");
        bannerShowing = false;
    }
    bool IsInShowingBanner() override { return bannerShowing; }
    PromotSystem::PromotBannerShowOptions& preBannerShowOptions() override { return options; }
    void OpenGameMarketPage() override { calls.push_back("game page"); }
    void OpenPromotMoreGames(bool isPublisher) override {
        calls.push_back(isPublisher ? "publisher more-games" : "more-games window");
    }
    bool PromotionConfigured() override { return configured; }
    bool MoreGamesListReady() override { return list; }
    void MoreGamesListShowRightNow(Action, Action) override { calls.push_back("list page"); }
    void MoreGamesListShowAndCheck(Action, Action fail, bool) override {
        calls.push_back("list page checked");
        if (!list && fail) fail();
    }
};

class AdsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "ads-game-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::Device::Reset();
        engine::Device::Configure({std::filesystem::path(GAME_SOURCE_DIR) / "data", dir / "save", dir / "cache"});
        engine::Prefs::OpenInMemory();
        // Nothing reaches out: the promotion server is a closed local port.
        engine::Settings::Set({{"productName", "DrivingGame"},
                               {"applicationId", "com.studio.drivinggame"},
                               {"promotionHost", "https://127.0.0.1:9"},
                               {"storeHosts", {{"android", "play.google.com"}, {"ios", "apps.apple.com"}}}});
        PromotSystem::PromotPlatForm::Reset();
        PromotSystem::PromotSystemManagers::ResetStatics();
        engine::AnalyticsService::Config analytics;
        analytics.writeFile = false;
        engine::AnalyticsService::ConfigureForTesting(analytics);
        engine::AdNetworkService::Config network;
        network.manual = true;
        engine::AdNetworkService::ConfigureForTesting(network);
        house = std::make_shared<FakeHouseAds>();
        SDKHouseAds::Set(house);
        engine::Application::SetOpenURLHook([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Application::Reset();
        engine::Settings::Reset();
        engine::Prefs::Close();
        engine::Device::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The hub from its template, with the ad network started and its first loads done.
    SDKManager* Hub(bool fill = true) {
        SDKManager* hub = SDKManager::Instance();
        SDKHouseAds::Set(house);  // the reset of a fresh world does not touch it, but be sure
        Frames(1);
        if (fill) Network();
        return hub;
    }
    // Ends every load under way and delivers the events.
    void Network() {
        engine::AdNetworkService::CompleteLoads();
        Frames(2);
    }

    std::filesystem::path dir;
    std::shared_ptr<FakeHouseAds> house;
    std::vector<std::string> opened;
    engine::Log::Capture log;
};

}  // namespace adstest
