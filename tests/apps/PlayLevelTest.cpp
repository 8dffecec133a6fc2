// The game executable played by a script: garage, level 1, the drive, the win, back to the garage.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"
#include "tests/support/ResourceOverlay.h"

namespace fs = std::filesystem;

namespace {

// 500 coins to start; level 1 holds 10 stars (1 coin each) and 6 cash pickups (10 each)
// along the road, all of them on the way when the gas is held.
// A fresh save: the title's first Play goes straight to level 1.
const char* const kToTheWinPanel = R"(wait 2.5
expect-scene Cover
click Canvas/Cover/PlayButton
wait 3.2
expect-scene ingame
expect-text Canvas/HUD/CountDown "3"
wait 1.5
click-at 640 360          # the driving tip
wait 3.5
expect-text Canvas/HUD/TimePlate/Time "Time: 01:59"
axis Vertical 1
wait 13.5
click-at 640 360          # the nitro tip, up since about 11.7 s
wait 4
click-at 640 360          # the ramp tip
wait 17
expect-active Canvas/HUD/Win
expect-inactive Canvas/HUD/Fail
expect-text Canvas/HUD/Win/Card/CoinsRow/Bonus "70"
wait 4
click AdNetworkInterstitial/Close   # the ad after a win
wait 0.5
)";

// The game's exit code for the script on a fresh save.
int PlayFresh(const std::string& name, const std::string& text, std::string* out) {
    fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path script = dir / "play.txt";
    std::ofstream(script) << text;
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    int code = testsupport::RunGame("--headless --data " + data + " --save " + (dir / "save").string() + " --script " + script.string(), out);
    fs::remove_all(dir);
    return code;
}

