#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(GAME_SOURCE_DIR) / "data";

// The game executable on the real data, from a save folder of the test's own.
class StartupFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("startup-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
    }
    void TearDown() override { fs::remove_all(dir); }

    void StorePrefs(std::initializer_list<std::pair<const char*, int>> prefs) {
        ASSERT_TRUE(engine::Prefs::Open(dir / "save/prefs.db"));
        for (auto& [key, value] : prefs) engine::Prefs::SetInt(key, value);
        engine::Prefs::Close();
    }
    // Runs a script; returns the exit code, with what the game printed in `out`.
    int Run(const std::string& script) {
        fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        std::string cmd = "LANG=C.UTF-8 LC_ALL= LC_MESSAGES= " + std::string(GAME_BINARY_DIR) +
                          "/apps/game/game --headless --data " + kData.string() + " --save " + (dir / "save").string() +
                          " --script " + file.string();
        out.clear();
        return testsupport::RunCommand(cmd, &out);
    }
    fs::path dir;
    std::string out;
};

TEST_F(StartupFlowTest, FirstPlayGoesToLevelOneAndTheNextToTheGarage) {
    StorePrefs({{"UserData_nowlevel", 3}});  // a level left over: the first Play still starts at 1
    ASSERT_EQ(Run(R"(frames 1
expect-scene Splash
wait 0.95
frames 6
expect-scene StartGate
frames 1
expect-scene Cover
expect-pref hasStartUpBefore 1
wait 0.5
click Canvas/Cover/PlayButton
expect-pref FristTime 1
expect-pref UserData_nowlevel 1
wait 0.6
expect-scene Loading
wait 3
expect-scene ingame
)"), 0) << out;

    // The second start: with no promotion server set up the more-games list cannot come, so the
    // splash does not wait for it; the title comes in within 3 s of game time, before the ad
    // network has an interstitial loaded, so none covers it.
    ASSERT_EQ(Run(R"(wait 0.5
expect-scene Splash
wait 2.5
expect-scene Cover
expect-inactive AdNetworkInterstitial
click Canvas/Cover/PlayButton
wait 4
expect-scene Garage
)"), 0) << out;
}

TEST_F(StartupFlowTest, HelpMapsBackAndExit) {
    StorePrefs({{"hasStartUpBefore", 0}, {"scene2_isunlcok", 1}});
    ASSERT_EQ(Run(R"(wait 2.5
expect-scene Cover
click Canvas/Cover/SettingButton
wait 0.4
click Canvas/Setting/CloseButton
wait 0.4
click Canvas/Cover/SettingButton
wait 0.4
expect-active Canvas/Setting/CloseButton
click Canvas/Setting/CloseButton
wait 0.4
click Canvas/Cover/HelpButton
wait 1.2
expect-scene Help
click Canvas/Help/BackButton
wait 1.2
expect-scene Cover
click Canvas/Cover/HelpButton
wait 1.2
click Canvas/Help/PlayButton
wait 1.2
expect-scene SceneSelect
expect-text Canvas/Pages/Map_2/NameLocked "SNOW"
expect-text Canvas/Pages/Map_2/Price/Value "4000"
expect-active Canvas/Pages/Map_2/Lock
expect-active Canvas/Pages/Map_0/OutLine
click Canvas/Pages/Map_2
expect-inactive Canvas/Pages/Map_2/OutLine
click Canvas/Pages/Map_1
expect-pref UserData_nowScene scene2
expect-active Canvas/Pages/Map_1/OutLine
expect-inactive Canvas/Pages/Map_0/OutLine
click Canvas/ShopButton
wait 0.5
expect-active Canvas/ShopPanle(Clone)
click Canvas/BackButton
click Canvas/BackButton
wait 1.2
expect-inactive Canvas/ShopPanle(Clone)
expect-scene SceneSelect
click Canvas/BackButton
wait 1.2
expect-scene Cover
key Escape
wait 0.1
expect-active ExitGame
expect-active AdNetworkInterstitial
click AdNetworkInterstitial/Close
click ExitGame/Panel/No
wait 0.1
expect-inactive ExitGame
key Escape
wait 0.1
expect-active AdNetworkRewardedVideo
click AdNetworkRewardedVideo/Close
click ExitGame/Panel/Yes
)"), 0) << out;
    EXPECT_NE(out.find("quit requested"), std::string::npos) << out;

    // The level comes dressed for the chosen map: its background view and its look.
    ASSERT_EQ(Run(R"(wait 3
click Canvas/Cover/PlayButton
wait 3.2
expect-scene ingame
expect-active CameraRig/View2(Clone)
)"), 0) << out;
}

// Every scene a screen changes to is in the build list and builds with known components only,
// so a missing one fails here and not when a player gets there.
class BuildListTest : public enginetest::EngineTest {};

TEST_F(BuildListTest, EveryFlowSceneIsBuiltAndLoadsCleanly) {
    ASSERT_TRUE(engine::SceneManager::Configure(kData));
    engine::Resources::SetRoot(kData / "Resources");
    const auto& list = engine::SceneManager::BuildList();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0], "Splash");
    EXPECT_EQ(list[1], "StartGate");
    for (const char* name : {"Splash", "StartGate", "Cover", "Help", "SceneSelect", "Garage", "Loading", "ingame"}) {
        EXPECT_GE(engine::SceneManager::GetBuildIndexByName(name), 0) << name;
    }
    for (const char* name : {"StartGate", "Cover", "Help", "SceneSelect"}) {
        engine::Log::Capture log;
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow(name)) << name;
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "unknown")) << name;
        EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "unknown")) << name;
    }
}

}  // namespace
