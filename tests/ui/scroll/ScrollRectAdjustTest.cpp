/*
 * Checks ScrollRectAdjust at two levels. Its static sums (position range, elements per line, line
 * length, normalized position, layout size) are called directly with tables of plain numbers or
 * with small canvas objects. The over-pull request and the scrollbar fade run on a live canvas
 * instead: a fixture builds the view, content and component, calls GetItems, runs one frame, and
 * then simulated finger moves and elapsed seconds drive them. Tests read the outcome from public
 * fields, listener counts, the alpha of the bar or captured log lines. The order of finger moves
 * and waits matters there, because the component keeps a timer and a sent flag between frames.
 */
#include <gtest/gtest.h>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/GridLayoutGroup.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/RectMask2D.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/VerticalLayoutGroup.h"
#include "engine/core/Log.h"
#include "tests/support/CanvasFixture.h"
#include "ui/scroll/ScrollRectAdjust.h"

using namespace engine;
using Axis = ScrollRectAdjust::Axis;

namespace {

// ---- ranges ----

struct RangeCase {
    // Doubles as the printed name of the case and as the text of a failed expectation.
    const char* what;
    float view, content, anchorMin, anchorMax, pivot;
    // Lowest anchored position in x, highest in y. For a 1000 column hung from the top of a 400
    // view that is 0 at its top and 600 at its bottom.
    Vector2 range;
    // The length by which the content exceeds the view, 1000 - 400 = 600, and 0 rather than a
    // negative number when the content is shorter.
    float freeTravel;
};
// GoogleTest finds this overload by argument lookup and prints the case by name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.what; }

// The parameter carries all the input, so no canvas is needed: the overload under test works on
// bare numbers.
class PositionRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PositionRange, FromSizesAnchorsAndPivot) {
    const RangeCase& c = GetParam();
    Vector2 range;
    // Starting at -1 makes an output that was never written fail, even in the row that expects a
    // free travel of 0.
    float free = -1, anchor = 0, pivot = 0;
    ScrollRectAdjust::GetPositionRange(range, free, anchor, pivot, c.view, c.content, c.anchorMin, c.anchorMax,
                                       c.pivot);
    EXPECT_NEAR(range.x, c.range.x, 1e-3f) << c.what;
    EXPECT_NEAR(range.y, c.range.y, 1e-3f) << c.what;
    EXPECT_FLOAT_EQ(free, c.freeTravel) << c.what;
}

// The same 600 of travel lands on different positions depending on anchor and pivot. In the last
// row the pivot is the right edge measured from the left of the view: 1000 when the left edges
// meet, 400 when the right edges meet. Content of 300 in a view of 400 has no travel, so both ends
// fall on one position, -50, which leaves a gap of 50 on either side.
INSTANTIATE_TEST_SUITE_P(
    Table, PositionRange,
    ::testing::Values(RangeCase{"column hung from the top", 400, 1000, 1, 1, 1, {0, 600}, 600},
                      RangeCase{"row hung from the left", 400, 1000, 0, 0, 0, {-600, 0}, 600},
                      RangeCase{"centred list", 400, 1000, 0.5f, 0.5f, 0.5f, {-300, 300}, 600},
                      RangeCase{"stretched column pivoted at the top", 400, 1000, 0, 1, 1, {0, 600}, 600},
                      RangeCase{"content smaller than its view", 400, 300, 1, 1, 1, {-50, -50}, 0},
                      RangeCase{"row pivoted right, anchored left", 400, 1000, 0, 0, 1, {400, 1000}, 600}));