TEST(PlayLevelTest, FirstLevelIsDrivenToTheFinishAndPaysIntoTheGarage) {
    std::string out;
    EXPECT_EQ(PlayFresh("play", std::string(kToTheWinPanel) + R"(click Canvas/HUD/Win/Card/Buttons/Next
wait 4
expect-scene Garage
expect-pref UserData_money 570
expect-pref level2_isunlcok 1
expect-pref UserData_nowlevel 2
)", &out), 0) << out;
}

// The win panel's double-coins button: a rewarded video pays the level's 70 coins once more, the
// coins row and the total show it, and the button is gone, so a second tap pays nothing.
TEST(PlayLevelTest, AVideoOnTheWinPanelDoublesTheLevelsCoinsOnce) {
    std::string out;
    EXPECT_EQ(PlayFresh("play-double", std::string(kToTheWinPanel) + R"(expect-pref UserData_money 570
expect-active Canvas/HUD/Win/Card/DoubleOffer/DoubleButton/Pulse/Video
click Canvas/HUD/Win/Card/DoubleOffer/DoubleButton
wait 0.2
expect-active AdNetworkRewardedVideo
wait 5.2
click AdNetworkRewardedVideo/Close
expect-pref UserData_money 640
wait 1.5
expect-text Canvas/HUD/Win/Card/CoinsRow/Bonus "140"
expect-text Canvas/HUD/Win/Card/TotalRow/Total "140"
expect-text Canvas/HUD/Win/Card/TotalRow/Doubled "+70"
click Canvas/HUD/Win/Card/DoubleOffer/DoubleButton   # gone: the tap lands on the card
wait 6
expect-pref UserData_money 640
click Canvas/HUD/Win/Card/Buttons/Next
wait 4
expect-scene Garage
expect-pref UserData_money 640
)", &out), 0) << out;
}

// The goal a course states is read under the count-down digits and is gone once the bus drives.
TEST(PlayLevelTest, TheGoalOfTheCourseIsStatedAtTheCountDown) {
    testsupport::ResourceOverlay data(fs::path(GAME_SOURCE_DIR) / "data", "play-goal");
    const std::string course = "Resources/Level/Level1.json";
    data.Write(course, testsupport::CourseWithGoal(data.Read(course), "Reach the finish"));
    fs::path script = data.root() / "goal.txt";
    std::ofstream(script) << R"(wait 2.5
click Canvas/Cover/PlayButton
wait 3.2
expect-scene ingame
wait 1.5
click-at 640 360          # the driving tip; the count-down goes on from 0.3 s
wait 1.0
expect-text Canvas/HUD/CountDown "3"
expect-active Canvas/HUD/CountDown/Goal
expect-text Canvas/HUD/CountDown/Goal "Reach the finish"
wait 1.8
expect-text Canvas/HUD/CountDown "1"
expect-active Canvas/HUD/CountDown/Goal
wait 0.7
expect-inactive Canvas/HUD/CountDown/Goal
)";
    std::string out;
    int code = testsupport::RunGame("--headless --data " + data.root().string() + " --save " + (data.root() / "save").string() +
                                        " --script " + script.string(), &out);
    EXPECT_EQ(code, 0) << out;
}

using LevelShot = testsupport::Picture;

bool LevelWhite(int r, int g, int b) { return r > 235 && g > 235 && b > 235; }
bool BusYellow(int r, int g, int b) { return r > 220 && g > 200 && b < 100; }
bool Sky(int r, int g, int b) { return b > 200 && b > r + 50 && g > 150; }
bool Asphalt(int r, int g, int b) { return std::abs(r - g) < 12 && b > r && b - r < 40 && r > 60 && r < 120; }

// In a window on a virtual display: the count-down over the course, then the bus mid-course.
TEST(PlayLevelTest, WindowShowsTheCountDownAndTheBusOnTheCourse) {
    fs::path dir = fs::temp_directory_path() / ("play-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path script = dir / "shots.txt";
    std::ofstream(script) << "wait 2.5\nclick Canvas/Cover/PlayButton\nwait 4.7\nclick AdNetworkInterstitial/Close\nclick-at 640 360\nwait 1.2\n"
                             "screenshot " << (dir / "countdown.png").string() << "\nwait 2.5\naxis Vertical 1\nwait 6\n"
                             "screenshot " << (dir / "course.png").string() << "\n";
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    std::string out;
    const int code = testsupport::RunGameInWindow(
        "--mute --data " + data + " --save " + (dir / "save").string() + " --script " + script.string(), &out);
    ASSERT_EQ(code, 0) << out;
    LevelShot countdown, course;
    ASSERT_TRUE(countdown.Load(dir / "countdown.png")) << out;
    ASSERT_TRUE(course.Load(dir / "course.png")) << out;
    ASSERT_EQ(countdown.width, 1280);

    // The big white digit in the middle, only during the count-down.
    EXPECT_GT(countdown.CountTop(560, 720, 220, 420, LevelWhite), 4000);
    EXPECT_LT(course.CountTop(560, 720, 220, 420, LevelWhite), 1500);
    for (const LevelShot* s : {&countdown, &course}) {
        // The yellow bus left of the middle (its rider hides a little of the roof), the sky over
        // the town, the road under it.
        EXPECT_GT(s->CountTop(300, 660, 300, 440, BusYellow), 11000);
        EXPECT_GT(s->CountTop(0, 1280, 200, 330, Sky), 20000);
        EXPECT_GT(s->CountTop(0, 1280, 380, 500, Asphalt), 20000);
    }
    // The scenery has moved on: the first pink house is gone from behind the bus.
    auto pink = [](int r, int g, int b) { return r > 230 && g < 170 && b > 200; };
    EXPECT_GT(countdown.CountTop(360, 600, 120, 330, pink), 10000);
    EXPECT_LT(course.CountTop(360, 600, 120, 330, pink), 500);
    fs::remove_all(dir);
}

// The Snow map bought and chosen on the map screen with the save's coins: the next level's earth
// and verge are snow and ice, where the city's are brown and green.
TEST(PlayLevelTest, ABoughtSnowMapDressesTheLevelGround) {
    fs::path dir = fs::temp_directory_path() / ("play-snow-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    engine::Prefs::Open(dir / "save/prefs.db");
    engine::Prefs::SetInt("UserData_money", 5000);
    engine::Prefs::SetInt("FristTime", 1);
    engine::Prefs::SetInt("IsFirstEnter_TodayData", static_cast<int>(engine::Clock::Today().DaysSinceEpoch()));
    engine::Prefs::Close();
    fs::path script = dir / "snow.txt";
    std::ofstream(script) << testsupport::kTitleToMapScreen << R"(click Canvas/Pages/Map_2/Price
wait 0.3
expect-pref UserData_nowScene scene3
expect-pref UserData_money 1000
click Canvas/NextButton
wait 4.2
expect-scene Garage
click Canvas/GarageScreen/Play
wait 0.5
click Canvas/LevelPanel/Pages/Level_0
wait 3.2
expect-scene ingame
click AdNetworkInterstitial/Close
wait 1.5
click-at 640 360
wait 0.5
screenshot )" << (dir / "snow.png").string() << "\n";
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    std::string out;
    const int code = testsupport::RunGameInWindow(
        "--mute --fps 12 --data " + data + " --save " + (dir / "save").string() + " --script " + script.string(), &out);
    ASSERT_EQ(code, 0) << out;
    LevelShot shot;
    ASSERT_TRUE(shot.Load(dir / "snow.png")) << out;
    auto icyEarth = [](int r, int g, int b) { return b > r + 15 && b >= g && r > 70; };
    auto brownEarth = [](int r, int /*g*/, int b) { return r > b + 40; };
    auto snow = [](int r, int g, int b) { return r > 210 && g > 215 && b > 225; };
    auto grass = [](int r, int g, int b) { return g > r + 40 && g > b + 40; };
    // The earth under the road, between the pedals.
    const int earth = (900 - 350) * (700 - 540);
    EXPECT_GT(shot.CountTop(350, 900, 540, 700, icyEarth), earth * 8 / 10) << testsupport::Show(shot.Top(640, 620));
    EXPECT_EQ(shot.CountTop(350, 900, 540, 700, brownEarth), 0);
    // The verge along the road's front edge.
    EXPECT_GT(shot.CountTop(0, 1280, 440, 490, snow), 12000) << testsupport::Show(shot.Top(640, 465));
    EXPECT_LT(shot.CountTop(0, 1280, 440, 490, grass), 500);
    fs::remove_all(dir);
}

}  // namespace
