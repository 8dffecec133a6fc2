/*
 * Checks the scale a canvas gets from each scaling mode and that its root rect, measured in canvas
 * units, still covers the whole screen. A table of cases feeds one parameterised test, which sets
 * up the scaler, runs a frame and compares scale, rect and world corners.
 */
#include <gtest/gtest.h>

#include "engine/canvas/CanvasScaler.h"
#include "tests/support/CanvasFixture.h"

using namespace engine;
using canvastest::CanvasTest;

namespace {

struct ScalerCase {
    const char* name;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchWidthOrHeight;
    float expected;  // on 1280 x 720 against 800 x 600: 1.6 across, 1.2 down
};

// Halfway is the geometric mean and not 1.4: the root of 1.6 x 1.2 is 1.38564. Expand takes the
// smaller of the two ratios and shrink the larger.
const ScalerCase kScalerCases[] = {
    {"constant pixel size", CanvasScaler::ScaleMode::ConstantPixelSize, {}, 0, 1.5f},
    {"match width", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0,
     1.6f},
    {"match height", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1,
     1.2f},
    {"match halfway", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
     0.5f, 1.38564f},
    {"expand", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Expand, 0, 1.2f},
    {"shrink", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Shrink, 0, 1.6f},
};

class CanvasScalerTest : public CanvasTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerTest, RootRectIsTheScreenInCanvasUnits) {
    const ScalerCase& c = GetParam();
    GameObject* go = MakeCanvas("Canvas");
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = c.mode;
    // Set in every case, but it counts only for the constant pixel size; the other modes must come
    // out without it.
    scaler->scaleFactor = 1.5f;
    scaler->referenceResolution = {800, 600};
    scaler->screenMatchMode = c.match;
    scaler->matchWidthOrHeight = c.matchWidthOrHeight;
    Frames(1);
    auto* canvas = go->GetComponent<Canvas>();
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
    Rect r = canvas->rectTransform()->rect();
    // At 1.6 the rect is 800 x 450 units, while the world corners below stay at 1280 x 720.
    EXPECT_NEAR(r.width, 1280 / c.expected, 1e-2f);
    EXPECT_NEAR(r.height, 720 / c.expected, 1e-2f);
    Vector3 w[4];
    canvas->rectTransform()->GetWorldCorners(w);
    EXPECT_NEAR(w[0].x, 0, 1e-2f);
    EXPECT_NEAR(w[0].y, 0, 1e-2f);
    EXPECT_NEAR(w[2].x, 1280, 1e-2f);
    EXPECT_NEAR(w[2].y, 720, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasScalerTest, ::testing::ValuesIn(kScalerCases),
                         [](const ::testing::TestParamInfo<ScalerCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "match width" becomes "match_width". Case names must
                             // still differ after that.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
