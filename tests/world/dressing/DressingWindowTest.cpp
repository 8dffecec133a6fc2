// Dressing and effects in the real game window on a virtual X display: batching draws the same
// picture in fewer calls, a course shows its dressing, the flip banner pops up.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

struct DressingPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Load(const fs::path& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 3);
        if (!data) return false;
        rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
        stbi_image_free(data);
        return true;
    }
    // Rows from the bottom, as the engine counts them.
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(height - 1 - y) * width + x) * 3]; }
};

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
        std::string cmd = "xvfb-run -a -s '-screen 0 1280x720x24' env ASAN_OPTIONS=detect_leaks=0 " GAME_BINARY_DIR
                          "/apps/game/game --window --size 1280x720 --mute --data " +
                          data + " --save " + (dir / "save").string() + " --script " + file.string();
        int code = -1;
        for (int attempt = 0; attempt < 3; ++attempt) {
            out->clear();
            code = testsupport::RunCommand(cmd, out);
            if (out->find("Xvfb failed to start") == std::string::npos) break;
        }
        return code;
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
    DressingPicture shots[2];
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
    DressingPicture p, q;
    ASSERT_TRUE(p.Load(shot));
    ASSERT_TRUE(q.Load(later));
    // The blue banner above the middle of the screen, with white or golden letters on it.
    const unsigned char* band = p.At(885, 490);
    EXPECT_TRUE(band[2] > 180 && band[0] < 110) << int(band[0]) << "," << int(band[1]) << "," << int(band[2]);
    int letters = 0;
    for (int x = 420; x < 860; ++x)
        for (int y = 500; y < 560; ++y)
            if (p.At(x, y)[0] > 220 && p.At(x, y)[1] > 200) ++letters;
    EXPECT_GT(letters, 300);
    // A second later it has gone again, back to the backdrop.
    const unsigned char* bg = q.At(885, 490);
    EXPECT_TRUE(bg[2] < 110 && bg[0] < 80) << int(bg[0]) << "," << int(bg[1]) << "," << int(bg[2]);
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
    DressingPicture p;
    ASSERT_TRUE(p.Load(shot));
    // Bollards stand in a row just behind the road: red and white posts above the kerb.
    int red = 0, white = 0;
    for (int x = 0; x < p.width; ++x)
        for (int y = 310; y < 345; ++y) {
            const unsigned char* c = p.At(x, y);
            if (c[0] > 200 && c[1] < 90 && c[2] < 90) ++red;
            if (c[0] > 235 && c[1] > 235 && c[2] > 235) ++white;
        }
    EXPECT_GT(red, 40);
    EXPECT_GT(white, 40);
    // The batched course stays within a modest number of draw calls.
    EXPECT_GT(DrawCalls(out), 0);
    EXPECT_LT(DrawCalls(out), 40);
    // The lamp's glow: a warm, bright head near the left.
    int glow = 0;
    for (int x = 90; x < 170; ++x)
        for (int y = 430; y < 480; ++y) {
            const unsigned char* c = p.At(x, y);
            if (c[0] > 240 && c[1] > 225 && c[2] > 150 && c[2] < 215) ++glow;
        }
    EXPECT_GT(glow, 20);
}

}  // namespace
