// The game in a window on a virtual X display, its ads driven by a script as a player would.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"

namespace fs = std::filesystem;

namespace {

// The game's data comes from the source tree, while its saves go to the test's temporary folder.
const fs::path kFixture = fs::path(GAME_SOURCE_DIR) / "tests/services/fixtures/ads";

class AdsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Ids are reused, so a
        // leftover folder is removed first: old saves could otherwise upset the script's check of
        // a stored count.
        dir = fs::temp_directory_path() / ("ads-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Returns the game's exit code. No window size is passed, so the pixel positions used in the
    // test depend on the default size of RunGameInWindow.
    int Play(const std::string& script, std::string* output) {
        fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        return testsupport::RunGameInWindow("--mute --data " + kFixture.string() + " --save " + (dir / "save").string() +
                                                " --script " + file.string(),
                                            output);
    }

    // The colour at a pixel counted from the top left.
    static bool PixelNear(const fs::path& png, int x, int y, int r, int g, int b) {
        testsupport::Picture picture;
        // A picture that cannot be loaded gives false before any pixel is read, so a missing
        // screenshot fails the expectation. The tolerance is 12, so a red of 33 may be read as
        // anything from 21 to 45.
        return picture.Load(png) && testsupport::Within(picture.Top(x, y), {r, g, b}, 12);
    }

    fs::path dir;
};

TEST_F(AdsWindowTest, AnInterstitialShownAndClosedThenARewardedVideoWatchedToItsEnd) {
    fs::path interstitial = dir / "interstitial.png";
    fs::path rewarded = dir / "rewarded.png";
    // The order carries the test. The reward marker must be inactive while the countdown reads 2,
    // and active once 2.5 seconds have taken it past zero; the video is closed after that. The
    // stored count of 1 then shows that the success was recorded once.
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
    // The pictures are examined only after a clean exit, since a script that stopped early may not
    // have taken them.
    ASSERT_EQ(Play(script, &out), 0) << out;
    // The interstitial covers the screen in its card colour; afterwards the game's screen is back.
    EXPECT_TRUE(PixelNear(interstitial, 640, 600, 33, 51, 92)) << out;
    EXPECT_TRUE(PixelNear(rewarded, 90, 630, 0, 255, 0)) << "the reward's green square";
    EXPECT_TRUE(PixelNear(rewarded, 640, 600, 32, 32, 32)) << "no ad left on screen";
}

}  // namespace
