/*
 * Runs the splash screen on the game's own data and checks which scene it leads to. The stored
 * hasStartUpBefore value picks the path: at 0 the splash enters firstStartUpScene and stores 1, at
 * 1 it goes on to Cover. On the later path the promotion list is asked for only while promotion is
 * configured, which the tests see in the calls recorded by house.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "services/startup/SplashScreen.h"
#include "tests/services/ads/AdsFixture.h"

using namespace engine;

namespace {

const std::filesystem::path kData = std::filesystem::path(GAME_SOURCE_DIR) / "data";

class SplashScreenTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        Resources::SetRoot(kData / "Resources");
        // The scene list has to come from the real data folder, because a later start finds its
        // next scene through that list.
        ASSERT_TRUE(SceneManager::Configure(kData));
    }
    SplashScreen* Splash() { return GameObject::Create("Splash", scene)->AddComponent<SplashScreen>(); }
    bool Asked(const std::string& call) {
        return std::find(house->calls.begin(), house->calls.end(), call) != house->calls.end();
    }
    std::string Active() { return SceneManager::GetActiveScene()->name; }
};

TEST_F(SplashScreenTest, FirstStartEntersTheFirstStartSceneWithoutListOrInterstitial) {
    SplashScreen* splash = Splash();
    splash->firstStartUpScene = "Help";
    splash->showSplashLoadingAd = true;
    // The two waits stand on either side of the one-second load delay: nothing is stored at 0.9 s,
    // and the scene has changed by 1.4 s.
    Seconds(0.9);
    EXPECT_EQ(Prefs::GetInt("hasStartUpBefore", 0), 0);  // no logos: the load waits its second
    Seconds(0.5);
    EXPECT_EQ(Active(), "Help");
    EXPECT_EQ(Prefs::GetInt("hasStartUpBefore", 0), 1);
    EXPECT_FALSE(Asked("list page checked"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "diable showSplashLoadingAd while directly enter Help"));
}

TEST_F(SplashScreenTest, LaterStartsAskForTheListAndComeInWithoutIt) {
    Prefs::SetInt("hasStartUpBefore", 1);
    SplashScreen* splash = Splash();
    splash->firstStartUpScene = "Help";
    Seconds(1.5);
    EXPECT_TRUE(Asked("list page checked"));
    EXPECT_EQ(Active(), "Cover");  // build index 1, the start gate, leads on to the title
}

TEST_F(SplashScreenTest, WithPromotionOffALaterStartGoesOnWithoutAskingForTheList) {
    Prefs::SetInt("hasStartUpBefore", 1);
    // Switched off before the splash exists, so it never sees promotion as available.
    house->configured = false;
    SplashScreen* splash = Splash();
    splash->showSplashLoadingAd = true;
    Seconds(1.5);
    EXPECT_FALSE(Asked("list page checked"));
    EXPECT_EQ(Active(), "Cover");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "promotion is off"));
}

}  // namespace