// The number after the position is the margin, and the flag picks the end: false tests the upper
// one, true the lower one. With a margin of 10 on (0, 600), 612 is beyond 610 and 608 is not; -11
// is beyond -10 and -9 is not. The range is filled in as well, whatever the answer.
TEST(AnchorPositionRange, AnswersWhetherThePositionIsBeyondEitherEnd) {
    Vector2 range;
    float f, a, q;
    // A column hung from the top: range (0, 600).
    EXPECT_TRUE(ScrollRectAdjust::CheckAnchorPositionRange(range, f, a, q, 612, 10, false, 400, 1000, 1, 1, 1));
    EXPECT_FALSE(ScrollRectAdjust::CheckAnchorPositionRange(range, f, a, q, 608, 10, false, 400, 1000, 1, 1, 1));
    EXPECT_TRUE(ScrollRectAdjust::CheckAnchorPositionRange(range, f, a, q, -11, 10, true, 400, 1000, 1, 1, 1));
    EXPECT_FALSE(ScrollRectAdjust::CheckAnchorPositionRange(range, f, a, q, -9, 10, true, 400, 1000, 1, 1, 1));
    EXPECT_EQ(range, Vector2(0, 600));
}

// ---- the over-pull request, driven by a finger on a real scroll view ----

struct PullCase {
    const char* what;
    bool horizontal;
    float overshoot;  // how far past the end the finger holds the list
    // Total expected over the whole hold, so 1 also rules out a repeat while the finger stays
    // down.
    int requests;
};
void PrintTo(const PullCase& c, std::ostream* os) { *os << c.what; }

// Joins the canvas fixture with the parameter interface, since CanvasTest itself has no parameter.
// Build has to run first in a test, because PullPast and Beyond use the pointers it sets.
class OverPull : public canvastest::CanvasTest, public ::testing::WithParamInterface<PullCase> {
protected:
    // A 400 x 400 view in the middle of the screen on a 1000-unit list, scrolled to its far end.
    void Build(bool horizontal) {
        horizontal_ = horizontal;
        GameObject* canvas = MakeCanvas();
        view = MakeCentred("View", canvas, {0, 0}, {400, 400});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        // Both layouts start exactly at the far end: a row pivoted on its left edge stands at x =
        // -600, a column pivoted on its top edge at y = 600. Beyond relies on these two numbers,
        // so a change of view or content size has to be carried over to it.
        if (horizontal)
            content = MakeRect("Content", view->gameObject(), {0, 0}, {0, 1}, {-600, 0}, {1000, 0}, {0, 0.5f});
        else
            content = MakeRect("Content", view->gameObject(), {0, 1}, {1, 1}, {0, 600}, {0, 1000}, {0.5f, 1});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = horizontal;
        scroll->vertical = !horizontal;
        // Keeps the speed of the drag from carrying the list on after the release, so that the
        // spring back alone moves it.
        scroll->inertia = false;
        adjust = view->gameObject()->AddComponent<ScrollRectAdjust>();
        adjust->GetItems();
        // Added before the first frame, so no request can go uncounted.
        adjust->requestMoreContensEvent.AddListener([this] { ++requests; });
        Frames(1);
    }
    // How far the list stands past its far end (positive: beyond it).
    float Beyond() const {
        // The two directions have opposite signs: a row at -612 and a column at 612 both stand 12
        // past the end.
        return horizontal_ ? -600 - content->anchoredPosition().x : content->anchoredPosition().y - 600;
    }
    // The finger pulls the list onwards until it stands `overshoot` past its end, and holds it there.
    void PullPast(float overshoot) {
        // Scrolling onwards means dragging left for a row and up for a column.
        Vector2 onwards = horizontal_ ? Vector2(-1, 0) : Vector2(0, 1);
        Press({640, 360});
        MoveBy(onwards * 10);  // the drag starts here
        // Steps of one unit let the list stop less than one unit past the wanted overshoot, which
        // the parameterized test asserts. The limit of 400 steps ends the loop if the list never
        // gets that far.
        for (int i = 0; i < 400 && Beyond() < overshoot; ++i) MoveBy(onwards);
    }

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    ScrollRectAdjust* adjust = nullptr;
    int requests = 0;
    bool horizontal_ = false;
};

