// The stunt rider drawn in a real window on a virtual X display: a bus on a plain stage, the
// rider caught mid-flip and mid-"no hands", and the two pictures told apart by their pixels.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRiderData = fs::path(GAME_SOURCE_DIR) / "data";

using RiderShot = testsupport::Picture;

bool Shirt(int r, int g, int b) { return r > 120 && g < r / 2 && b < r / 2; }  // car1's rider wears red
bool RiderSky(int r, int g, int b) { return r == 0x8f && g == 0xc6 && b == 0xff; }

// A stage of its own: the game's templates and clips, one scene with a bus held still, a side
// camera and two buttons that start the stunts.
void WriteStage(const fs::path& dir) {
    fs::create_directories(dir / "Scenes");
    fs::create_symlink(kRiderData / "Resources", dir / "Resources");
    fs::create_symlink(kRiderData / "anim", dir / "anim");
    std::ofstream(dir / "build.json") << R"({"scenes": ["RiderStage"]})";
    std::ofstream(dir / "settings.json") << R"({"productName": "RiderStage", "applicationId": "com.studio.rider", "version": "0.0.1"})";
    auto button = [](const char* name, const char* stunt, int x) {
        return std::string(R"({"name": ")") + name + R"(", "id": ")" + name +
               R"(", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [)" + std::to_string(x) + R"(, 0], "sizeDelta": [40, 40]},
          "components": [{"type": "Image", "color": "#8fc6ff00"},
            {"type": "Button", "onClick": [{"target": {"$ref": "stuntBus"}, "method": "OnCurrentAction",
              "component": "StuntSkillConfigure", "arg": ")" + stunt + R"("}]}]})";
    };
    std::ofstream(dir / "Scenes/RiderStage.json") << R"({"objects": [
    {"name": "Sun", "transform": {"localEulerAngles": [40, -60, 0]},
     "components": [{"type": "Light", "lightType": "Directional", "intensity": 0.85, "color": "#fff4e0"}]},
    {"name": "Camera", "tag": "MainCamera", "transform": {"localPosition": [6.5, 3.9, 0.6], "localEulerAngles": [0, -90, 0]},
     "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#8fc6ff", "fieldOfView": 50}]},
    {"$template": "Bus/car1", "id": "stuntBus", "transform": {"localPosition": [0, 1.2, 0]},
     "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                                                          button("Flip", "BackFlip", 0) + ", " +
                                                          button("Hands", "NoHands", 40) + R"(]}
  ]})";
}

TEST(RiderWindowTest, TheRiderMidFlipAndMidNoHandsLooksLikeTwoDifferentTricks) {
    fs::path dir = fs::temp_directory_path() / ("riderwin-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    WriteStage(dir / "data");
    fs::path script = dir / "script.txt";
    fs::path idle = dir / "idle.png", flip = dir / "flip.png", hands = dir / "hands.png";
    // Flip: 1.2 s at the player's animation speed; the top of the flip is half way.
    std::ofstream(script) << "wait 1\nscreenshot " << idle.string() << "\nclick Canvas/Flip\nwait 0.4\nscreenshot "
                          << flip.string() << "\nwait 2\nclick Canvas/Hands\nwait 0.6\nscreenshot " << hands.string()
                          << "\n";
    std::string out;
    const int code = testsupport::RunGameInWindow(
        "--mute --data " + (dir / "data").string() + " --save " + (dir / "save").string() + " --script " + script.string(),
        &out);
    ASSERT_EQ(code, 0) << out;
    RiderShot a, b, c;
    ASSERT_TRUE(a.Load(idle) && b.Load(flip) && c.Load(hands)) << out;
    if (getenv("RIDER_SHOTS")) fs::copy(dir, getenv("RIDER_SHOTS"), fs::copy_options::recursive | fs::copy_options::overwrite_existing);

    // The shirt rides low over the rail, flies well above it at the top of the flip, and sits
    // higher again with the rider standing, arms up, hands off the rail.
    double yIdle = 0, yFlip = 0, yHands = 0;
    int nIdle = a.CountTop(0, 1280, 0, 720, Shirt, nullptr, &yIdle), nFlip = b.CountTop(0, 1280, 0, 720, Shirt, nullptr, &yFlip),
        nHands = c.CountTop(0, 1280, 0, 720, Shirt, nullptr, &yHands);
    EXPECT_GT(nIdle, 150) << out;
    EXPECT_GT(nFlip, 150);
    EXPECT_GT(nHands, 150);
    EXPECT_LT(yFlip, yIdle - 60) << yFlip << " vs " << yIdle;  // higher on screen
    EXPECT_LT(yHands, yIdle - 15);
    // The two tricks differ where the rider is: many pixels above the bus change between them.
    int differ = 0;
    for (int y = 0; y < 420; ++y)
        for (int x = 300; x < 980; ++x) {
            size_t i = (static_cast<size_t>(y) * b.width + x) * 3;
            differ += std::abs(b.rgb[i] - c.rgb[i]) + std::abs(b.rgb[i + 1] - c.rgb[i + 1]) > 60;
        }
    EXPECT_GT(differ, 1500);
    // Both stand out against the sky around the rider.
    EXPECT_LT(b.CountTop(300, 980, 0, 420, RiderSky), 680 * 420);
    fs::remove_all(dir);
}

}  // namespace
