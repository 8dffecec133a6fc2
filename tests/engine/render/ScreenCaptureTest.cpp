/*
 * Takes screenshots with and without a render backend and checks their size, colours and row
 * order, down to a PNG read back from disk. A small backend with a known picture stands in for a
 * real renderer: it counts the frames it is asked to draw and hands its pixels over in ReadFrame.
 * The backend and the screen size are global, so they are put back after use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/device/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A backend whose frame is a known picture: red rising left to right, green bottom to top.
class GradientBackend : public RenderBackend {
public:
    int frames = 0;
    void RenderFrame() override { ++frames; }
    // Rows go bottom first, three bytes a pixel. Pixel (3, 0) has red 3 * 80 = 240 and pixel (0,
    // 2) green 2 * 100 = 200, so both ramps fit in a byte.
    bool ReadFrame(int& w, int& h, std::vector<uint8_t>& rgb) override {
        w = 4;
        h = 3;
        rgb.clear();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) rgb.insert(rgb.end(), {uint8_t(x * 80), uint8_t(y * 100), 7});
        return true;
    }
};

class ScreenCaptureTest : public enginetest::EngineTest {
protected:
    void TearDown() override {
        // The backend is a local of the test body, so the pointer to it is dropped before the base
        // class tears down.
        Graphics::SetBackend(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(ScreenCaptureTest, HeadlessCapturesAreBlackAndScreenSized) {
    Screen::SetSize(320, 200);
    Frames(1);
    auto tex = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 320);
    EXPECT_EQ(tex->height(), 200);
    EXPECT_EQ(tex->GetPixel32(10, 10), Color32(0, 0, 0, 255));
    Screen::Reset();
}

TEST_F(ScreenCaptureTest, TheBackendsFrameBecomesTexturesAndUprightPngs) {
    GradientBackend backend;
    Graphics::SetBackend(&backend);
    Frames(2);
    EXPECT_EQ(backend.frames, 2);

    auto tex = ScreenCapture::CaptureScreenshotAsTexture();
    EXPECT_EQ(tex->GetPixel32(3, 0), Color32(240, 0, 7, 255));
    EXPECT_EQ(tex->GetPixel32(0, 2), Color32(0, 200, 7, 255));
    // A factor of 2 turns 4x3 into 8x6, and pixel (7, 5) comes from (3, 2).
    auto big = ScreenCapture::CaptureScreenshotAsTexture(2);
    EXPECT_EQ(big->width(), 8);
    EXPECT_EQ(big->GetPixel32(7, 5), tex->GetPixel32(3, 2));

    auto file = std::filesystem::temp_directory_path() / ("capture-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(file.string()));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the checks, so a failed one leaves no file behind.
    std::filesystem::remove(file);
    Texture2D read(1, 1);
    ASSERT_TRUE(read.LoadImage(bytes));
    EXPECT_EQ(read.width(), 4);
    // The file is the right way up: its bottom-left pixel is the frame's.
    EXPECT_EQ(read.GetPixel32(0, 0), tex->GetPixel32(0, 0));
    EXPECT_EQ(read.GetPixel32(3, 2), tex->GetPixel32(3, 2));

    Log::Capture log;
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot("/nonexistent-dir/shot.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent-dir/shot.png"));
}

}  // namespace