// Held time adds up to 0.4, 0.6 and 2.6 seconds: nothing at the first check, the one request by
// the second, no further one at the third. Overshoots of 8 stay silent throughout, so the margin
// lies between the two overshoots in the table.
TEST_P(OverPull, OneRequestWhileHeldPastTheMarginForHalfASecond) {
    const PullCase& c = GetParam();
    Build(c.horizontal);
    PullPast(c.overshoot);
    // The rows lie close to the margin on either side, so an overshoot that was missed or exceeded
    // would make the request count meaningless; hence ASSERT rather than EXPECT.
    ASSERT_GE(Beyond(), c.overshoot);
    ASSERT_LT(Beyond(), c.overshoot + 1);
    Seconds(0.4);
    EXPECT_EQ(requests, 0) << c.what << ": not before half a second";
    Seconds(0.2);
    EXPECT_EQ(requests, c.requests) << c.what;
    Seconds(2);
    EXPECT_EQ(requests, c.requests) << c.what << ": once per pull";
    // Shows that the count stayed put although the list was still out of range, not because it had
    // slipped back.
    EXPECT_GE(Beyond(), c.overshoot) << "the finger still holds the list";
}

INSTANTIATE_TEST_SUITE_P(Table, OverPull,
                         ::testing::Values(PullCase{"column 12 past its bottom", false, 12, 1},
                                           PullCase{"column 8 past its bottom", false, 8, 0},
                                           PullCase{"row 12 past its right end", true, 12, 1},
                                           PullCase{"row 8 past its right end", true, 8, 0}));

// Separate suite for the tests that take no PullCase. They call Build with a direction themselves
// and must not use GetParam, which has no value outside TEST_P.
class OverPullAgain : public OverPull {};

TEST_F(OverPullAgain, TheNextRequestNeedsTheListBackInRangeFirst) {
    Build(false);
    EXPECT_EQ(adjust->contentVerticalPositionRange, Vector2(0, 600)) << "range of the live list";
    Vector2 range;
    // The overload taking rects has to agree with the range stored by the running component.
    ScrollRectAdjust::GetPositionRange(range, view, content, Axis::Vertical);
    EXPECT_EQ(range, Vector2(0, 600));

    PullPast(12);
    Seconds(0.6);
    EXPECT_EQ(requests, 1);
    Release();
    // One second is enough for the spring to bring the list back into range, which is what clears
    // the sent flag and the timer. If either survived, the second pull would send nothing or send
    // too early.
    Seconds(1);
    EXPECT_NEAR(content->anchoredPosition().y, 600, 0.5f) << "sprang back to its end";
    EXPECT_FALSE(adjust->hasSendEvent);
    EXPECT_EQ(adjust->currentOutRangeRangeTime, 0);

    PullPast(12);
    Seconds(0.6);
    EXPECT_EQ(requests, 2);
}

TEST_F(OverPullAgain, PullingTheNearEndAsksForNothing) {
    Build(false);
    // Build leaves the list at its far end, so it is moved to the top before being pulled down.
    content->SetAnchoredPosition({0, 0});
    Press({640, 360});
    MoveBy({0, -10});
    for (int i = 0; i < 60; ++i) MoveBy({0, -1});
    // Makes sure the list really stands further out than the 12 that triggers a request at the far
    // end; otherwise a count of 0 would prove nothing.
    ASSERT_LT(content->anchoredPosition().y, -12);
    Seconds(1);
    EXPECT_EQ(requests, 0);
}

TEST_F(OverPullAgain, AMissingRectIsReportedOnceAndCountsAsInRange) {
    Build(false);
    // Clears just the pointer held by the component. The ScrollRect has its own content pointer,
    // so the list still moves under the finger.
    adjust->contentRectTransform = nullptr;
    Log::Capture log;
    PullPast(30);
    Seconds(1);
    EXPECT_EQ(requests, 0);
    // The pull and the following second span many frames, so a count of one shows that the message
    // isn't repeated per frame.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("ScrollRectAdjust needs the scroll view and both of its rects"));
}

// ---- the scrollbar's fade ----

