/*
 * Checks that ZoomCheck counts the touches resting on its own element and no others: three fingers
 * go down, two on the pad and one on a second image, then lift in two steps.
 */
#include <gtest/gtest.h>

#include "driving/cameras/ZoomCheck.h"
#include "tests/support/CanvasFixture.h"

using namespace engine;

namespace {

class ZoomCheckTest : public canvastest::CanvasTest {};

TEST_F(ZoomCheckTest, CountsTheFingersHeldOnTheElement) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* pad = MakeImageAt("Pad", canvas, {300, 300}, {200, 200});
    auto* zoom = pad->gameObject()->AddComponent<ZoomCheck>();
    MakeImageAt("Elsewhere", canvas, {900, 300}, {200, 200});
    Input::touchSupported = true;
    Input::BeginTouch(1, {280, 300});
    Input::BeginTouch(2, {320, 310});
    Input::BeginTouch(3, {900, 300});  // on another element
    Frames(1);
    EXPECT_EQ(zoom->TouchCount, 2);
    // The finger on the other element stays down here, so the count must fall to exactly 1.
    Input::EndTouch(1);
    Frames(1);
    EXPECT_EQ(zoom->TouchCount, 1);
    Input::EndTouch(2);
    Input::EndTouch(3);
    Frames(1);
    EXPECT_EQ(zoom->TouchCount, 0);
}

}  // namespace
