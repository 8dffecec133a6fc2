// The game executable played by a script on the stunt course: the jump off the first ramp, the
// buttons tapped in order, the rating and the coins.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/Prefs.h"

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

TEST(StuntLevelTest, TheFirstRampsStuntIsTappedPerfectlyAndPays) {
    fs::path dir = fs::temp_directory_path() / ("stunt-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(engine::Prefs::Open(dir / "save/prefs.db"));
    engine::Prefs::SetInt("level6_isunlcok", 1);  // a player who has opened the stunt course
    engine::Prefs::SetInt("FristTime", 1);        // and played before, so Play opens the garage
    engine::Prefs::Close();
    fs::path script = dir / "stunt.txt";
    // Headless frames are fixed, so the flight is the same every run: the lip is reached and the
    // first button shows 7.37 s after the gas is pressed; it is tapped 0.7 s later, in the
    // perfect window, and the other two right after. The tally: 3 stars and a cash pickup on the
    // run-up, then the stunt's 20 coins counted up.
    std::ofstream(script) << R"(wait 2.5
expect-scene Cover
click Canvas/Cover/PlayButton
wait 3.2
expect-scene Garage
click Canvas/GarageScreen/Play
frames 2
click Canvas/LevelPanel/Pages/Level_5
wait 3.2
expect-scene ingame
click AdNetworkInterstitial/Close   # the ad as the level opens
wait 3.5
axis Vertical 1
wait 7.3
expect-text Canvas/HUD/CoinPlate/Coins "13"
wait 0.77
expect-active Canvas/HUD/StuntPanel/Buttons/StuntButton1
click Canvas/HUD/StuntPanel/Buttons/StuntButton1
frames 2
click Canvas/HUD/StuntPanel/Buttons/StuntButton2
frames 2
click Canvas/HUD/StuntPanel/Buttons/StuntButton3
wait 0.3
expect-text Canvas/HUD/StuntPanel/Rating/Label "Perfect"
expect-text Canvas/HUD/Stunts/Score "1000"
expect-text Canvas/HUD/Stunts/Combo "1"
wait 2
expect-text Canvas/HUD/CoinPlate/Coins "33"
)";
    std::string out;
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    int code = testsupport::RunGame("--headless --data " + data + " --save " + (dir / "save").string() + " --script " + script.string(), &out);
    EXPECT_EQ(code, 0) << out;
    fs::remove_all(dir);
}

}  // namespace