class AutoHide : public canvastest::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        GameObject* canvas = MakeCanvas();
        RectTransform* view = MakeCentred("View", canvas, {0, 0}, {400, 400});
        view->gameObject()->AddComponent<Image>();
        RectTransform* content =
            MakeRect("Content", view->gameObject(), {0, 1}, {1, 1}, {0, 0}, {0, 1000}, {0.5f, 1});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->inertia = false;
        group = MakeCentred("Bar", canvas, {210, 0}, {20, 400})->gameObject()->AddComponent<CanvasGroup>();
        // Neither shown nor hidden, so a write of 1 or 0 by the component can be told from no
        // write at all.
        group->SetAlpha(0.3f);
        adjust = view->gameObject()->AddComponent<ScrollRectAdjust>();
        adjust->GetItems();
        adjust->autoHideScrollbarCanvasGroup = group;
        // The scene shows the bar whenever the list moves.
        scroll->onValueChanged.AddPersistentCall(adjust, "ResetAutoHideTimeLeft");
        Frames(1);
    }
    ScrollRect* scroll = nullptr;
    CanvasGroup* group = nullptr;
    ScrollRectAdjust* adjust = nullptr;
};

// Six seconds outlast the whole show and fade time, so the countdown can't have been running since
// the start.
TEST_F(AutoHide, StaysUntouchedUntilTheListFirstMoves) {
    Seconds(6);
    EXPECT_FLOAT_EQ(group->alpha(), 0.3f);
}

TEST_F(AutoHide, ShownFourSecondsAfterScrollingThenFadesOverTheFifth) {
    Press({640, 360});
    MoveBy({0, 20});
    MoveBy({0, 20});
    Release();
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    struct Check {
        double until;  // seconds since the list stopped
        float alpha;
    };
    double elapsed = 0;
    // The fade takes up the last of the five seconds, and alpha is the time left in it: at 4.75 s
    // a quarter of a second remains, giving 0.25. The row at 8 s checks that it stays at 0
    // afterwards.
    for (Check c : {Check{3.9, 1}, Check{4.5, 0.5f}, Check{4.75, 0.25f}, Check{5.2, 0}, Check{8, 0}}) {
        // The table holds times since the list stopped, while Seconds advances by a length, so the
        // part already waited is taken off: 4.5 - 3.9 = 0.6.
        Seconds(c.until - elapsed);
        elapsed = c.until;
        EXPECT_NEAR(group->alpha(), c.alpha, 0.02f) << "at " << c.until << " s";
    }
    Press({640, 360});
    MoveBy({0, 20});
    MoveBy({0, 20});
    Release();
    EXPECT_FLOAT_EQ(group->alpha(), 1) << "scrolling again shows it fully";
}

// The fade time is part of the five seconds, not added to them. At zero the bar keeps full alpha
// up to the end: 1 at 4.9 s, 0 at 5.1 s.
TEST_F(AutoHide, WithoutAFadeTheBarVanishesAtTheEndOfItsTime) {
    adjust->autoHideFadeTime = 0;
    adjust->ResetAutoHideTimeLeft();
    Seconds(4.9);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
}

// ---- layout sums ----

TEST(ElementCount, HowManyElementsFitAcross) {
    struct Case {
        float layout, element, space, padding;
        int expected;
    };
    for (Case c : {Case{500, 100, 10, 20, 4}, Case{110, 100, 10, 0, 1}, Case{99, 100, 10, 0, 0},
                   Case{10, 100, 10, 30, 0}, Case{1000, 0, 0, 0, 0}}) {
        EXPECT_EQ(ScrollRectAdjust::GetMaxElementCount(c.layout, c.element, c.space, c.padding), c.expected)
            << c.layout << " / " << c.element << " + " << c.space << " pad " << c.padding;
    }
}

TEST(ElementCount, NoElementSizeIsReportedInsteadOfDividingByZero) {
    Log::Capture log;
    EXPECT_EQ(ScrollRectAdjust::GetMaxElementCount(1000, 0, 0, 0), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "element size plus spacing must be above 0"));
}

