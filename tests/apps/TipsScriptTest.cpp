// The game executable played by a script through level 1's course tips: the tip pinned over the
// nitro can (once per save) and the one before the ramp (every run of level 1, of no other level).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ResourceOverlay.h"

namespace fs = std::filesystem;

namespace {

// The numbers of every "print WHAT PATH = ..." line for that path, in order.
std::vector<std::vector<float>> Printed(const std::string& out, const std::string& what, const std::string& path) {
    std::vector<std::vector<float>> all;
    std::istringstream in(out);
    const std::string head = what + " " + path + " = ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(head, 0) != 0) continue;
        std::istringstream values(line.substr(head.size()));
        std::vector<float> v;
        for (float f; values >> f;) v.push_back(f);
        all.push_back(v);
    }
    return all;
}

const char* const kBus = "car1(Clone)";

// What the nitro tip, the can, the bus and the clock show.
const std::string kLookAtTheNitroTip = R"(print screen TipNitro(Clone)/Pointer
print screen Level1(Clone)/Pickups/Nitro1
print position car1(Clone)
print text Canvas/HUD/TimePlate/Time
)";

// A fresh save: the title's Play goes straight to level 1. The bus meets the nitro tip's volume
// 11.5-12 s after the gas and the ramp tip's 1-1.5 s after the nitro tip is tapped.
const std::string kFirstRun = R"(wait 2.5
click Canvas/Cover/PlayButton
wait 3.2
expect-scene ingame
wait 1.5
click-at 640 360          # the driving tip
wait 3.5
axis Vertical 1
wait 11.5
expect-inactive TipNitro(Clone)
wait 0.5
expect-active TipNitro(Clone)
)" + kLookAtTheNitroTip + R"(click-at 640 360          # too soon: a tip takes no tap in its first second
wait 2
expect-active TipNitro(Clone)
)" + kLookAtTheNitroTip + R"(click-at 640 360
expect-inactive TipNitro(Clone)
expect-pref WorldItemTipTrigger_TipNitro 1
wait 0.5
expect-inactive TipRamp(Clone)
wait 3.5
expect-active TipRamp(Clone)
print position car1(Clone)
click-at 640 360
expect-inactive TipRamp(Clone)
wait 17
expect-active Canvas/HUD/Win
wait 4
click AdNetworkInterstitial/Close   # the ad after a win
wait 0.5
click Canvas/HUD/Win/Card/Buttons/Retry
wait 3.2
expect-scene ingame
click AdNetworkInterstitial/Close   # the ad as the level opens
wait 1.5
click-at 640 360          # the driving tip, on every run of level 1
wait 3.5
axis Vertical 1
wait 12.5
expect-inactive TipNitro(Clone)
print position car1(Clone)
wait 2
expect-active TipRamp(Clone)
)";

TEST(TipsScriptTest, Level1PinsTheNitroTipOnceASaveAndShowsTheRampTipAsTheBusReachesIt) {
    fs::path dir = fs::temp_directory_path() / ("tips-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "tips.txt") << kFirstRun;
    std::string out;
    const int code = testsupport::RunGame("--headless --data " + (fs::path(GAME_SOURCE_DIR) / "data").string() +
                                              " --save " + (dir / "save").string() + " --script " + (dir / "tips.txt").string(),
                                          &out);
    fs::remove_all(dir);
    ASSERT_EQ(code, 0) << out;

    // Pinned: the pointer is where the can is seen, both times it was looked at.
    const auto pointer = Printed(out, "screen", "TipNitro(Clone)/Pointer");
    const auto can = Printed(out, "screen", "Level1(Clone)/Pickups/Nitro1");
    ASSERT_EQ(pointer.size(), 2u) << out;
    ASSERT_EQ(can.size(), 2u) << out;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(pointer[i].size(), 2u) << out;
        ASSERT_EQ(can[i].size(), 2u) << out;
        EXPECT_NEAR(pointer[i][0], can[i][0], 1.0f);
        EXPECT_NEAR(pointer[i][1], can[i][1], 1.0f);
        // on the screen, ahead of the bus
        EXPECT_GT(can[i][0], 700.0f);
        EXPECT_LT(can[i][0], 1280.0f);
    }
    // Frozen: neither the bus nor the clock moved in the two seconds the tip was up.
    const auto bus = Printed(out, "position", kBus);
    ASSERT_EQ(bus.size(), 4u) << out;
    EXPECT_EQ(bus[0], bus[1]);
    std::istringstream times(out);
    std::vector<std::string> clock;
    for (std::string line; std::getline(times, line);)
        if (line.rfind("text Canvas/HUD/TimePlate/Time = ", 0) == 0) clock.push_back(line);
    ASSERT_EQ(clock.size(), 2u) << out;
    EXPECT_EQ(clock[0], clock[1]);
    // The ramp tip came as the bus reached its volume, 20 m short of the ramp's foot at 296 m.
    EXPECT_NEAR(bus[2][2], 273.0f, 4.0f);
    // The second run: the bus went by the can's volume (at 239 m) with no tip.
    EXPECT_GT(bus[3][2], 245.0f);
}

// Level 1's course played as level 2: its tip volumes show nothing there.
TEST(TipsScriptTest, TheCourseTipsStayHiddenOnAnotherLevel) {
    testsupport::ResourceOverlay data(fs::path(GAME_SOURCE_DIR) / "data", "tips-level2");
    data.Write("Resources/Level/Level2.json", data.Read("Resources/Level/Level1.json"));
    fs::path save = data.root() / "save";
    fs::create_directories(save);
    engine::Prefs::Open(save / "prefs.db");
    engine::Prefs::SetInt("FristTime", 1);
    engine::Prefs::SetInt("IsFirstEnter_TodayData", static_cast<int>(engine::Clock::Today().DaysSinceEpoch()));
    engine::Prefs::SetInt("level2_isunlcok", 1);
    engine::Prefs::Close();
    std::ofstream(data.root() / "level2.txt") << R"(wait 2.5
click Canvas/Cover/PlayButton
wait 3.2
expect-scene Garage
click Canvas/GarageScreen/Play
wait 0.5
click Canvas/LevelPanel/Pages/Level_1
wait 3.2
expect-scene ingame
click AdNetworkInterstitial/Close
wait 5
axis Vertical 1
wait 16
expect-inactive TipNitro(Clone)
expect-inactive TipRamp(Clone)
print position car1(Clone)
)";
    std::string out;
    const int code = testsupport::RunGame("--headless --data " + data.root().string() + " --save " + save.string() +
                                              " --script " + (data.root() / "level2.txt").string(),
                                          &out);
    ASSERT_EQ(code, 0) << out;
    const auto bus = Printed(out, "position", kBus);
    ASSERT_EQ(bus.size(), 1u) << out;
    EXPECT_GT(bus[0][2], 300.0f) << "past both volumes and the ramp";
    EXPECT_EQ(engine::Prefs::Open(save / "prefs.db") && engine::Prefs::HasKey("WorldItemTipTrigger_TipNitro"), false);
    engine::Prefs::Close();
}

}  // namespace
