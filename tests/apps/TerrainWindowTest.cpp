// A height-map terrain drawn in a real window on a virtual X display.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"

namespace fs = std::filesystem;

namespace {

TEST(TerrainWindowTest, TheGroundIsDrawnUnderTheSky) {
    // The process id keeps test processes running at the same time out of each other's directory,
    // and the removal below clears leftovers from an earlier process with the same id.
    const fs::path dir = fs::temp_directory_path() / ("terrain-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the script is fully written
    // before the game starts.
    std::ofstream(dir / "script.txt") << "wait 0.2\nscreenshot " << (dir / "shot.png").string() << "\n";
    std::string out;
    const int code = testsupport::RunGameInWindow("--mute --data " GAME_SOURCE_DIR "/tests/apps/fixtures/terrain --save " +
                                                      (dir / "save").string() + " --script " + (dir / "script.txt").string(),
                                                  &out, "640x360");
    ASSERT_EQ(code, 0) << out;
    testsupport::Picture shot;
    ASSERT_TRUE(shot.Load(dir / "shot.png"));
    const testsupport::Rgb middle = shot.Top(shot.width / 2, shot.height / 2);
    // Sky here would fail: with blue near 255, green would have to pass 295 in the second check.
    EXPECT_GT(middle.g, middle.r + 40) << "grass green in the middle";
    EXPECT_GT(middle.g, middle.b + 40);
    const testsupport::Rgb sky = shot.Top(4, 4);
    // 0x88 is 136, so red from 133 to 139 passes.
    EXPECT_NEAR(sky.r, 0x88, 3);
    EXPECT_NEAR(sky.b, 0xff, 3);
    fs::remove_all(dir);
}

}  // namespace