// Spaces go between elements, so there is one fewer than elements: 5 * 80 + 4 * 5 + 20 = 440. With
// no elements the padding alone remains, without a negative space.
TEST(LineSize, ElementsSpacesAndPadding) {
    struct Case {
        int count;
        float expected;
    };
    for (Case c : {Case{5, 440}, Case{1, 100}, Case{0, 20}})
        EXPECT_FLOAT_EQ(ScrollRectAdjust::GetMinLayoutSize(c.count, 80, 5, 20), c.expected) << c.count << " elements";
}

TEST(NormalizedPosition, LineOfAnElementAsAShareOfTheList) {
    struct Case {
        int index, total, perLine;
        float expected;
    };
    for (Case c : {Case{0, 20, 2, 0}, Case{7, 20, 2, 0.3f}, Case{8, 20, 2, 0.5f}, Case{19, 20, 2, 1},
                   Case{5, 12, 3, 0.5f}, Case{2, 12, 3, 0}, Case{30, 20, 2, 1}}) {
        EXPECT_NEAR(ScrollRectAdjust::CacualteNormalizedPosition(c.index, c.total, c.perLine), c.expected, 1e-6f)
            << "element " << c.index << " of " << c.total << ", " << c.perLine << " a line";
    }
}

TEST(NormalizedPosition, AnEmptyListOrEmptyLinesGiveTheStart) {
    for (auto [total, perLine] : {std::pair{0, 2}, std::pair{10, 0}, std::pair{-3, -1}}) {
        // A fresh capture per case, so a message from an earlier case can't satisfy a later one.
        Log::Capture log;
        EXPECT_EQ(ScrollRectAdjust::CacualteNormalizedPosition(3, total, perLine), 0);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "at least one element and one element per line"));
    }
}

class LayoutSize : public canvastest::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        canvas = MakeCanvas();
        view = MakeCentred("View", canvas, {0, 0}, {500, 600});
        // Stretched across the view and 100 high: the width follows the view's 500, and the height
        // of 100 serves as the mark for content that was left alone.
        content = MakeRect("Content", view->gameObject(), {0, 1}, {1, 1}, {0, 0}, {0, 100}, {0.5f, 1});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
    }
    GridLayoutGroup* Grid() {
        auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 100};
        grid->spacing = {10, 10};
        grid->padding.left = 10;
        grid->padding.right = 10;
        return grid;
    }
    // The rect is just 1 x 1, so a sum that used it instead of the minimum sizes would come out
    // visibly wrong.
    LayoutElement* Preset(float width, float height) {
        auto* preset = MakeCentred("Preset", canvas, {0, 0}, {1, 1})->gameObject()->AddComponent<LayoutElement>();
        preset->minWidth = width;
        preset->minHeight = height;
        return preset;
    }
    GameObject* canvas = nullptr;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

// Lines are the elements divided by the cells that fit across, rounded up. Ten elements at four a
// line make 3 lines: 3 * 100 + 2 * 10 = 320. With the 120 x 50 preset three fit, so 4 lines: 4 *
// 50 + 3 * 10 = 230. A grid too narrow for one cell still counts one a line.
TEST_F(LayoutSize, GridLinesFromTheCellsThatFitAcross) {
    struct Case {
        const char* what;
        float gridWidth;
        Vector2 preset;  // zero: the grid's own cells
        int count;
        float expected;
        Vector2 cellAfter;
    };
    for (Case c : {Case{"4 a line, 3 lines", 500, {}, 10, 320, {100, 100}},
                   Case{"cells from the preset: 3 a line", 500, {120, 50}, 10, 230, {120, 50}},
                   Case{"grid narrower than one cell: 1 a line", 50, {}, 3, 320, {100, 100}},
                   Case{"no elements", 500, {}, 0, 0, {100, 100}}}) {
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, c.gridWidth);
        // The content object lives through all the cases, so the grid is added once and then
        // reused.
        GridLayoutGroup* grid = content->GetComponent<GridLayoutGroup>() ? content->GetComponent<GridLayoutGroup>()
                                                                          : Grid();
        // A preset overwrites the cell size of the grid, as cellAfter shows, so it is put back
        // before the next case.
        grid->cellSize = {100, 100};
        LayoutElement* preset = c.preset == Vector2::zero() ? nullptr : Preset(c.preset.x, c.preset.y);
        float size = ScrollRectAdjust::CaculateLayoutSize(c.count, grid, preset, Axis::Vertical, nullptr, 0, nullptr);
        EXPECT_FLOAT_EQ(size, c.expected) << c.what;
        EXPECT_EQ(grid->cellSize, c.cellAfter) << c.what;
    }
}

