/*
 * Drives a horizontal recycling list through a masked view 450 wide and checks which cells exist,
 * where a drag comes to rest and how a timed jump ends. The fixture builds view, content, cell
 * template and list, and its Source answers the list's questions about count, size and cells. The
 * fixture leaves the count at zero, so a test sets source.count and then calls ReloadData. After
 * that it moves the list by position, pointer or jump and reads activeCellViews and
 * scrollPosition.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/canvas/RecyclingScrollList.h"
#include "engine/canvas/RectMask2D.h"
#include "engine/canvas/ScrollRect.h"
#include "tests/support/CanvasFixture.h"

using namespace engine;
using canvastest::CanvasTest;

namespace {

struct Source : IRecyclingScrollListDataSource {
    int count = 0;
    RecyclingCellView* cellTemplate = nullptr;
    int GetNumberOfCells(RecyclingScrollList*) override { return count; }
    float GetCellViewSize(RecyclingScrollList*, int) override { return 100; }
    // Hands the request back to the list, which supplies a cell for the template. The index is
    // ignored, so the dataIndex values the tests read are not written by this source.
    RecyclingCellView* GetCellView(RecyclingScrollList* list, int) override { return list->GetRecycledCell(cellTemplate); }
};

// A 450 x 100 view centred at (640, 360) over cells 100 wide.
class RecyclingScrollListTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        GameObject* canvas = MakeCanvas("Canvas");
        RectTransform* view = MakeRect("View", canvas, {0, 0}, {0, 0}, {640, 360}, {450, 100});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        RectTransform* content = MakeRect("Content", view->gameObject(), {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->viewport = view;
        scroll->vertical = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        RectTransform* cell = MakeRect("CellTemplate", canvas, {0, 0}, {0, 0}, {0, 0}, {90, 90});
        cell->gameObject()->AddComponent<Image>();
        source.cellTemplate = cell->gameObject()->AddComponent<RecyclingCellView>();
        cell->gameObject()->SetActive(false);
        list = view->gameObject()->AddComponent<RecyclingScrollList>();
        list->Delegate = &source;
        list->dataNumberMuti = 3;
        Frames(1);
    }

    ScrollRect* scroll = nullptr;
    RecyclingScrollList* list = nullptr;
    Source source;
};

// 8 vehicles and 15 paints, each repeated three times, scrolled end to end.
TEST_F(RecyclingScrollListTest, OnlyVisibleCellsExistAndAreReusedWhileScrolling) {
    for (int items : {8, 5}) {
        SCOPED_TRACE(items);
        source.count = items * 3;
        list->ReloadData();
        const int madeBefore = list->createdCells();
        std::set<int> seen;
        for (float pos = 0; pos <= source.count * 100 - 450; pos += 37) {
            list->SetScrollPosition(pos);
            Frames(1);
            // A 450-wide window over 100-wide cells touches five or six of them: at 0 it covers
            // cells 0 to 4, at 74 it spans 74 to 524 and so cells 0 to 5.
            ASSERT_LE(list->activeCellViews.size(), 6u);
            int first = static_cast<int>(pos / 100);
            ASSERT_EQ(list->activeCellViews.front()->dataIndex, first);
            for (size_t i = 0; i < list->activeCellViews.size(); ++i) {
                EXPECT_EQ(list->activeCellViews[i]->dataIndex, first + static_cast<int>(i));
                seen.insert(list->activeCellViews[i]->dataIndex);
            }
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(source.count));
        // At most one view's worth of cells was ever made, whatever the list length.
        EXPECT_LE(list->createdCells(), 7);
        // createdCells keeps counting over both rounds, so the growth of one round is checked
        // apart from the total.
        EXPECT_LE(list->createdCells() - madeBefore, 7);
    }
}

TEST_F(RecyclingScrollListTest, AReleasedDragSnapsToACellAndReportsTheCentredItem) {
    source.count = 24;
    list->ReloadData();
    std::vector<int> reported;
    list->DragEndEvent.AddListener([&](int i) { reported.push_back(i); });
    Press({640, 360});
    MoveTo({630, 360});
    MoveTo({480, 360});
    Release({480, 360});
    Seconds(3);
    ASSERT_EQ(reported.size(), 1u);
    float pos = list->scrollPosition();
    int aligned = static_cast<int>(std::lround(pos / 100));
    EXPECT_NEAR(pos, aligned * 100.0f, 0.01f);
    EXPECT_GT(aligned, 0);
    // 24 cells at three repeats are 8 items. The view's middle lies 225 past its left edge, inside
    // the third cell shown: with aligned at 7 the middle is at 925, in cell 9, and 9 % 8 gives
    // item 1.
    EXPECT_EQ(reported[0], (aligned + 2) % 8);
}

TEST_F(RecyclingScrollListTest, ATimedJumpEndsOnItsIndexAndThenCallsBack) {
    source.count = 24;
    list->ReloadData();
    bool done = false;
    list->JumpToDataIndex(11, 0.2f, [&] { done = true; });
    // Six frames must fall short of the 0.2 seconds and ten more must pass it, so these checks
    // depend on the fixture's frame length.
    Frames(6);
    EXPECT_FALSE(done);
    EXPECT_GT(list->scrollPosition(), 0);
    Frames(10);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 1100);
    EXPECT_EQ(list->activeCellViews.front()->dataIndex, 11);
}

}  // namespace
