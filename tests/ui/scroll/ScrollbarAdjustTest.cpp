/*
 * Checks ScrollbarAdjust, which hides the handle of a Scrollbar behind a copy of its own and adds
 * a wider, invisible touch area. Build makes the bar, sets its value and size, and runs one frame
 * in which the copy and the area appear. From then on a finger on the bar turns its offset from
 * the centre into the value, and without a finger the copy is placed from the value. The tests
 * drive either side and read the other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas/Scrollbar.h"
#include "engine/core/Log.h"
#include "tests/support/CanvasFixture.h"
#include "ui/scroll/ScrollbarAdjust.h"

using namespace engine;
using Direction = Scrollbar::Direction;

namespace {

// A 300-unit bar in the middle of the screen with a handle a fifth of its length.
class ScrollbarAdjustTest : public canvastest::CanvasTest {
protected:
    // Direction is a parameter because it decides both the long axis of the bar and which end
    // counts as 1. A size of 0.2 makes the handle 60 long, leaving 300 - 60 = 240 of travel, or
    // 120 to either side of the centre.
    void Build(Direction direction) {
        bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
        GameObject* canvas = MakeCanvas();
        bar = MakeCentred("Bar", canvas, {0, 0}, vertical ? Vector2(20, 300) : Vector2(300, 20));
        bar->gameObject()->AddComponent<Image>();
        handle = MakeRect("Handle", bar->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        handle->gameObject()->AddComponent<Image>();
        scrollbar = bar->gameObject()->AddComponent<Scrollbar>();
        scrollbar->handleRect = handle;
        scrollbar->SetDirection(direction);
        scrollbar->SetSize(0.2f);
        scrollbar->SetValue(0.5f);
        adjust = bar->gameObject()->AddComponent<ScrollbarAdjust>();
        adjust->GetItems();
        // Set before the frame that creates the touch area, whose width is taken from it: 20 * 3 =
        // 60.
        adjust->expandScrollBarAreaValue = 3;
        Frames(1);
    }
    Vector2 Centre() const { return {640, 360}; }

    RectTransform* bar = nullptr;
    RectTransform* handle = nullptr;
    Scrollbar* scrollbar = nullptr;
    ScrollbarAdjust* adjust = nullptr;
};

// The area grows across the bar and keeps its length of 300. The scrollbar's target graphic moves
// to the copy, because the image of the real handle is switched off and could show no change of
// state.
TEST_F(ScrollbarAdjustTest, TheHandleGivesWayToAVisibleCopyAndAWiderTouchArea) {
    Build(Direction::BottomToTop);
    EXPECT_FALSE(handle->GetComponent<Image>()->enabled());
    RectTransform* copy = adjust->targetCloneHandle.get();
    RectTransform* area = adjust->expandArea.get();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->gameObject()->name, "ExpandScrollArea");
    EXPECT_EQ(area->parent(), bar);
    EXPECT_EQ(area->rect().size(), Vector2(60, 300));
    EXPECT_EQ(area->GetComponent<Image>()->color().a, 0) << "invisible";
    EXPECT_TRUE(area->GetComponent<Image>()->enabled()) << "but it takes touches";
    EXPECT_EQ(copy->rect().size(), Vector2(20, 60));
    EXPECT_TRUE(copy->GetComponent<Image>()->enabled());
    EXPECT_EQ(scrollbar->targetGraphic.get(), copy->GetComponent<Image>());
}

struct DragCase {
    const char* what;
    Direction direction;
    float along;  // finger offset from the bar's centre along its axis, screen pixels
    float value;
    // Measured from the centre, up or right being positive whatever the direction of the bar.
    float handleAt;  // the copy's place along the bar afterwards
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.what; }

class HandleDrag : public ScrollbarAdjustTest, public ::testing::WithParamInterface<DragCase> {};

// The value is 0.5 plus the offset over the travel of 240: -60 gives 0.5 - 0.25 = 0.25. For
// top-to-bottom and right-to-left bars the sign turns round, so 120 gives 0, yet the copy still
// goes where the finger went.
TEST_P(HandleDrag, TheOffsetFromTheCentreBecomesTheValue) {
    const DragCase& c = GetParam();
    Build(c.direction);
    bool vertical = c.direction == Direction::BottomToTop || c.direction == Direction::TopToBottom;
    Vector2 axis = vertical ? Vector2(0, 1) : Vector2(1, 0);
    Press(Centre());
    // Several moves rather than one jump, as in a real drag; the last one lands exactly on the
    // offset.
    for (int i = 1; i <= 4; ++i) MoveTo(Centre() + axis * (c.along * i / 4));
    Release();
    // A frame after the release places the copy from the value, so its position is checked against
    // what the scrollbar holds, not against the finger. An offset of 200 therefore ends at 120,
    // the end of the travel.
    Frames(1);
    EXPECT_NEAR(scrollbar->value(), c.value, 1e-4f) << c.what;
    Vector2 at = adjust->targetCloneHandle->anchoredPosition();
    EXPECT_NEAR(vertical ? at.y : at.x, c.handleAt, 1e-3f) << c.what;
    EXPECT_EQ(vertical ? at.x : at.y, 0) << c.what << ": on the bar's centre line";
}

INSTANTIATE_TEST_SUITE_P(
    Table, HandleDrag,
    ::testing::Values(DragCase{"up to the end of its travel", Direction::BottomToTop, 120, 1, 120},
                      DragCase{"to the centre", Direction::BottomToTop, 0, 0.5f, 0},
                      DragCase{"down to the other end", Direction::BottomToTop, -120, 0, -120},
                      DragCase{"past the end stops at it", Direction::BottomToTop, 200, 1, 120},
                      DragCase{"a quarter of the way", Direction::BottomToTop, -60, 0.25f, -60},
                      DragCase{"up a top-to-bottom bar", Direction::TopToBottom, 120, 0, 120},
                      DragCase{"right along a left-to-right bar", Direction::LeftToRight, 120, 1, 120},
                      DragCase{"right along a right-to-left bar", Direction::RightToLeft, 120, 0, 120}));

// The reverse sum: (0.75 - 0.5) * 240 = 60. With a size of 0.5 the handle is 150 long and the
// travel shrinks to 150, so the same value stands at 0.25 * 150 = 37.5.
TEST_F(ScrollbarAdjustTest, WithoutAFingerTheCopyFollowsTheValue) {
    Build(Direction::BottomToTop);
    scrollbar->SetValue(0.75f);
    Frames(1);
    EXPECT_NEAR(adjust->targetCloneHandle->anchoredPosition().y, 60, 1e-3f);
    scrollbar->SetSize(0.5f);
    Frames(1);
    EXPECT_NEAR(adjust->targetCloneHandle->anchoredPosition().y, 37.5f, 1e-3f);
    EXPECT_EQ(adjust->targetCloneHandle->rect().size(), Vector2(20, 150));
}

// A handle as long as the bar has no travel, so an offset can't be divided by it. OffsetValue
// answers with the middle, 0.5, for such a handle, while the drag leaves the scrollbar at 0.3 and
// the copy stays at the centre instead of at a position that isn't a number.
TEST_F(ScrollbarAdjustTest, AHandleFillingTheBarLeavesTheValueAlone) {
    Build(Direction::BottomToTop);
    scrollbar->SetSize(1);
    scrollbar->SetValue(0.3f);
    Frames(1);
    Press(Centre());
    MoveBy({0, 40});
    MoveBy({0, 40});
    Release();
    EXPECT_FLOAT_EQ(scrollbar->value(), 0.3f);
    EXPECT_FLOAT_EQ(adjust->OffsetValue(40, 300), 0.5f);
    Vector2 at = adjust->targetCloneHandle->anchoredPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    EXPECT_EQ(at, Vector2(0, 0));
}

// Doesn't use Build, because the scrollbar must lack a handleRect. Two frames with one error show
// that the component disabled itself in the first and didn't run again.
TEST_F(ScrollbarAdjustTest, WithoutAHandleItSwitchesItselfOff) {
    GameObject* canvas = MakeCanvas();
    bar = MakeCentred("Bar", canvas, {0, 0}, {20, 300});
    scrollbar = bar->gameObject()->AddComponent<Scrollbar>();
    adjust = bar->gameObject()->AddComponent<ScrollbarAdjust>();
    adjust->GetItems();
    // Begins after GetItems, so the count covers just the two frames.
    Log::Capture log;
    Frames(2);
    EXPECT_FALSE(adjust->enabled());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("has no handle copy, scrollbar or bar"));
}

}  // namespace
