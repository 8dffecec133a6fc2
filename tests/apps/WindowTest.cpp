// Runs the real game in a window on a virtual X display and looks at what it drew.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/game/GameApp.h"
#include "apps/game/ScriptDriver.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kWindowFixture = fs::path(GAME_SOURCE_DIR) / "tests/apps/fixtures/window";

using testsupport::Picture;
using testsupport::Rgb;

bool Near(Rgb a, Rgb b, int tolerance = 10) { return testsupport::Within(a, b, tolerance); }

using testsupport::Show;

const Rgb kBackground{32, 32, 32};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("window-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays the script in a 1280x720 window on its own virtual display; returns the exit code.
    // Silent unless sound goes to a file (SDL's disk driver).
    int PlayInWindow(const std::string& script, std::string* output, const fs::path& soundFile = {}, bool mute = true,
                     const std::string& size = "1280x720", const std::string& scene = "") {
        fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        std::string env;
        if (!soundFile.empty()) env = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + soundFile.string();
        return testsupport::RunGameInWindow("--data " + kWindowFixture.string() + " --save " + (dir / "save").string() +
                                                " --script " + file.string() + (mute ? " --mute" : "") +
                                                (scene.empty() ? "" : " --scene " + scene),
                                            output, size, env);
    }

    fs::path dir;
};

TEST_F(WindowTest, ScreenshotShowsTheCameraViewUnderTheCanvas) {
    fs::path shot = dir / "frame.png";
    std::string out;
    ASSERT_EQ(PlayInWindow("frames 3\nscreenshot " + shot.string() + "\n", &out), 0) << out;
    Picture pic;
    ASSERT_TRUE(pic.Load(shot)) << out;
    ASSERT_EQ(pic.width, 1280);
    ASSERT_EQ(pic.height, 720);

    // The red 200x200 image sits in the middle of the screen, over the camera's clear colour.
    for (auto [x, y] : {std::pair{640, 360}, {545, 265}, {735, 455}})
        EXPECT_TRUE(Near(pic.At(x, y), {255, 0, 0})) << x << "," << y << " " << Show(pic.At(x, y));
    for (auto [x, y] : {std::pair{530, 360}, {750, 360}, {640, 250}, {640, 470}})
        EXPECT_TRUE(Near(pic.At(x, y), kBackground)) << x << "," << y << " " << Show(pic.At(x, y));

    // The box 4 units left of the camera's axis, its front face fully lit by the light behind
    // the camera and no ambient: exactly its material's colour (0.1, 0.3, 0.9).
    EXPECT_TRUE(Near(pic.At(363, 360), {26, 77, 230}, 6)) << Show(pic.At(363, 360));
    EXPECT_TRUE(Near(pic.At(200, 360), kBackground)) << Show(pic.At(200, 360));

    // "READY <color=#00ff00>GO</color>" in yellow, centred in the band at the top: yellow
    // glyphs first, then green ones.
    int yellow = 0, green = 0, yellowRight = 0, greenLeft = 1280, left = 1280, right = 0;
    for (int y = 580; y < 700; ++y)
        for (int x = 0; x < 1280; ++x) {
            Rgb c = pic.At(x, y);
            if (c.r > 200 && c.g > 200 && c.b < 80) {
                ++yellow;
                yellowRight = std::max(yellowRight, x);
            } else if (c.g > 200 && c.r < 80 && c.b < 80) {
                ++green;
                greenLeft = std::min(greenLeft, x);
            } else {
                continue;
            }
            left = std::min(left, x);
            right = std::max(right, x);
        }
    EXPECT_GT(yellow, 1000);
    EXPECT_GT(green, 400);
    EXPECT_LT(yellowRight, greenLeft);
    EXPECT_NEAR((left + right) / 2, 640, 20);
    // Nothing of the text below its band.
    EXPECT_TRUE(Near(pic.At(640, 560), kBackground)) << Show(pic.At(640, 560));

    // In a window half the size the canvas scales down with it against its 1280x720 reference.
    out.clear();
    ASSERT_EQ(PlayInWindow("frames 3\nscreenshot " + shot.string() + "\n", &out, {}, true, "640x360"), 0) << out;
    Picture small;
    ASSERT_TRUE(small.Load(shot));
    ASSERT_EQ(small.width, 640);
    for (auto [x, y] : {std::pair{320, 180}, {273, 133}, {367, 227}})
        EXPECT_TRUE(Near(small.At(x, y), {255, 0, 0})) << x << "," << y << " " << Show(small.At(x, y));
    for (auto [x, y] : {std::pair{265, 180}, {375, 180}})
        EXPECT_TRUE(Near(small.At(x, y), kBackground)) << x << "," << y << " " << Show(small.At(x, y));
    EXPECT_TRUE(Near(small.At(181, 180), {26, 77, 230}, 6)) << Show(small.At(181, 180));
}

