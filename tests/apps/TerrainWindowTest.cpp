// A height-map terrain drawn in a real window on a virtual X display.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(TerrainWindowTest, TheGroundIsDrawnUnderTheSky) {
    const fs::path dir = fs::temp_directory_path() / ("terrain-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << "wait 0.2\nscreenshot " << (dir / "shot.png").string() << "\n";
    const std::string cmd = "xvfb-run -a -n " + std::to_string(500 + ::getpid() % 400) +
                            " -s '-screen 0 640x360x24' env ASAN_OPTIONS=detect_leaks=0 " GAME_BINARY_DIR
                            "/apps/game/game --window --size 640x360 --mute --data " GAME_SOURCE_DIR
                            "/tests/apps/fixtures/terrain --save " +
                            (dir / "save").string() + " --script " + (dir / "script.txt").string() + " 2>&1";
    std::string out;
    int code = -1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        out.clear();
        FILE* p = ::popen(cmd.c_str(), "r");
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        int status = ::pclose(p);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (out.find("Xvfb failed to start") == std::string::npos) break;
    }
    ASSERT_EQ(code, 0) << out;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load((dir / "shot.png").c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * w + x) * 3; };  // rows from the top
    const unsigned char* middle = at(w / 2, h / 2);
    EXPECT_GT(middle[1], middle[0] + 40) << "grass green in the middle";
    EXPECT_GT(middle[1], middle[2] + 40);
    const unsigned char* sky = at(4, 4);
    EXPECT_NEAR(sky[0], 0x88, 3);
    EXPECT_NEAR(sky[2], 0xff, 3);
    stbi_image_free(px);
    fs::remove_all(dir);
}

}  // namespace
