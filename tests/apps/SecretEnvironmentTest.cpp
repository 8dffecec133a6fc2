#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSecret[] = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";  // made up for this test

std::string SeenEnvironment(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Started straight into the start gate, where no promotion code runs, the game opens a store
// link through a stand-in link handler that writes down the environment it was given.
TEST(SecretEnvironment, NoProgramTheGameStartsSeesThePromotionSecret) {
    const fs::path dir = fs::temp_directory_path() / ("secret-env-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "save");
    const fs::path opener = dir / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nenv > \"$OPENER_OUT.part\" && mv \"$OPENER_OUT.part\" \"$OPENER_OUT\"\n";
    fs::permissions(opener, fs::perms::owner_all);
    const fs::path seen = dir / "seen.txt";
    const fs::path script = dir / "script.txt";
    // The gate shows its store buttons to a Simplified Chinese system.
    std::ofstream(script) << "frames 1\nclick Canvas/Conver/Card/GooglePlay\nwait 0.2\n";

    std::string out;
    const std::string cmd = "env PATH=" + (dir / "bin").string() + ":\"$PATH\" OPENER_OUT=" + seen.string() +
                            " PROMOT_APP_SECRET=" + kSecret + " LANG=zh_CN.UTF-8 LC_ALL= LC_MESSAGES= " +
                            GAME_BINARY_DIR + "/apps/game/game --headless --mute --scene StartGate --data " +
                            (fs::path(GAME_SOURCE_DIR) / "data").string() + " --save " + (dir / "save").string() +
                            " --script " + script.string();
    ASSERT_EQ(testsupport::RunCommand(cmd, &out), 0) << out;
    // The handler runs beside the game: give it a moment to finish.
    for (int i = 0; i < 200 && !fs::exists(seen); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(seen)) << "the link handler never ran\n" << out;
    const std::string environment = SeenEnvironment(seen);
    EXPECT_NE(environment.find("OPENER_OUT="), std::string::npos) << "the rest of the environment is passed on";
    EXPECT_EQ(environment.find("PROMOT_APP_SECRET"), std::string::npos) << environment;
    EXPECT_EQ(environment.find(kSecret), std::string::npos);
    EXPECT_EQ(out.find(kSecret), std::string::npos) << "nor is it logged";
    fs::remove_all(dir);
}

}  // namespace
