// The game executable played by a script on the stunt course: the jump off the first ramp, the
// buttons tapped in order, the rating and the coins; every stunt landing when tapped perfectly,
// and the longest one tapped late wrecking.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/GameProcess.h"

namespace {

// Through the menus into the stunt course as a player goes, the gas held, to just before the
// first stunt button shows over the ramp.
std::string ToTheRamp() { return testsupport::TitleToLevel(6) + "wait 3.5\naxis Vertical 1\nwait 7.3\n"; }

// Runs the game on the stunt course with these saved values and this script; its output.
std::string PlayStuntCourse(std::vector<std::pair<std::string, int>> prefs, const std::string& taps, int* code) {
    prefs.insert(prefs.begin(), {{"level6_isunlcok", 1}, {"FristTime", 1}});
    std::string out;
    *code = testsupport::PlayOnSave("stunt-land", prefs, ToTheRamp() + taps, &out);
    return out;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(StuntLevelTest, TheFirstRampsStuntIsTappedPerfectlyAndPays) {
    // Headless frames are fixed, so the flight is the same every run: the lip is reached and the
    // first button shows 7.37 s after the gas is pressed; it is tapped 0.7 s later, in the
    // perfect window, and the other two right after. The tally: 3 stars and a cash pickup on the
    // run-up, then the stunt's 20 coins counted up.
    int code = -1;
    std::string out = PlayStuntCourse({}, R"(expect-text Canvas/HUD/CoinPlate/Coins "13"
wait 0.77
expect-active Canvas/HUD/StuntPanel/Buttons/StuntButton1
)" + std::string(testsupport::kTapThreeStuntButtons) + R"(expect-text Canvas/HUD/StuntPanel/Rating/Label "Perfect"
expect-text Canvas/HUD/Stunts/Score "1000"
expect-text Canvas/HUD/Stunts/Combo "1"
wait 2
expect-text Canvas/HUD/CoinPlate/Coins "33"
)", &code);
    EXPECT_EQ(code, 0) << out;
}

struct Stunt {
    int number;   // its record, stunt1..stunt8
    int buttons;  // buttons it shows
    int coins;    // what it pays
};

class EveryStuntLands : public ::testing::TestWithParam<Stunt> {};

// Each stunt alone in the draw (the Wheelie, always known, weighted out), tapped perfectly: the
// ramp carries the bus long enough for the whole performance, and it lands.
TEST_P(EveryStuntLands, TappedPerfectlyItIsPerformedAndTheBusLands) {
    const Stunt& s = GetParam();
    std::vector<std::pair<std::string, int>> prefs;
    if (s.number != 1) prefs = {{"stunt1_randomWeight", 0}, {"stunt" + std::to_string(s.number) + "_isunlcok", 1}};
    std::string taps = "wait 0.77\n";
    for (int k = 1; k <= s.buttons; ++k) taps += "click Canvas/HUD/StuntPanel/Buttons/StuntButton" + std::to_string(k) + "\nframes 2\n";
    taps += "wait 0.3\n"
            "expect-text Canvas/HUD/StuntPanel/Rating/Label \"Perfect\"\n"
            "expect-text Canvas/HUD/Stunts/Score \"1000\"\n"
            "wait 4\n"  // well past the touch-down
            "expect-text Canvas/HUD/CoinPlate/Coins \"" + std::to_string(13 + s.coins) + "\"\n";
    int code = -1;
    std::string out = PlayStuntCourse(prefs, taps, &code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(Count(out, "Set Death"), 0) << out;
    EXPECT_EQ(Count(out, "no rider to follow"), 0) << out;
}

INSTANTIATE_TEST_SUITE_P(StuntLevelTest, EveryStuntLands,
                         ::testing::Values(Stunt{1, 3, 20}, Stunt{2, 3, 40}, Stunt{3, 4, 60}, Stunt{4, 4, 80},
                                           Stunt{5, 5, 100}, Stunt{6, 5, 120}, Stunt{7, 6, 140}, Stunt{8, 6, 160}),
                         [](const auto& info) { return "stunt" + std::to_string(info.param.number); });

TEST(StuntLevelTest, TheLongestStuntTappedAtTheEndOfEveryCountdownRunsOutOfAirAndWrecksOnce) {
    // Every button tapped just before its ring runs out: in time, but the performance starts so
    // late that the bus touches down in the middle of it.
    std::string taps = "wait 1.1\nclick Canvas/HUD/StuntPanel/Buttons/StuntButton1\nframes 3\n"
                       "click Canvas/HUD/StuntPanel/Buttons/StuntButton2\n";
    for (int k = 3; k <= 6; ++k)
        taps += std::string(k == 3 ? "wait 0.22\n" : "wait 0.27\n") + "click Canvas/HUD/StuntPanel/Buttons/StuntButton" +
                std::to_string(k) + "\n";
    taps += "wait 0.3\nexpect-text Canvas/HUD/Stunts/Score \"400\"\nwait 4\n";
    int code = -1;
    std::string out = PlayStuntCourse({{"stunt1_randomWeight", 0}, {"stunt8_isunlcok", 1}}, taps, &code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(Count(out, "Set Death"), 1) << out;  // once for the landing, however the wheels bounce
    EXPECT_EQ(Count(out, "no rider to follow"), 0) << out;
}

}  // namespace
