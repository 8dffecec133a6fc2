// Dressing and effects in the real game window on a virtual X display: batching draws the same
// picture in fewer calls, a course shows its dressing, the flip banner pops up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Picture;
using testsupport::Rgb;

class DressingWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("dressing-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays the script in a 1280 x 720 window; the exit code, the output in `out`.
    int Play(const std::string& data, const std::string& script, std::string* out) {
        fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        fs::remove_all(dir / "save");
        return testsupport::RunGameInWindow(
            "--mute --data " + data + " --save " + (dir / "save").string() + " --script " + file.string(), out);
    }
    static int DrawCalls(const std::string& out) {
        std::smatch m;
        static const std::regex line("draw-calls (\\d+)");
        return std::regex_search(out, m, line) ? std::stoi(m[1]) : -1;
    }
    fs::path dir;
};

const std::string kFixtures = GAME_SOURCE_DIR "/tests/world/dressing/fixtures/";

TEST_F(DressingWindowTest, BatchingDrawsTheSamePictureInFarFewerCalls) {
    int calls[2];
    Picture shots[2];
    const char* games[2] = {"batched", "loose"};
    for (int i = 0; i < 2; ++i) {
        std::string out;
        fs::path shot = dir / (std::string(games[i]) + ".png");
        ASSERT_EQ(Play(kFixtures + games[i], "frames 3\nprint draw-calls\nscreenshot " + shot.string() + "\n", &out), 0)
            << out;
        calls[i] = DrawCalls(out);
        ASSERT_TRUE(shots[i].Load(shot)) << out;
    }
    EXPECT_EQ(calls[0], 2);   // one per material
    EXPECT_EQ(calls[1], 60);  // one per bollard
    ASSERT_EQ(shots[0].rgb.size(), shots[1].rgb.size());
    size_t differing = 0, bollard = 0;
    for (size_t p = 0; p < shots[0].rgb.size(); p += 3) {
        const unsigned char *a = &shots[0].rgb[p], *b = &shots[1].rgb[p];
        if (std::abs(a[0] - b[0]) > 2 || std::abs(a[1] - b[1]) > 2 || std::abs(a[2] - b[2]) > 2) ++differing;
        if (a[0] > 150 && a[1] < 90) ++bollard;  // red bollard faces
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(bollard, 5000u);  // the bollards are drawn, not only the sky
}

TEST_F(DressingWindowTest, TheFlipBannerPopsUpOverTheLevel) {
    std::string out;
    fs::path shot = dir / "flip.png", later = dir / "gone.png";
    ASSERT_EQ(Play(kFixtures + "flip",
                   "frames 3\nclick Canvas/Flip\nwait 0.5\nscreenshot " + shot.string() + "\nwait 1.6\nscreenshot " +
                       later.string() + "\n",
                   &out),
              0)
        << out;
    Picture p, q;
    ASSERT_TRUE(p.Load(shot));
    ASSERT_TRUE(q.Load(later));
    // The blue banner above the middle of the screen, with white or golden letters on it.
    const Rgb band = p.At(885, 490);
    EXPECT_TRUE(band.b > 180 && band.r < 110) << testsupport::Show(band);
    const int letters = p.CountAt(420, 860, 500, 560, [](int r, int g, int) { return r > 220 && g > 200; });
    EXPECT_GT(letters, 300);
    // A second later it has gone again, back to the backdrop.
    const Rgb bg = q.At(885, 490);
    EXPECT_TRUE(bg.b < 110 && bg.r < 80) << testsupport::Show(bg);
}

TEST_F(DressingWindowTest, TheFirstCourseShowsItsLampsBollardsAndSigns) {
    std::string out;
    fs::path shot = dir / "course.png";
    ASSERT_EQ(Play(GAME_SOURCE_DIR "/data",
                   "wait 2.5\nclick Canvas/Cover/PlayButton\nwait 4\nclick AdNetworkInterstitial/Close\nwait 4.5\n"
                   "print draw-calls\nscreenshot " + shot.string() + "\n",
                   &out),
              0)
        << out;
    Picture p;
    ASSERT_TRUE(p.Load(shot));
    // Bollards stand in a row just behind the road: red and white posts above the kerb.
    EXPECT_GT(p.CountAt(0, p.width, 310, 345, [](int r, int g, int b) { return r > 200 && g < 90 && b < 90; }), 40);
    EXPECT_GT(p.CountAt(0, p.width, 310, 345, [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; }), 40);
    // The batched course stays within a modest number of draw calls (the map's scenery
    // materials are one each).
    EXPECT_GT(DrawCalls(out), 0);
    EXPECT_LT(DrawCalls(out), 44);
    // The lamp's glow: a warm, bright head near the left.
    const int glow =
        p.CountAt(90, 170, 430, 480, [](int r, int g, int b) { return r > 240 && g > 225 && b > 150 && b < 215; });
    EXPECT_GT(glow, 20);
}

}  // namespace
