// The game in a window on a virtual X display, its ads driven by a script as a player would.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kFixture = fs::path(GAME_SOURCE_DIR) / "tests/services/fixtures/ads";

class AdsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ads-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Play(const std::string& script, std::string* output) {
        fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        int display = 500 + static_cast<int>(::getpid() % 400);
        std::string cmd = "xvfb-run -a -n " + std::to_string(display) +
                          " -s '-screen 0 1280x720x24' env ASAN_OPTIONS=detect_leaks=0 " + std::string(GAME_BINARY_DIR) +
                          "/apps/game/game --window --size 1280x720 --mute --data " + kFixture.string() + " --save " +
                          (dir / "save").string() + " --script " + file.string() + " 2>&1";
        int code = -1;
        for (int attempt = 0; attempt < 3; ++attempt) {
            output->clear();
            FILE* p = ::popen(cmd.c_str(), "r");
            if (!p) return -1;
            char buf[512];
            while (fgets(buf, sizeof buf, p)) *output += buf;
            int status = ::pclose(p);
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            if (output->find("Xvfb failed to start") == std::string::npos) break;
        }
        return code;
    }

    // The colour at a pixel counted from the top left.
    static bool PixelNear(const fs::path& png, int x, int y, int r, int g, int b) {
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
        if (!data) return false;
        const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
        bool near = std::abs(p[0] - r) <= 12 && std::abs(p[1] - g) <= 12 && std::abs(p[2] - b) <= 12;
        stbi_image_free(data);
        return near;
    }

    fs::path dir;
};

TEST_F(AdsWindowTest, AnInterstitialShownAndClosedThenARewardedVideoWatchedToItsEnd) {
    fs::path interstitial = dir / "interstitial.png";
    fs::path rewarded = dir / "rewarded.png";
    std::string script =
        "wait 1\n"
        "click Canvas/ShowInterstitial\n"
        "frames 2\n"
        "expect-active AdNetworkInterstitial/Card\n"
        "screenshot " + interstitial.string() + "\n"
        "click AdNetworkInterstitial/Close\n"
        "frames 2\n"
        "expect-active Canvas/Watch/Ready\n"
        "click Canvas/Watch\n"
        "frames 2\n"
        "expect-text AdNetworkRewardedVideo/Card/Countdown \"Reward in 2\"\n"
        "expect-inactive Canvas/Rewarded\n"
        "wait 2.5\n"
        "expect-text AdNetworkRewardedVideo/Card/Countdown \"Reward earned\"\n"
        "expect-active Canvas/Rewarded\n"
        "click AdNetworkRewardedVideo/Close\n"
        "frames 2\n"
        "screenshot " + rewarded.string() + "\n"
        "expect-pref \"fixture_success times {0}\" 1\n";
    std::string out;
    ASSERT_EQ(Play(script, &out), 0) << out;
    // The interstitial covers the screen in its card colour; afterwards the game's screen is back.
    EXPECT_TRUE(PixelNear(interstitial, 640, 600, 33, 51, 92)) << out;
    EXPECT_TRUE(PixelNear(rewarded, 90, 630, 0, 255, 0)) << "the reward's green square";
    EXPECT_TRUE(PixelNear(rewarded, 640, 600, 32, 32, 32)) << "no ad left on screen";
}

}  // namespace
