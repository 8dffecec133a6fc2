// The player's screenshot in the real game window on a virtual X display: capture from the
// garage, the preview, the flight into the gallery button and its counter, the gallery.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

namespace fs = std::filesystem;

namespace {

using testsupport::Picture;
using testsupport::Rgb;
using testsupport::Show;

class ScreenshotWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("shot-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Play(const std::string& script, std::string* output, const std::string& data = GAME_SOURCE_DIR "/data") {
        fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        return testsupport::RunGameInWindow("--mute --data " + data + " --save " + (dir / "save").string() +
                                                " --script " + file.string(),
                                            output, "1280x720", "XDG_PICTURES_DIR=" + (dir / "Pictures").string());
    }

    fs::path dir;
};

TEST_F(ScreenshotWindowTest, ACaptureIsPreviewedFliesIntoTheGalleryAndIsStoredWithTheBadge) {
    // Been in the garage today: the daily panel stays closed over the capture.
    fs::create_directories(dir / "save");
    engine::Prefs::Open(dir / "save" / "prefs.db");
    engine::Prefs::SetInt("IsFirstEnter_TodayData", static_cast<int>(engine::Clock::Today().DaysSinceEpoch()));
    engine::Prefs::Close();
    std::string preview = (dir / "preview.png").string(), gallery = (dir / "gallery.png").string();
    // To the garage the way a new player gets there: title, help, maps, next.
    std::string script =
        "wait 2.5\nclick Canvas/Cover/HelpButton\nwait 1.2\nclick Canvas/Help/PlayButton\nwait 1.2\n"
        "click Canvas/NextButton\nwait 4\nexpect-scene Garage\n"
        "frames 3\n"
        "expect-text ScreenshotCanvas/GalleryButton/Dot/Count \"0\"\n"
        "click ScreenshotCanvas/ScreenshotButton\n"
        "frames 2\n"
        "expect-active MobileScreenshotManager/MobileScreenshotAutoShow\n"
        "screenshot ";
    script += preview;
    script +=
        "\n"
        "click MobileScreenshotManager/MobileScreenshotAutoShow/Save\n"
        "wait 1.5\n"
        "expect-inactive MobileScreenshotManager/MobileScreenshotAutoShow\n"
        "expect-text ScreenshotCanvas/GalleryButton/Dot/Count \"1\"\n"
        "click ScreenshotCanvas/GalleryButton\n"
        "frames 2\n"
        "expect-text MobileScreenshotManager/MobileScreenshotScrollView/PageIndex \"1 / 1\"\n"
        "expect-text ScreenshotCanvas/GalleryButton/Dot/Count \"0\"\n"
        "screenshot " + gallery + "\n";
    std::string out;
    ASSERT_EQ(Play(script, &out), 0) << out;

    // One capture in the pictures folder, named by the clock, the size of the window.
    std::vector<fs::path> shots;
    for (auto& e : fs::directory_iterator(dir / "Pictures" / "DrivingGame")) shots.push_back(e.path());
    ASSERT_EQ(shots.size(), 1u) << out;
    EXPECT_EQ(shots[0].filename().string().size(), 18u);
    EXPECT_EQ(shots[0].extension(), ".jpg");
    Picture shot;
    ASSERT_TRUE(shot.Load(shots[0]));
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 720);
    // The orange badge in the lower right corner, the garage's title band elsewhere.
    Rgb badge = shot.At(1114, 28);
    EXPECT_TRUE(badge.r > 220 && badge.g > 115 && badge.g < 165 && badge.b < 110) << Show(badge);
    Rgb sky = shot.At(640, 650);
    EXPECT_TRUE(sky.b > sky.r + 40) << Show(sky);

    // The preview shows the capture in a white frame over the dimmed garage.
    Picture shown;
    ASSERT_TRUE(shown.Load(preview));
    Rgb frame = shown.At(640, 632);
    EXPECT_TRUE(frame.r > 240 && frame.g > 240 && frame.b > 240) << Show(frame);
    Rgb dimmed = shown.At(640, 700);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, sky.r + sky.g + sky.b - 150) << Show(dimmed);

    // Two frames after opening, the gallery's page carries the capture, not the empty page's grey.
    Picture page;
    ASSERT_TRUE(page.Load(gallery));
    int grey = page.CountTop(240, 1040, 120, 560, [](int r, int g, int b) {
        return testsupport::Within({r, g, b}, Rgb{128, 128, 128}, 6);
    });
    EXPECT_LT(grey, 800 * 440 / 4);
}

TEST_F(ScreenshotWindowTest, CameraCapturesAreDrawnOffScreenWithoutTheCanvas) {
    // Two captures a second apart (one name per second): the camera alone, then the screen.
    std::string script =
        "frames 3\n"
        "click Canvas/CameraShot\n"
        "wait 1.1\n"
        "click Canvas/ScreenShot\n"
        "frames 2\n";
    std::string out;
    ASSERT_EQ(Play(script, &out, GAME_SOURCE_DIR "/tests/world/screenshots/fixtures/cameras"), 0) << out;
    std::vector<fs::path> shots;
    for (auto& e : fs::directory_iterator(dir / "Pictures" / "ShotFixture")) shots.push_back(e.path());
    std::sort(shots.begin(), shots.end());
    ASSERT_EQ(shots.size(), 2u) << out;
    EXPECT_EQ(out.find("picture is black"), std::string::npos) << out;

    Picture camera, screen;
    ASSERT_TRUE(camera.Load(shots[0]));
    ASSERT_TRUE(screen.Load(shots[1]));
    ASSERT_EQ(camera.width, 1280);
    ASSERT_EQ(camera.height, 720);
    // The box lit by the sun behind the camera, in both.
    for (const Picture* p : {&camera, &screen}) {
        Rgb box = p->At(363, 360);
        EXPECT_TRUE(std::abs(box.r - 26) < 8 && std::abs(box.g - 77) < 8 && std::abs(box.b - 230) < 8) << Show(box);
    }
    // The camera's own clear colour where the canvas has its red square and buttons.
    for (auto [x, y] : {std::pair{640, 360}, {100, 60}}) {
        Rgb c = camera.At(x, y);
        EXPECT_TRUE(std::abs(c.r - 0x30) < 6 && std::abs(c.g - 0xA0) < 6 && std::abs(c.b - 0x50) < 6) << Show(c);
    }
    Rgb red = screen.At(640, 360);
    EXPECT_TRUE(red.r > 240 && red.g < 20 && red.b < 20) << Show(red);
}

}  // namespace
