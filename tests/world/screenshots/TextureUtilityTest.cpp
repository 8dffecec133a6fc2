/*
 * Checks the picture arithmetic on small textures whose results can be worked out by hand: the
 * size a capture gets, scaling, and laying a logo over a picture. Sizes are computed from numbers
 * alone, while the other tests read single pixels back. Pixel rows count from the bottom, so y = 0
 * is the lower edge.
 */
#include "world/screenshots/TextureUtility.h"

#include <gtest/gtest.h>

#include "tests/world/screenshots/ScreenshotFixture.h"

using engine::Color32;
using engine::TextAnchor;
using MobileScreenshot::TextureUtility;
using shottest::ScreenshotTest;

namespace {

class TextureUtilityTest : public ScreenshotTest {};

// The larger wanted side over the larger screen side gives a factor, capped at 1 and rounded down
// to a step of 0.05; each scaled side then drops to a multiple of 8. For 2340 x 1080 wanting 1920
// that is 0.82, so 0.8, giving 1872 x 864.
TEST_F(TextureUtilityTest, FitSizeFollowsTheScreenInStepsOfFivePercent) {
    struct Case {
        int screenW, screenH;
        float wantW, wantH;
        float w, h;
    };
    const Case cases[] = {
        {2340, 1080, 1920, 1080, 1872, 864},  // factor 0.8
        {1366, 768, 1920, 1080, 1360, 768},   // smaller screen: kept, rounded down to 8
        {3840, 2160, 1920, 1080, 1920, 1080}, // exactly half
        {2560, 1440, 1920, 1080, 1920, 1080}, // 0.75
        {1080, 2340, 1920, 1080, 864, 1872},  // portrait: the larger sides are compared
        {1280, 720, 640, 360, 640, 360},
        {1280, 720, 1000, 200, 960, 536},     // 0.78 goes down to 0.75, 540 to a multiple of 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH) + " wanting " +
                     std::to_string(static_cast<int>(c.wantW)));
        // The result keeps the screen's shape and not the wanted one: 1000 x 200 on a 1280 x 720
        // screen gives 960 x 536.
        engine::Vector2 fit = TextureUtility::GetFitScreenshotSize({c.wantW, c.wantH}, c.screenW, c.screenH);
        EXPECT_EQ(fit.x, c.w);
        EXPECT_EQ(fit.y, c.h);
    }
}

TEST_F(TextureUtilityTest, ScalingKeepsColoursAndReachesTheAskedSize) {
    // Left half red, right half blue.
    engine::Texture2D source(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) source.SetPixel(x, y, x < 2 ? engine::Color(1, 0, 0, 1) : engine::Color(0, 0, 1, 1));
    // Enlarges both sides, then the width alone, then shrinks the width while the height grows.
    for (auto [w, h] : {std::pair{8, 4}, {16, 2}, {3, 7}}) {
        auto scaled = TextureUtility::ScaleTexture(&source, w, h);
        ASSERT_EQ(scaled->width(), w);
        ASSERT_EQ(scaled->height(), h);
        // Opposite corners must stay pure; sampling that wrapped round the edge would mix red with
        // blue.
        EXPECT_EQ(scaled->GetPixel32(0, 0), Color32(255, 0, 0, 255)) << w << "x" << h;
        EXPECT_EQ(scaled->GetPixel32(w - 1, h - 1), Color32(0, 0, 255, 255)) << w << "x" << h;
    }
}

TEST_F(TextureUtilityTest, TheLogoSitsFlushAgainstItsAnchorsEdges) {
    auto picture = Solid({0, 0, 0, 255}, 10, 6);
    auto logo = Solid({0, 255, 0, 255}, 4, 2);
    struct Case {
        TextAnchor anchor;
        int x0, y0;  // the logo's bottom-left pixel in the picture
    };
    // A far edge is the picture's size minus the logo's, here 10 - 4 = 6 and 6 - 2 = 4, and the
    // centre is half of that, 3 and 2.
    const Case cases[] = {
        {TextAnchor::LowerRight, 6, 0}, {TextAnchor::LowerLeft, 0, 0},   {TextAnchor::UpperLeft, 0, 4},
        {TextAnchor::UpperRight, 6, 4}, {TextAnchor::MiddleCenter, 3, 2}, {TextAnchor::LowerCenter, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        auto out = TextureUtility::CombineTexture(picture.get(), logo.get(), c.anchor, 1);
        int green = 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x) {
                // The upper bounds are exclusive: at LowerRight the logo fills x 6 to 9 and y 0 to
                // 1.
                bool in = x >= c.x0 && x < c.x0 + 4 && y >= c.y0 && y < c.y0 + 2;
                EXPECT_EQ(out->GetPixel32(x, y).g, in ? 255 : 0) << x << "," << y;
                green += in;
            }
        // Counts the expected pixels, 4 x 2, which shows that the rectangle in the table lies
        // wholly inside the picture.
        EXPECT_EQ(green, 8);
    }
    // Half strength over black; the picture stays opaque.
    auto half = TextureUtility::CombineTexture(picture.get(), logo.get(), TextAnchor::LowerRight, 0.5f);
    // Half of 255 is 127.5, so either rounding is accepted.
    EXPECT_NEAR(half->GetPixel32(9, 0).g, 128, 1);
    EXPECT_EQ(half->GetPixel32(9, 0).a, 255);
    EXPECT_EQ(picture->GetPixel32(9, 0).g, 0);  // the source is untouched
}

TEST_F(TextureUtilityTest, ALogoLargerThanThePictureIsShrunkIntoIt) {
    auto picture = Solid({0, 0, 0, 255}, 10, 6);
    // The width decides the scale: 10 / 40 is a quarter, and it shrinks the height from 4 to 1 as
    // well.
    auto logo = Solid({0, 255, 0, 255}, 40, 4);  // 4 times too wide: 10 x 1 after shrinking
    auto out = TextureUtility::CombineTexture(picture.get(), logo.get(), TextAnchor::UpperRight, 1);
    ASSERT_EQ(out->width(), 10);
    ASSERT_EQ(out->height(), 6);
    for (int x = 0; x < 10; ++x) {
        // One row high and anchored at the top, the logo fills row 5 from edge to edge and leaves
        // row 4 black.
        EXPECT_EQ(out->GetPixel32(x, 5).g, 255) << x;
        EXPECT_EQ(out->GetPixel32(x, 4).g, 0) << x;
    }
}

}  // namespace
