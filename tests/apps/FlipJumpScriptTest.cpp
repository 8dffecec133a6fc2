// The game executable played by a script on a stunt course: the flip jump before the finish taken
// with the forward lean button held through the air scores a flip; let go too early, none.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameProcess.h"

namespace {

// Level 7 from the garage as a player goes, the gas held to the flip jump.
std::string PlayLevel7(const std::string& atTheJump, int* code) {
    std::string out;
    *code = testsupport::PlayOnSave("flip-jump", {{"level7_isunlcok", 1}, {"FristTime", 1}},
                                    testsupport::TitleToLevel(7) + R"(wait 3.5
axis Vertical 1
)" + atTheJump, &out);
    return out;
}

// An object's last printed scale: "scale PATH = x y z".
float LastScale(const std::string& out, const std::string& path) {
    const std::string key = "scale " + path + " = ";
    size_t at = out.rfind(key);
    return at == std::string::npos ? -1 : std::stof(out.substr(at + key.size()));
}

struct Lean {
    const char* name;
    int forwardFrames;  // the forward lean button held from the take-off
    const char* score;  // the HUD's stunt score after it
    bool banner;        // the front-flip banner shown
};

class FlipJump : public ::testing::TestWithParam<Lean> {};

// Headless frames are fixed, so the throw is the same every run: the bus leaves the kicker's lip
// 52.2 s after the gas is pressed and is about 3 s in the air. Held 2.5 s the lean turns it past a
// flip and the back lean then stops the spin for the landing; let go after 1 s, it scores nothing.
TEST_P(FlipJump, TheForwardLeanHeldThroughTheAirScoresAFlip) {
    const Lean& lean = GetParam();
    int code = -1;
    std::string out = PlayLevel7(std::string(R"(wait 52.2
expect-text Canvas/HUD/Stunts/Score "0"
print scale FlipCelebration/FrontFlip
drag 245 95 245 95 )") + std::to_string(lean.forwardFrames) + R"(
print scale Canvas/HUD/StuntPanel/Score
drag 95 95 95 95 25
print scale FlipCelebration/FrontFlip
wait 2
expect-text Canvas/HUD/Stunts/Score ")" + lean.score + R"("
expect-inactive Canvas/HUD/Fail
)", &code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("scale FlipCelebration/FrontFlip = 0 0 1"), out.find("scale FlipCelebration/FrontFlip")) << out;
    // the front-flip banner, and the flip's score popped under the clock
    for (const char* shown : {"FlipCelebration/FrontFlip", "Canvas/HUD/StuntPanel/Score"}) {
        if (lean.banner)
            EXPECT_GT(LastScale(out, shown), 0.5f) << shown << "\n" << out;
        else
            EXPECT_EQ(LastScale(out, shown), 0) << shown << "\n" << out;
    }
}

// The arrow keys lean as the buttons do, so a player on a keyboard flips and scores alike.
TEST(FlipJumpScriptTest, TheForwardLeanKeyHeldThroughTheAirScoresAFlip) {
    int code = -1;
    std::string out = PlayLevel7(R"(wait 52.2
axis Horizontal 1
frames 150
axis Horizontal -1
frames 25
axis Horizontal 0
wait 2
expect-text Canvas/HUD/Stunts/Score "100"
expect-inactive Canvas/HUD/Fail
)", &code);
    EXPECT_EQ(code, 0) << out;
}

INSTANTIATE_TEST_SUITE_P(FlipJumpScriptTest, FlipJump,
                         ::testing::Values(Lean{"HeldThroughTheTurn", 150, "100", true}, Lean{"LetGoEarly", 60, "0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