// A mask turned by 45 degrees clips its child to the diamond it covers on screen, not to the
// square around it, and what is drawn after the mask is not clipped at all.
TEST_F(WindowTest, ARotatedMaskClipsToItsOwnShape) {
    fs::path shot = dir / "masks.png";
    std::string out;
    ASSERT_EQ(PlayInWindow("frames 3\nscreenshot " + shot.string() + "\n", &out, {}, true, "1280x720", "Masks"), 0)
        << out;
    Picture pic;
    ASSERT_TRUE(pic.Load(shot)) << out;
    const Rgb green{0, 255, 0};
    // The diamond reaches 141 px from the centre along the axes.
    for (auto [x, y] : {std::pair{640, 360}, {760, 360}, {640, 240}, {690, 410}})
        EXPECT_TRUE(Near(pic.At(x, y), green)) << x << "," << y << " " << Show(pic.At(x, y));
    // Inside the square around the diamond, outside the diamond.
    for (auto [x, y] : {std::pair{760, 480}, {520, 240}, {530, 470}, {750, 250}})
        EXPECT_TRUE(Near(pic.At(x, y), kBackground)) << x << "," << y << " " << Show(pic.At(x, y));
    EXPECT_TRUE(Near(pic.At(1040, 360), {255, 0, 0})) << Show(pic.At(1040, 360));
}

TEST_F(WindowTest, MouseClickThroughTheWindowPressesTheButton) {
    fs::path shot = dir / "after.png";
    std::string out;
    // The grey button is 200x100 in the bottom-right corner, 40 pixels in; its onClick shows
    // the white square in the bottom-left corner.
    std::string script = "frames 2\n"
                         "expect-inactive Canvas/Clicked\n"
                         "click-at 200 200\n"
                         "expect-inactive Canvas/Clicked\n"
                         "click-at 1140 90\n"
                         "expect-active Canvas/Clicked\n"
                         "screenshot " + shot.string() + "\n";
    ASSERT_EQ(PlayInWindow(script, &out), 0) << out;
    Picture pic;
    ASSERT_TRUE(pic.Load(shot));
    EXPECT_TRUE(Near(pic.At(90, 90), {255, 255, 255})) << Show(pic.At(90, 90));
    EXPECT_TRUE(Near(pic.At(1140, 90), {128, 128, 128}, 40)) << Show(pic.At(1140, 90));
}

TEST_F(WindowTest, HeadlessPressesAtAPixelGoStraightToThePointer) {
    fs::path file = dir / "script.txt";
    std::ofstream(file) << "click-at 640 360\nexpect-inactive Canvas/Clicked\nclick-at 1140 90\nexpect-active Canvas/Clicked\n";
    game::GameOptions o;
    o.headless = true;
    o.mute = true;
    o.dataDir = kWindowFixture;
    o.saveDir = dir / "save";
    o.script = file;
    EXPECT_EQ(game::RunGame(o), 0);
    std::string error;
    EXPECT_FALSE(game::ScriptDriver::Parse("click-at 10 high\n", &error));
    EXPECT_NE(error.find("script line 1: expected two pixel coordinates"), std::string::npos) << error;
}

TEST_F(WindowTest, WithoutADisplayOrAWorkingWindowTheGameRunsHeadless) {
    auto run = [&](const std::string& env, const std::string& args, std::string* out) {
        fs::path file = dir / "script.txt";
        std::ofstream(file) << "frames 2\nscreenshot " << (dir / "none.png").string() << "\n";
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 " + env + " " +
                          std::string(GAME_BINARY_DIR) + "/apps/game/game " + args + " --data " + kWindowFixture.string() +
                          " --save " + (dir / "save").string() + " --script " + file.string();
        return testsupport::RunCommand(cmd, out);
    };
    // No display and no --window: headless, so the script's screenshot is refused.
    std::string out;
    EXPECT_EQ(run("", "--mute", &out), 1) << out;
    EXPECT_NE(out.find("screenshots need a window"), std::string::npos) << out;
    EXPECT_EQ(out.find("OpenGL"), std::string::npos) << out;
    // A window asked for that the system cannot give (no such video driver; an SDL2 that does not
    // load, found first on the library path): a warning, then the game goes on headless.
    fs::path brokenSdl = dir / "broken-sdl";
    fs::create_directories(brokenSdl);
    std::ofstream(brokenSdl / "libSDL2-2.0.so.0") << "not a library";
    struct Case {
        std::string env, warning;
    } cases[] = {
        {"SDL_VIDEODRIVER=nosuchdriver", "no window"},
        {"LD_LIBRARY_PATH=" + brokenSdl.string(), "no window: SDL2 could not be loaded"},
    };
    for (const Case& c : cases) {
        out.clear();
        EXPECT_EQ(run(c.env, "--window --mute", &out), 1) << c.env << "\n" << out;
        EXPECT_NE(out.find(c.warning), std::string::npos) << c.env << "\n" << out;
        EXPECT_NE(out.find("running headless"), std::string::npos) << c.env << "\n" << out;
    }
    EXPECT_FALSE(fs::exists(dir / "none.png"));
}

TEST_F(WindowTest, PlayingSourcesAreHeardUnlessMuted) {
    // The scene loops a 0.2 s hum of constant level 0.5 at volume 0.5; the device takes 48 kHz stereo floats.
    fs::path sound = dir / "sound.raw";
    std::string out;
    ASSERT_EQ(PlayInWindow("frames 60\n", &out, sound, false), 0) << out;
    std::ifstream in(sound, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    size_t atLevel = std::count_if(samples.begin(), samples.end(), [](float s) { return std::fabs(s - 0.25f) < 0.01f; });
    float loudest = samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
    // A second of frames: well over half a second of hum, past the clip's end thanks to the loop.
    EXPECT_GT(atLevel, 48000u * 2 / 2) << samples.size() << " samples";
    EXPECT_LT(loudest, 0.26f);

    fs::path silent = dir / "muted.raw";
    out.clear();
    ASSERT_EQ(PlayInWindow("frames 10\n", &out, silent, true), 0) << out;
    EXPECT_FALSE(fs::exists(silent));
}

}  // namespace
