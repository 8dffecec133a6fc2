// Camera rigs in a real window on a virtual X display: what the player sees while they act.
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

const fs::path kCameraFixture = fs::path(GAME_SOURCE_DIR) / "tests/apps/fixtures/cameras";

using Shot = testsupport::Picture;

bool Cyan(int r, int g, int b) { return r < 80 && g > 160 && b > 180; }
bool Yellow(int r, int g, int b) { return r > 200 && g > 170 && b < 80; }
bool White(int r, int g, int b) { return r > 230 && g > 230 && b > 230; }
bool Green(int r, int g, int b) { return r < 80 && g > 180 && b < 100; }
bool Magenta(int r, int g, int b) { return r > 180 && g < 80 && b > 180; }

class CameraWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("camwin-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays the script in a 1280x720 window on a display of its own; returns the exit code.
    int Play(const std::string& script, std::string* output) {
        fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        return testsupport::RunGameInWindow("--mute --data " + kCameraFixture.string() + " --save " +
                                                (dir / "save").string() + " --script " + file.string(),
                                            output);
    }
    Shot Load(const std::string& name, const std::string& out) {
        Shot s;
        EXPECT_TRUE(s.Load(dir / name)) << name << "\n" << out;
        return s;
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
};

TEST_F(CameraWindowTest, TheOrbitViewTurnsUnderADragAndBacksOffUnderTheWheel) {
    std::string out;
    ASSERT_EQ(Play("frames 5\nscreenshot " + Path("start.png") + "\n" +
                       "drag 960 360 1110 360 10\nframes 2\nscreenshot " + Path("turned.png") + "\n" +
                       "scroll -20\nframes 2\nscreenshot " + Path("wheeled.png") + "\n",
                   &out),
              0)
        << out;
    Shot start = Load("start.png", out), turned = Load("turned.png", out), wheeled = Load("wheeled.png", out);
    if (HasFailure()) return;

    // The orbit view owns the right half; the marker sits in its middle at first.
    double x = 0, y = 0;
    int before = start.CountAt(640, 1280, 0, 720, Cyan, &x, &y);
    EXPECT_GT(before, 2000);
    EXPECT_NEAR(x, 960, 5);
    EXPECT_NEAR(y, 360, 5);
    EXPECT_EQ(start.CountAt(0, 640, 0, 720, Cyan), 0);  // nothing of it in the left half

    // Dragging right by 150 pixels turns the view 30 degrees; the marker swings to the left.
    int afterTurn = turned.CountAt(640, 1280, 0, 720, Cyan, &x, &y);
    EXPECT_GT(afterTurn, 1000);
    EXPECT_LT(x, 960 - 60);
    EXPECT_NEAR(y, 360, 5);

    // Twenty wheel steps toward the player scale the pivot up: the camera backs off.
    int afterWheel = wheeled.CountAt(640, 1280, 0, 720, Cyan);
    EXPECT_LT(afterWheel, afterTurn * 0.8);
    EXPECT_GT(afterWheel, afterTurn * 0.5);
}

TEST_F(CameraWindowTest, TheLevelCameraKeepsTheMovingCarInTheMiddle) {
    std::string out;
    ASSERT_EQ(Play("frames 1\nscreenshot " + Path("start.png") + "\nwait 2\nscreenshot " + Path("later.png") + "\n",
                   &out),
              0)
        << out;
    Shot start = Load("start.png", out), later = Load("later.png", out);
    if (HasFailure()) return;

    // The level camera owns the left half. At first the car stands by the post.
    double x = 0, y = 0;
    EXPECT_GT(start.CountAt(0, 640, 0, 720, Yellow, &x, &y), 1000);
    EXPECT_NEAR(x, 320, 10);
    EXPECT_NEAR(y, 360, 10);
    EXPECT_GT(start.CountAt(0, 640, 0, 720, White), 100);

    // Two seconds and twenty units later the car is still in the middle and the post long gone.
    int car = later.CountAt(0, 640, 0, 720, Yellow, &x, &y);
    EXPECT_GT(car, 500);
    EXPECT_NEAR(x, 320, 12);
    EXPECT_NEAR(y, 360, 12);
    EXPECT_EQ(later.CountAt(0, 640, 0, 720, White), 0);
    // At speed the camera backs off to the wider slot: the car looks smaller than at rest.
    EXPECT_LT(car, start.CountAt(0, 640, 0, 720, Yellow) * 0.9);
    // Its layer's draw distance keeps the far sign out and lets the near one in.
    EXPECT_GT(later.CountAt(0, 640, 0, 720, Green), 200);
    EXPECT_EQ(later.CountAt(0, 640, 0, 720, Magenta), 0);
    // Nothing of the orbit view's layer leaks into the level camera.
    EXPECT_EQ(later.CountAt(0, 640, 0, 720, Cyan), 0);
}

}  // namespace
