// The free-drive scene played by a script: walk to the jeep, get in, drive, get out.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {
}  // namespace

TEST(FreeDriveTest, WalkToTheJeepGetInDriveAndGetOut) {
    fs::path dir = fs::temp_directory_path() / ("freedrive-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "drive.txt") << R"(frames 2
expect-scene FreeDrive
expect-text Canvas/Status "Walking"
axis Vertical 1        # walk up to the jeep
wait 0.8
axis Vertical 0
wait 0.5
key v
wait 1.5
expect-text Canvas/Status "Driving Jeep"
expect-inactive Walker
axis Vertical 1
axis Horizontal 0.3
wait 3
axis Vertical 0
axis Horizontal 0
wait 2
key c
wait 1.5
expect-text Canvas/Status "Walking"
expect-active Walker
)";
    std::string out;
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    int code = testsupport::RunGame("--headless --scene FreeDrive --data " + data + " --save " + (dir / "save").string() +
                       " --script " + (dir / "drive.txt").string(),
                   &out);
    EXPECT_EQ(code, 0) << out;
    // An unknown scene is refused before anything runs.
    std::string bad;
    EXPECT_EQ(testsupport::RunGame("--headless --scene Nowhere --frames 1 --data " + data + " --save " + (dir / "save").string(), &bad), 2);
    EXPECT_NE(bad.find("no scene named Nowhere"), std::string::npos) << bad;
    fs::remove_all(dir);
}
