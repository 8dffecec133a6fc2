/*
 * Checks where layout groups put the children of one 400 x 300 panel and when they place them
 * again. The fixture builds the panel, adds children and turns world corners into boxes measured
 * from the panel's top-left corner. Grid and line layouts run from tables of settings and expected
 * boxes. The last tests cover the layout pass itself: size fitting, text wrapping, children moved
 * by code and children left out. Changes normally show after the next frame; a forced rebuild
 * shows at once.
 */
#include <gtest/gtest.h>

#include "engine/canvas/ContentSizeFitter.h"
#include "engine/canvas/GridLayoutGroup.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/LayoutRebuilder.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/VerticalLayoutGroup.h"
#include "tests/support/CanvasFixture.h"

using namespace engine;
using canvastest::CanvasTest;

namespace {

// A child's box measured from its parent's top-left corner, y downwards.
struct Box {
    float x, y, w, h;
};

class LayoutFixture : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        canvas = MakeCanvas("Canvas");
        // Pivot (0, 1) puts the panel's top-left corner at (100, 600) and holds it there when a
        // fitter changes the height, so boxes measured from that corner stay comparable.
        panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {100, 600}, {400, 300}, {0, 1});
    }
    // Children start in the middle of the panel, so one the layout fails to place stands out: a 30
    // x 30 child left alone would have its box at (185, 135).
    RectTransform* AddChild(Vector2 size) {
        int n = panel->childCount();
        return MakeRect("Item" + std::to_string(n), panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    }
    // A value of -1 leaves that wish unset, so a child can ask for a size on one axis and stay
    // silent on the other.
    LayoutElement* Prefer(RectTransform* rt, float w, float h, float flexibleH = -1) {
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->preferredWidth = w;
        e->preferredHeight = h;
        e->flexibleHeight = flexibleH;
        return e;
    }
    // Corners come in the order bottom-left, top-left, top-right, bottom-right. World y points up,
    // so the child's top is subtracted from the panel's: a child with its top-left at (110, 580)
    // in the panel at (100, 600) gives x 10, y 20.
    Box BoxOf(const RectTransform* child) const {
        Vector3 p[4], c[4];
        panel->GetWorldCorners(p);
        child->GetWorldCorners(c);
        return {c[0].x - p[1].x, p[1].y - c[1].y, c[2].x - c[0].x, c[1].y - c[0].y};
    }
    void ExpectBoxes(const std::vector<Box>& want) {
        // Guards the indexing below. A failed ASSERT leaves this helper only; the calling test
        // goes on.
        ASSERT_EQ(panel->childCount(), static_cast<int>(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            Box got = BoxOf(dynamic_cast<RectTransform*>(panel->GetChild(static_cast<int>(i))));
            // The tolerance has to cover table values rounded to three decimals, such as 106.667.
            EXPECT_NEAR(got.x, want[i].x, 0.02f) << "child " << i;
            EXPECT_NEAR(got.y, want[i].y, 0.02f) << "child " << i;
            EXPECT_NEAR(got.w, want[i].w, 0.02f) << "child " << i;
            EXPECT_NEAR(got.h, want[i].h, 0.02f) << "child " << i;
        }
    }
    GameObject* canvas = nullptr;
    RectTransform* panel = nullptr;
};

// Boxes are listed in child order, not in the order they appear on screen, so a wrong start corner
// or axis shows up as swapped entries.
struct GridCase {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    int constraintCount;
    TextAnchor alignment;
    std::vector<Box> boxes;
};

// With 100 x 50 cells, spacing 10 / 5 and padding 10 left, 20 top, columns start at 10, 120, 230
// and rows at 20, 75. In the flexible case three columns take 320 of the 390 units left by the
// padding; a fourth would need 430. Half of the spare 70 plus the padding gives x 45. Two rows
// take 105 of 280, so y starts at 20 + 87.5 = 107.5.
const GridCase kGridCases[] = {
    {"three columns from the top left",
     GridLayoutGroup::Corner::UpperLeft,
     GridLayoutGroup::Axis::Horizontal,
     GridLayoutGroup::Constraint::FixedColumnCount,
     3,
     TextAnchor::UpperLeft,
     {{10, 20, 100, 50}, {120, 20, 100, 50}, {230, 20, 100, 50}, {10, 75, 100, 50}, {120, 75, 100, 50}}},
    {"three columns from the bottom right",
     GridLayoutGroup::Corner::LowerRight,
     GridLayoutGroup::Axis::Horizontal,
     GridLayoutGroup::Constraint::FixedColumnCount,
     3,
     TextAnchor::UpperLeft,
     {{230, 75, 100, 50}, {120, 75, 100, 50}, {10, 75, 100, 50}, {230, 20, 100, 50}, {120, 20, 100, 50}}},
    {"two rows filled down first",
     GridLayoutGroup::Corner::UpperLeft,
     GridLayoutGroup::Axis::Vertical,
     GridLayoutGroup::Constraint::FixedRowCount,
     2,
     TextAnchor::UpperLeft,
     {{10, 20, 100, 50}, {10, 75, 100, 50}, {120, 20, 100, 50}, {120, 75, 100, 50}, {230, 20, 100, 50}}},
    {"as many columns as fit, centred",
     GridLayoutGroup::Corner::UpperLeft,
     GridLayoutGroup::Axis::Horizontal,
     GridLayoutGroup::Constraint::Flexible,
     0,
     TextAnchor::MiddleCenter,
     {{45, 107.5f, 100, 50},
      {155, 107.5f, 100, 50},
      {265, 107.5f, 100, 50},
      {45, 162.5f, 100, 50},
      {155, 162.5f, 100, 50}}},
};

class GridLayoutTest : public LayoutFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayoutTest, PlacesCellsFromTheStartCorner) {
    const GridCase& c = GetParam();
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->padding.left = 10;
    grid->padding.top = 20;
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->constraint = c.constraint;
    grid->constraintCount = c.constraintCount;
    grid->childAlignment = c.alignment;
    // The children's own 30 x 30 must give way to cellSize. Five cells leave the last row or
    // column incomplete, which shows which end it is filled from.
    for (int i = 0; i < 5; ++i) AddChild({30, 30});
    Frames(1);
    ExpectBoxes(c.boxes);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridLayoutTest, ::testing::ValuesIn(kGridCases),
                         [](const ::testing::TestParamInfo<GridCase>& info) {
                             std::string n = info.param.name;
                             // gtest accepts only letters, digits and underscores in a case name,
                             // and names must stay unique after the replacement. The cast matters
                             // because isalnum is undefined for negative char values.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Along a row 400 - 20 padding - 20 spacing leaves 360, and the preferred sizes take 190.
// Force-expand splits the other 170 into three, so 50 becomes 106.667. Centred fixed sizes take
// 210 with spacing out of 380, so they start at 10 + 85 = 95.
struct LineCase {
    const char* name;
    bool vertical;
    bool controlSize;  // along the line
    bool forceExpand;  // along the line
    // Read for columns only. The middle child then takes the whole surplus: 300 - 10 - 20 - 190 =
    // 80, so its height goes from 80 to 160.
    bool flexibleMiddle;
    TextAnchor alignment;
    std::vector<Box> boxes;
};

// Three children: preferred sizes 50, 80, 60 along the line (sizeDelta the same when not
// controlled), 40 across it, in a 400 x 300 panel with padding 10 / 5 and spacing 10.
const LineCase kLineCases[] = {
    {"row at preferred widths",
     false,
     true,
     false,
     false,
     TextAnchor::UpperLeft,
     {{10, 5, 50, 290}, {70, 5, 80, 290}, {160, 5, 60, 290}}},
    {"row sharing the surplus",
     false,
     true,
     true,
     false,
     TextAnchor::UpperLeft,
     {{10, 5, 106.667f, 290}, {126.667f, 5, 136.667f, 290}, {273.333f, 5, 116.667f, 290}}},
    {"row of fixed sizes, centred",
     false,
     false,
     false,
     false,
     TextAnchor::MiddleCenter,
     {{95, 5, 50, 290}, {155, 5, 80, 290}, {245, 5, 60, 290}}},
    {"column at preferred heights",
     true,
     true,
     false,
     false,
     TextAnchor::UpperLeft,
     {{10, 5, 380, 50}, {10, 65, 380, 80}, {10, 155, 380, 60}}},
    {"column with a flexible middle",
     true,
     true,
     false,
     true,
     TextAnchor::UpperLeft,
     {{10, 5, 380, 50}, {10, 65, 380, 160}, {10, 235, 380, 60}}},
};

class LineLayoutTest : public LayoutFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineLayoutTest, PlacesChildrenAlongTheLine) {
    const LineCase& c = GetParam();
    HorizontalOrVerticalLayoutGroup* group;
    if (c.vertical)
        group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    else
        group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom.
    group->padding = {10, 10, 5, 5};
    group->spacing = 10;
    group->childAlignment = c.alignment;
    // Across the line the group controls and expands in each case, which is why the children's 40
    // turns into 290 in a row and 380 in a column.
    group->childControlWidth = c.vertical ? true : c.controlSize;
    group->childControlHeight = c.vertical ? c.controlSize : true;
    group->childForceExpandWidth = c.vertical ? true : c.forceExpand;
    group->childForceExpandHeight = c.vertical ? c.forceExpand : true;
    const float along[] = {50, 80, 60};
    for (int i = 0; i < 3; ++i) {
        // The same lengths go into the rect and into the LayoutElement: the rect's size counts
        // when the group does not control the line, the preferred size when it does.
        RectTransform* child = AddChild(c.vertical ? Vector2(40, along[i]) : Vector2(along[i], 40));
        if (c.vertical)
            Prefer(child, -1, along[i], i == 1 && c.flexibleMiddle ? 1.0f : -1.0f);
        else
            Prefer(child, along[i], -1);
    }
    Frames(1);
    ExpectBoxes(c.boxes);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineLayoutTest, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

using LayoutPassTest = LayoutFixture;

TEST_F(LayoutPassTest, FitterGrowsAListAndItsItemsFollowAddedChildren) {
    auto* list = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    list->padding = {10, 10, 10, 10};
    list->spacing = 5;
    list->childForceExpandHeight = false;
    auto* fitter = panel->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i) Prefer(AddChild({10, 10}), -1, 80);
    Frames(1);
    EXPECT_NEAR(panel->rect().height, 20 + 5 * 80 + 4 * 5, 1e-3f);
    // The new child alone has to trigger the next layout; nothing here asks for a rebuild. The
    // height goes from 440 to 525, one more item of 80 and one more gap of 5.
    Prefer(AddChild({10, 10}), -1, 80);
    Frames(1);
    EXPECT_NEAR(panel->rect().height, 20 + 6 * 80 + 5 * 5, 1e-3f);
    EXPECT_NEAR(BoxOf(dynamic_cast<RectTransform*>(panel->GetChild(5))).y, 10 + 5 * 85, 1e-3f);
}

TEST_F(LayoutPassTest, TextWrapsToTheWidthItIsGiven) {
    auto* column = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->childForceExpandHeight = false;
    RectTransform* label = AddChild({10, 10});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->fontSize = 20;  // 10 units a glyph, 23 a line
    // Tags must not count as glyphs. With their 23 characters the text would be 85 glyphs long and
    // need at least three lines of 40.
    text->SetText("<color=#ff0000>eighty</color> glyphs wide would not fit in a four hundred unit column");
    Frames(1);
    // 62 glyphs at 10 units wrap into two lines of the 400-unit width.
    EXPECT_NEAR(BoxOf(label).h, 2 * 23, 1e-3f);
    EXPECT_EQ(text->text().rfind("<color=#ff0000>", 0), 0u);
}

TEST_F(LayoutPassTest, ChildMovedByCodeStaysUntilTheGroupChanges) {
    auto* row = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->childForceExpandWidth = false;
    RectTransform* a = AddChild({10, 10});
    RectTransform* b = AddChild({10, 10});
    Prefer(a, 100, -1);
    Prefer(b, 100, -1);
    Frames(1);
    float placedY = BoxOf(b).y;
    // A fly-in animation moves the item itself for a while.
    b->SetAnchoredPosition(b->anchoredPosition() + Vector2(0, -50));
    // Frames without a layout change must not put the child back. World y points up and box y
    // down, so moving by -50 adds 50 to the box.
    Frames(3);
    EXPECT_NEAR(BoxOf(b).y, placedY + 50, 1e-3f);
    // A new sibling changes the group's layout: everything is placed again.
    Prefer(AddChild({10, 10}), 100, -1);
    Frames(1);
    EXPECT_NEAR(BoxOf(b).y, placedY, 1e-3f);
    EXPECT_NEAR(BoxOf(b).x, 100, 1e-3f);

    b->SetAnchoredPosition(b->anchoredPosition() + Vector2(0, -50));
    // The forced rebuild places the children inside the call, so no frame is run before the check.
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    EXPECT_NEAR(BoxOf(b).y, placedY, 1e-3f);
}

// With four children of 100 units, the last would start at 300 if each took a place. It starts at
// 100, so the inactive and the ignored one add no width.
TEST_F(LayoutPassTest, IgnoredAndInactiveChildrenTakeNoPlace) {
    auto* row = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->childForceExpandWidth = false;
    RectTransform* a = AddChild({10, 10});
    RectTransform* hidden = AddChild({10, 10});
    RectTransform* floating = AddChild({10, 10});
    RectTransform* c = AddChild({10, 10});
    for (RectTransform* rt : {a, hidden, floating, c}) Prefer(rt, 100, -1);
    hidden->gameObject()->SetActive(false);
    floating->gameObject()->GetComponent<LayoutElement>()->ignoreLayout = true;
    Frames(1);
    EXPECT_NEAR(BoxOf(a).x, 0, 1e-3f);
    EXPECT_NEAR(BoxOf(c).x, 100, 1e-3f);
}

}  // namespace
