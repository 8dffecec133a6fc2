// The game executable played by a script through the save-me offer: the clock runs out, the
// player takes the continue with coins or with the rewarded video, and the level goes on to a win.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// A save prepared as the player left it, then the script; the game's exit code.
int PlayWithSave(const std::string& name, const std::function<void()>& save, const std::string& script,
                 std::string* out) {
    fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    if (!engine::Prefs::Open(dir / "save/prefs.db")) return -1;
    save();
    engine::Prefs::Close();
    fs::path file = dir / "script.txt";
    std::ofstream(file) << script;
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    int code = testsupport::RunGame(
        "--headless --data " + data + " --save " + (dir / "save").string() + " --script " + file.string(), out);
    fs::remove_all(dir);
    return code;
}

// Level 1 with a short clock: the offer comes while the bus is on its way.
const char* const kToTheOffer = R"(wait 2.5
expect-scene Cover
click Canvas/Cover/PlayButton
wait 3.2
expect-scene ingame
wait 1.5
click AdNetworkInterstitial/Close   # the ad as the level opens
click-at 640 360          # the driving tip
wait 3.5
axis Vertical 1
wait 9.2
expect-active Canvas/HUD/Saveme/Card/CoinButton
expect-text Canvas/HUD/Saveme/Card/CoinButton/Price "200"
expect-inactive Canvas/HUD/Fail
)";

// After the continue: the run goes on past the course's tips (tapped away) and ends at the finish.
const char* const kOnToTheWin = R"(wait 0.5
expect-inactive Canvas/HUD/Fail
wait 5
click-at 640 360          # the nitro tip
wait 4
click-at 640 360          # the ramp tip
wait 25
expect-active Canvas/HUD/Win
expect-inactive Canvas/HUD/Fail
)";

TEST(SavemeScriptTest, ClockRunsOutTheCoinContinueDrivesOnToTheWin) {
    std::string out;
    const std::string script = std::string(kToTheOffer) + R"(click Canvas/HUD/Saveme/Card/CoinButton
expect-pref UserData_money 4800
)" + kOnToTheWin;
    EXPECT_EQ(PlayWithSave("saveme-coins", [] {
        engine::Prefs::SetInt("UserData_money", 5000);
        engine::Prefs::SetFloat("level1_Time", 8);
    }, script, &out), 0) << out;
}

TEST(SavemeScriptTest, ClockRunsOutTheVideoContinueDrivesOnToTheWin) {
    std::string out;
    // Without coins only the video offers the continue.
    const std::string script = std::string(kToTheOffer) + R"(click Canvas/HUD/Saveme/Card/VideoButton
wait 0.2
expect-active AdNetworkRewardedVideo
wait 5.2
click AdNetworkRewardedVideo/Close
expect-pref UserData_money 0
)" + kOnToTheWin;
    EXPECT_EQ(PlayWithSave("saveme-video", [] {
        engine::Prefs::SetInt("UserData_money", 0);
        engine::Prefs::SetFloat("level1_Time", 8);
    }, script, &out), 0) << out;
}

// The garage after a won level armed the hint: a hand points along the carousel, and turning
// to an affordable locked bus puts the hint away for good.
TEST(SavemeScriptTest, TheArmedBuyCarHintPointsTheWayUntilAnAffordableBusIsShown) {
    std::string out;
    EXPECT_EQ(PlayWithSave("buycar-hint", [] {
        engine::Prefs::SetInt("UserData_money", 900);
        engine::Prefs::SetInt("FristTime", 1);
        engine::Prefs::SetInt("IsFirstEnter_TodayData", static_cast<int>(engine::Clock::Today().DaysSinceEpoch()));
        engine::Prefs::SetInt("buycarHint", 1);
    }, R"(wait 2.5
click Canvas/Cover/PlayButton
wait 3.5
expect-scene Garage
expect-active Canvas/BuyCarHint/RightHand
expect-inactive Canvas/BuyCarHint/LeftHand
click Canvas/GarageScreen/BuyCarBanner/CarScroller/Content/Cell_9_1   # car2, 800 coins
wait 0.5
expect-inactive Canvas/BuyCarHint/RightHand
expect-pref buycarHint 0
)", &out), 0) << out;
}

// A continue on the stunt course: the vehicle goes on from the run-up, and the jump off the ramp
// plays a stunt as a first run would (the button shows 7.3 s after the gas; tapped 0.5 s later it
// rates "Great"), scores it and pays its coins.
TEST(SavemeScriptTest, AContinueOnTheStuntCourseIsFollowedByAStuntThatRatesAndPays) {
    std::string out;
    const int code = PlayWithSave("saveme-stunt", [] {
        engine::Prefs::SetInt("level6_isunlcok", 1);
        engine::Prefs::SetInt("FristTime", 1);
        engine::Prefs::SetInt("IsFirstEnter_TodayData", static_cast<int>(engine::Clock::Today().DaysSinceEpoch()));
        engine::Prefs::SetInt("UserData_money", 1000);
        engine::Prefs::SetFloat("level6_Time", 1);
    }, R"(wait 2.5
click Canvas/Cover/PlayButton
wait 3.2
expect-scene Garage
click Canvas/GarageScreen/Play
frames 2
click Canvas/LevelPanel/Pages/Level_5
wait 3.2
expect-scene ingame
click AdNetworkInterstitial/Close   # the ad as the level opens
wait 5.5                            # the clock of 1 s ran out at the start line
click Canvas/HUD/Saveme/Card/CoinButton
expect-pref UserData_money 800
axis Vertical 1
wait 7.3
expect-active Canvas/HUD/StuntPanel/Buttons/StuntButton1
wait 0.5
)" + std::string(testsupport::kTapThreeStuntButtons) + R"(expect-text Canvas/HUD/StuntPanel/Rating/Label "Great"
expect-text Canvas/HUD/Stunts/Score "800"
expect-text Canvas/HUD/Stunts/Combo "1"
wait 2
expect-text Canvas/HUD/CoinPlate/Coins "33"
)", &out);
    EXPECT_EQ(code, 0) << out;
}

}  // namespace