TEST_F(LayoutSize, ColumnOfPresetElementsNeverSmallerThanItsView) {
    auto* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->spacing = 5;
    column->padding.top = 10;
    column->padding.bottom = 10;
    LayoutElement* preset = Preset(300, 80);
    // 5 * 80 + 4 * 5 + 20 of padding = 440. This overload returns the bare sum, without the height
    // of the view as a lower limit.
    EXPECT_FLOAT_EQ(ScrollRectAdjust::CaculateLayoutSize(5, column, preset, Axis::Vertical, nullptr, 0, nullptr), 440);
    EXPECT_FLOAT_EQ(ScrollRectAdjust::CaculateLayoutSize(5, column, preset, Axis::Vertical, nullptr, 15, nullptr), 455)
        << "the addition counts too";

    // The overload taking the ScrollRect also resizes the content, and raises the result to the
    // view: 440 becomes 600, while nine elements need 9 * 80 + 8 * 5 + 20 = 780 and keep that.
    EXPECT_FLOAT_EQ(ScrollRectAdjust::CaculateLayoutSize(5, column, preset, scroll, 0), 600) << "the 600-high view";
    EXPECT_FLOAT_EQ(content->rect().height, 600);
    EXPECT_FLOAT_EQ(ScrollRectAdjust::CaculateLayoutSize(9, column, preset, scroll, 0), 780);
    EXPECT_FLOAT_EQ(content->rect().height, 780);
    EXPECT_FLOAT_EQ(content->rect().width, 500) << "the other axis keeps its anchors";
}

TEST_F(LayoutSize, MissingPartsAreLoggedAndLeaveTheContentAlone) {
    auto* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    struct Case {
        const char* what;
        LayoutGroup* group;
        bool horizontal, vertical;
        const char* line;
    };
    // The message texts are compared as they stand, double and trailing blanks included. "View" in
    // two of them is the name of the scroll view's object.
    for (Case c : {Case{"no group", nullptr, false, true, "target layoutGroup is null.  "},
                   Case{"no preset for a column", column, false, true, "target layoutElementPreset is null.  "},
                   Case{"both directions", column, true, true, "View-> Unknow scroll Direction "},
                   Case{"no direction", column, false, false, "View-> Unknow scroll Direction "}}) {
        scroll->horizontal = c.horizontal;
        scroll->vertical = c.vertical;
        Log::Capture log;
        EXPECT_EQ(ScrollRectAdjust::CaculateLayoutSize(5, c.group, nullptr, scroll, 0), 0) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << c.what;
        EXPECT_FLOAT_EQ(content->rect().height, 100) << c.what;
    }
}

TEST_F(LayoutSize, ScrollDirectionOfTheView) {
    struct Case {
        bool horizontal, vertical;
        Axis axis;
        bool logs;
    };
    // The horizontal flag decides even in the unclear cases: both set gives Horizontal, neither
    // gives Vertical, and an error is logged for each of those two.
    for (Case c : {Case{true, false, Axis::Horizontal, false}, Case{false, true, Axis::Vertical, false},
                   Case{true, true, Axis::Horizontal, true}, Case{false, false, Axis::Vertical, true}}) {
        scroll->horizontal = c.horizontal;
        scroll->vertical = c.vertical;
        Log::Capture log;
        EXPECT_EQ(ScrollRectAdjust::GetScrollRectDirectionAxis(scroll), c.axis) << c.horizontal << c.vertical;
        EXPECT_EQ(log.Contains(LogLevel::Error, "-> Unknow scroll Direction "), c.logs) << c.horizontal << c.vertical;
    }
}

}  // namespace
