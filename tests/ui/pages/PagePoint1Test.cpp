/*
 * Checks PagePoint1, which makes a row of dots, one for each page of a PageSelect, and gives the
 * current page's dot its own sprite. The fixture links the two on one canvas with four pages. The
 * dots appear a tenth of a second after the start, so most tests let 0.2 seconds pass before they
 * read points. After that a page change shows in the next frame, while a changed page count needs
 * a call to Creat.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "tests/support/CanvasFixture.h"
#include "ui/pages/PagePoint1.h"
#include "ui/pages/PageSelect.h"

using namespace engine;

namespace {

class PageDots : public canvastest::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        // The two sprites differ in size, 24 against 12, so the tests can see whether a dot is
        // resized when its sprite changes.
        chosen = std::make_unique<Sprite>("chosen", nullptr, Rect(0, 0, 24, 24), Vector2(12, 12), 100);
        other = std::make_unique<Sprite>("other", nullptr, Rect(0, 0, 12, 12), Vector2(6, 6), 100);
        GameObject* canvas = MakeCanvas();
        pages = MakeCentred("Pages", canvas, {0, 0}, {100, 100})->gameObject()->AddComponent<PageSelect>();
        pages->maxPage = 4;
        RectTransform* row = MakeCentred("Dots", canvas, {0, -300}, {200, 20});
        dots = row->gameObject()->AddComponent<PagePoint1>();
        dots->selector = pages;
        dots->choosePoint = chosen.get();
        dots->noChoosePoint = other.get();
        dots->positionOffset = {5, 1};
    }
    Sprite* SpriteOf(int k) const { return dots->points[k]->sprite(); }

    // The fixture owns the sprites and hands out bare pointers, so they must stay alive as long as
    // the dots use them.
    std::unique_ptr<Sprite> chosen, other;
    PageSelect* pages = nullptr;
    PagePoint1* dots = nullptr;
};

TEST_F(PageDots, OneDotPerPageATenthOfASecondAfterTheStart) {
    Seconds(0.05);
    EXPECT_TRUE(dots->points.empty());
    Seconds(0.1);
    ASSERT_EQ(dots->points.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        RectTransform* rect = dots->points[k]->rectTransform();
        EXPECT_EQ(rect->gameObject()->name, "point" + std::to_string(k));
        EXPECT_EQ(rect->parent(), dots->transform());
        // Dots stand 10 apart from the offset (5, 1), so dot 3 is at x = 5 + 30 = 35.
        EXPECT_EQ(rect->anchoredPosition(), Vector2(5 + 10.0f * k, 1));
    }
}

TEST_F(PageDots, TheCurrentPageHasItsOwnPictureAtItsOwnSize) {
    Seconds(0.2);
    for (int page : {0, 2, 3}) {
        pages->SetNowPage(page);
        Frames(1);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(SpriteOf(k), k == page ? chosen.get() : other.get()) << "page " << page << ", dot " << k;
            float side = k == page ? 24 : 12;
            EXPECT_EQ(dots->points[k]->rectTransform()->rect().size(), Vector2(side, side)) << "native size";
        }
    }
}

TEST_F(PageDots, APageBeyondTheDotsLightsNone) {
    Seconds(0.2);
    // Raising the page count adds no dots by itself: there are still four, so page 6 has none to
    // light.
    pages->maxPage = 8;
    pages->SetNowPage(6);
    Frames(1);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(SpriteOf(k), other.get());
    }
    dots->Creat();
    Frames(1);
    ASSERT_EQ(dots->points.size(), 8u);
    EXPECT_EQ(SpriteOf(6), chosen.get());
    // Creat replaces the row: four old dots left beside the eight new ones would make 12 children.
    EXPECT_EQ(dots->transform()->childCount(), 8) << "the old dots went";
}

TEST_F(PageDots, RowsCanBePlacedAgainEveryFrame) {
    Seconds(0.2);
    // New distances have no effect until placing in every frame is switched on. Dot 3 then moves
    // from x 35 to 5 + 3 * 0 = 5 and from y 1 to 1 - 3 * 15 = -44.
    dots->xDistance = 0;
    dots->yDistance = -15;
    Frames(1);
    EXPECT_EQ(dots->points[3]->rectTransform()->anchoredPosition(), Vector2(35, 1)) << "placed once";
    dots->freashPositionInRuntime = true;
    Frames(1);
    EXPECT_EQ(dots->points[3]->rectTransform()->anchoredPosition(), Vector2(5, -44));
}

TEST_F(PageDots, WithoutASelectorThereAreNoDots) {
    // Cleared before time runs, so the dots' delayed creation already finds no selector. It must
    // report that and leave the list empty.
    dots->selector = nullptr;
    Log::Capture log;
    Seconds(0.2);
    EXPECT_TRUE(dots->points.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PagePoint1 has no selector"));
}

}  // namespace
