/*
 * Drags, wheels and sets a vertical ScrollRect and checks where its content ends up. The content
 * is 1000 high in a view of 400, so its y runs from 0 at the top of the list to 600 at the bottom,
 * while the normalized position runs the other way, from 1 to 0. The tests move the pointer
 * through the canvas fixture and read the result through y(). Movement is elastic unless a test
 * sets it to Clamped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas/RectMask2D.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Scrollbar.h"
#include "tests/support/CanvasFixture.h"

using namespace engine;
using canvastest::CanvasTest;

namespace {

// A 300 x 400 view at (250..550, 200..600) on a 1000-high list anchored at its top.
class ScrollRectTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        canvas = MakeCanvas("Canvas");
        RectTransform* view = MakeRect("View", canvas, {0, 0}, {0, 0}, {400, 400}, {300, 400});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        // Anchors and pivot sit on the top edge, so y is the distance scrolled down the list, and
        // a negative y means the list was pulled below its top.
        content = MakeRect("Content", view->gameObject(), {0, 1}, {1, 1}, {0, 0}, {0, 1000}, {0.5f, 1});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->viewport = view;
        scroll->horizontal = false;
        scroll->onValueChanged.AddListener([this](Vector2) { ++changes; });
        Frames(1);
    }
    float y() const { return content->anchoredPosition().y; }

    GameObject* canvas = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    int changes = 0;
};

TEST_F(ScrollRectTest, ElasticPullGivesWayLessThanTheFingerAndSpringsBack) {
    Press({400, 400});
    MoveTo({400, 390});  // the drag starts here
    MoveTo({400, 190});  // 200 past the top of the list
    float pulled = y();
    // Resistance grows with the pull: 200 units of finger move the list 86 units.
    EXPECT_NEAR(pulled, -(1 - 1 / (200 * 0.55f / 400 + 1)) * 400, 0.01f);
    Release({400, 190});
    Frames(1);
    EXPECT_LT(y(), -1.0f) << "springs back over time, not at once";
    float highest = y();
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        highest = std::max(highest, y());
    }
    EXPECT_NEAR(y(), 0, 0.5f);
    EXPECT_LE(highest, 0.5f) << "no overshoot past the top";
    EXPECT_GT(changes, 0);
    // The comparison is exact: the speed has to be cut to zero in the end, not just fade towards
    // it.
    EXPECT_EQ(scroll->velocity(), Vector2::zero());
}

TEST_F(ScrollRectTest, DragInsideTheRangeFollowsTheFingerAndInertiaCarriesOn) {
    Press({400, 400});
    MoveTo({400, 410});
    MoveTo({400, 510});
    // Only the 100 after the drag began at 410 count; the first 10 pixels are used up in starting
    // it.
    EXPECT_NEAR(y(), 100, 1e-3f);
    Release({400, 510});
    Frames(1);
    float afterRelease = y();
    EXPECT_GT(afterRelease, 100);
    Frames(300);
    EXPECT_EQ(scroll->velocity(), Vector2::zero());
    EXPECT_GE(y(), afterRelease);
    EXPECT_LE(y(), 600.5f);
}

TEST_F(ScrollRectTest, ClampedContentNeverLeavesItsRange) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Press({400, 400});
    MoveTo({400, 390});
    MoveTo({400, 190});
    EXPECT_FLOAT_EQ(y(), 0);
    Release({400, 190});
    Input::AddScroll({0, -50});  // the wheel towards the player: further down the list
    // The release was at y 190, below the view's lower edge at 200. The pointer has to be back
    // over the view for the wheel to reach the list.
    MoveTo({400, 400});
    EXPECT_NEAR(y(), 50, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(y(), 600, 1e-3f);
    Input::AddScroll({0, -50});
    Frames(1);
    EXPECT_NEAR(y(), 600, 1e-3f);
}

TEST_F(ScrollRectTest, ScrollbarAndNormalizedPositionMoveTogether) {
    RectTransform* bar = MakeRect("Bar", canvas, {0, 0}, {0, 0}, {600, 400}, {20, 400});
    bar->gameObject()->AddComponent<Image>();
    RectTransform* handle = MakeRect("Handle", bar->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    handle->gameObject()->AddComponent<Image>();
    auto* scrollbar = bar->gameObject()->AddComponent<Scrollbar>();
    scrollbar->handleRect = handle;
    scrollbar->SetDirection(Scrollbar::Direction::BottomToTop);
    scroll->verticalScrollbar = scrollbar;
    Frames(1);
    // The handle's share is view over content, 400 / 1000.
    EXPECT_NEAR(scrollbar->size(), 0.4f, 1e-4f);
    EXPECT_NEAR(scrollbar->value(), 1.0f, 1e-4f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);

    scroll->SetVerticalNormalizedPosition(0);
    Frames(1);
    EXPECT_NEAR(y(), 600, 1e-3f);
    EXPECT_NEAR(scrollbar->value(), 0.0f, 1e-4f);

    scrollbar->SetValue(0.5f);
    // The list follows SetValue at once, without a frame in between: half of the 600 range is 300.
    EXPECT_NEAR(y(), 300, 1e-3f);
    Frames(1);
    // The handle now spans 320..480 on screen; drag it up by 40 from its middle.
    Press({600, 400});
    // The handle is 160 long on a bar of 400, which leaves 240 to travel. Moving it by 40 adds 1/6
    // to 0.5, giving 2/3, and the list then stands a third of 600 below its top.
    MoveTo({600, 440});
    Release({600, 440});
    EXPECT_NEAR(scrollbar->value(), 2.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(y(), 200, 0.01f);
}

TEST_F(ScrollRectTest, ItemsOutsideTheViewAreNotHit) {
    // Centred 500 below the top of the list: on screen at y 100, under the view.
    RectTransform* item = MakeRect("Far", content->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -500}, {100, 100});
    item->gameObject()->AddComponent<Image>();
    Frames(1);
    EXPECT_EQ(TopAt({400, 100}), nullptr);
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frames(1);
    // Half of the range lifts the content by 300, which brings the item's centre from y 100 to y
    // 400, the middle of the view.
    EXPECT_EQ(TopAt({400, 400}), item->gameObject());
}

}  // namespace
