// The game executable played by a script on courses of the campaign: the stunt lesson of level 2
// read and tapped, the pit of level 3 that a bus crawling up to it falls into, with the one
// continue that drives on to the win, and the bridge of level 16 crossed at full gas.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/Prefs.h"

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// Through the menus into level `n` (its card is number n - 1) with it opened, then the script.
int PlayLevel(int n, const std::string& script, std::string* out) {
    fs::path dir = fs::temp_directory_path() / ("campaign-" + std::to_string(n) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    if (!engine::Prefs::Open(dir / "save/prefs.db")) return -1;
    engine::Prefs::SetInt("level" + std::to_string(n) + "_isunlcok", 1);
    engine::Prefs::SetInt("FristTime", 1);
    engine::Prefs::Close();
    fs::path file = dir / "script.txt";
    std::ofstream(file) << "wait 2.5\nexpect-scene Cover\nclick Canvas/Cover/PlayButton\nwait 3.2\nexpect-scene Garage\n"
                           "click Canvas/GarageScreen/Play\nframes 2\nclick Canvas/LevelPanel/Pages/Level_"
                        << n - 1 << "\nwait 3.2\nexpect-scene ingame\nclick AdNetworkInterstitial/Close\nwait 3.5\n"
                        << script;
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    int code = testsupport::RunGame(
        "--headless --data " + data + " --save " + (dir / "save").string() + " --script " + file.string(), out);
    fs::remove_all(dir);
    return code;
}

TEST(CampaignScriptTest, TheLevelTwoLessonHoldsTheStuntUntilTappedAfterReading) {
    // Headless frames are fixed: the first ramp's stunt starts 11 s after the gas, and the lesson
    // stops the game over its first button. A tap after reading ends it and scores that button;
    // the other two follow.
    std::string out;
    int code = PlayLevel(2, R"(axis Vertical 1
wait 11.5
expect-active Canvas/HUD/StuntPanel/Lesson
wait 1.2
expect-active Canvas/HUD/StuntPanel/Lesson
click Canvas/HUD/StuntPanel/Buttons/StuntButton1
frames 2
expect-inactive Canvas/HUD/StuntPanel/Lesson
click Canvas/HUD/StuntPanel/Buttons/StuntButton2
frames 2
click Canvas/HUD/StuntPanel/Buttons/StuntButton3
wait 0.3
expect-text Canvas/HUD/StuntPanel/Rating/Label "Great"
expect-text Canvas/HUD/Stunts/Score "800"
expect-text Canvas/HUD/Stunts/Combo "1"
)", &out);
    EXPECT_EQ(code, 0) << out;
}

TEST(CampaignScriptTest, ABusCrawlingIntoThePitCrashesOnceAndTheCoinContinueDrivesOnToTheWin) {
    // Up to speed, a coast, the brakes to a stop 50 m short of the pit, then a short push: the bus
    // rolls off the kicker too slowly to clear the pit and falls through its death zone into the
    // one under the course. The offer comes once; paid with coins, the bus goes on from the next
    // safe point, and nothing of the crash comes back.
    std::string out;
    int code = PlayLevel(3, R"(axis Vertical 1
wait 5
axis Vertical 0
wait 3.5
axis Vertical -1
wait 1.6
axis Vertical 0
wait 0.5
axis Vertical 1
wait 2.0
axis Vertical 0
wait 11
expect-text Canvas/HUD/Info "Your vehicle crashed!"
expect-active Canvas/HUD/Saveme/Card/CoinButton
expect-text Canvas/HUD/Saveme/Card/CoinButton/Price "200"
click Canvas/HUD/Saveme/Card/CoinButton
expect-pref UserData_money 300
axis Vertical 1
wait 8
expect-inactive Canvas/HUD/Fail
wait 20
expect-active Canvas/HUD/Win
expect-inactive Canvas/HUD/Fail
)", &out);
    EXPECT_EQ(code, 0) << out;
}

TEST(CampaignScriptTest, ABusAtFullGasCrossesTheBridgeBeforeItFallsIntoTheGap) {
    // The plank bridge of level 16 halfway down the road: it stands until the bus is on it, gives
    // way two seconds later, by then behind the bus, and is gone once its planks have fallen.
    std::string out;
    int code = PlayLevel(16, R"(expect-active Level16(Clone)/Bridge1
axis Vertical 1
wait 30
expect-active Level16(Clone)/Bridge1
wait 20
expect-inactive Level16(Clone)/Bridge1
expect-inactive Canvas/HUD/Fail
)", &out);
    EXPECT_EQ(code, 0) << out;
}

}  // namespace
