/*
 * Checks SelectType1, a pager whose content follows the finger and then glides to a page. Build
 * makes a five-page pager, Drag presses and moves the finger without letting go, Release ends the
 * drag, and Glide lets the content settle. During a drag nowPage follows the content's position;
 * on release a quick last step may turn one page more. Tables that need a fresh pager for each
 * case rebuild the whole world inside the loop.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/time/Time.h"
#include "tests/support/CanvasFixture.h"
#include "ui/pages/SelectType1.h"

using namespace engine;

namespace {

// A full-screen pager on a 1600 x 900 screen: the content starts at page 0's place (0, 0).
class DragPager : public canvastest::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        Screen::SetSize(1600, 900);
    }
    // Built switched off so the fields are in place when it wakes, as a scene would have them.
    SelectType1* Build(float moveScale = 4, bool vertical = false) {
        GameObject* canvas = MakeCanvas();
        RectTransform* area = MakeRect("Pager", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        area->gameObject()->AddComponent<Image>();
        content = MakeCentred("Content", area->gameObject(), {0, 0}, {1280, 700});
        area->gameObject()->SetActive(false);
        pager = area->gameObject()->AddComponent<SelectType1>();
        pager->rectTransfrom = content;
        pager->moveScale = moveScale;
        pager->moveX = !vertical;
        pager->moveY = vertical;
        pager->maxPage = 5;
        area->gameObject()->SetActive(true);
        Frames(1);
        return pager;
    }
    // Finger down, a drag that starts with `first` and goes on with `steps`, still held.
    void Drag(Vector2 first, std::initializer_list<Vector2> steps = {}) {
        // Starts at the middle of the screen, whose height is 900 in these tests; x follows the
        // width because one test changes it.
        Press({Screen::width() * 0.5f, 450});
        MoveBy(first);
        for (Vector2 s : steps) MoveBy(s);
    }
    // Three seconds of game time bring the content within the half unit that the position checks
    // allow.
    void Glide() { Seconds(3); }

    RectTransform* content = nullptr;
    SelectType1* pager = nullptr;
};

TEST_F(DragPager, FingerPixelsScaleToAnEightHundredWideLayout) {
    struct Case {
        int screenWidth;
        float scale;
        float moved;  // content units for a 100-pixel finger move at gain 3
    };
    // The scale is 800 divided by the screen width, and the content moves pixels * scale * gain.
    // At 1600 wide that is 100 * 0.5 * 3 = 150 units, at 400 wide 100 * 2 * 3 = 600.
    for (Case c : {Case{1600, 0.5f, 150}, Case{800, 1, 300}, Case{400, 2, 600}}) {
        // SetUp runs once for the whole test, so each case clears the world and makes the scene
        // and screen size again before it builds a pager.
        GameLoop::ResetAll();
        scene = World::Get().CreateScene("Test");
        Screen::SetSize(c.screenWidth, 900);
        Build(3);
        EXPECT_FLOAT_EQ(pager->screenScale, c.scale) << c.screenWidth;
        Drag({100, 0});
        EXPECT_FLOAT_EQ(content->anchoredPosition().x, c.moved) << c.screenWidth;
        Release();
    }
}

TEST_F(DragPager, PageWhileDraggingIsTheNearestWithHalvesToTheEvenOne) {
    struct Case {
        float offset;  // content units left of page 0 (gain 4 on this screen: 2 units a pixel)
        int page;
    };
    // Pages are 1280 apart: -700 is 0.55 pages and rounds to 1, while -640 is exactly half and
    // goes to the even page 0. In the same way -1920, or 1.5 pages, goes to 2. An offset to the
    // right stays on page 0.
    for (Case c : {Case{-700, 1}, Case{-600, 0}, Case{-640, 0}, Case{-1920, 2}, Case{-1800, 1}, Case{300, 0}}) {
        GameLoop::ResetAll();
        scene = World::Get().CreateScene("Test");
        Screen::SetSize(1600, 900);
        Build();
        // The last half pixel moves the content one more unit, but the page comes from the
        // position before that step. Otherwise -640 would be read as -641 and give page 1.
        Drag({c.offset / 2, 0}, {{-0.5f, 0}});  // the page is read at the next step
        EXPECT_EQ(pager->nowPage, c.page) << "offset " << c.offset;
        EXPECT_TRUE(pager->draging);
        Release();
    }
}

TEST_F(DragPager, AQuickLastStepTurnsOnePageUnlessTheDragAlreadyDid) {
    struct Case {
        const char* what;
        int startPage;
        float dragged;   // finger pixels before the last step
        float lastStep;  // finger pixels
        int page;
    };
    // A last step of 60 pixels turns a page and one of 40 does not. In the last case 350 pixels
    // move the content 700 units, which already makes page 1 current, so the quick step must not
    // go on to page 2.
    for (Case c : {Case{"flick left", 0, -100, -60, 1}, Case{"too slow", 0, -100, -40, 0},
                   Case{"flick right", 2, 100, 60, 1}, Case{"right on page 0", 0, 100, 60, 0},
                   Case{"left on the last page", 4, -100, -60, 4},
                   Case{"the drag changed the page", 0, -350, -60, 1}}) {
        GameLoop::ResetAll();
        scene = World::Get().CreateScene("Test");
        Screen::SetSize(1600, 900);
        Build();
        pager->SetNowPage(c.startPage);
        // The content has to reach the start page first, because the drag derives the page from
        // where the content stands.
        Glide();
        Drag({c.dragged, 0}, {{c.lastStep, 0}});
        Release();
        EXPECT_FALSE(pager->draging);
        EXPECT_EQ(pager->nowPage, c.page) << c.what;
        Glide();
        EXPECT_NEAR(content->anchoredPosition().x, -1280.0f * c.page, 0.5f) << c.what << ": glides to its page";
    }
}

TEST_F(DragPager, FixedLimitsKeepTheContentBetweenTheFirstAndLastPage) {
    Build(8);  // 4 units a pixel
    pager->fixLimit = true;
    // 100 pixels at 4 units each would bring the content to 400; the limit holds it at 0.
    Drag({20, 0}, {{80, 0}});
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0) << "nothing right of page 0";
    Release();
    // Three steps of 500 pixels ask for -6000 units, past page 4 at -1280 * 4 = -5120. The extra
    // pixel gives the pager one more step in which to read the page from the limited position.
    Drag({-500, 0}, {{-500, 0}, {-500, 0}, {-1, 0}});
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -5120) << "nothing left of page 4";
    EXPECT_EQ(pager->nowPage, 4);
    Release();
    Glide();
    EXPECT_NEAR(content->anchoredPosition().x, -5120, 0.5f);
}

TEST_F(DragPager, WithoutLimitsTheContentFollowsTheFingerPastTheEnds) {
    Build(8);
    Drag({20, 0}, {{80, 0}});
    // The same drag as in the test above, now without the limit: (20 + 80) * 4 = 400. The page
    // still stays within the range, so the glide leads back to 0.
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 400);
    EXPECT_EQ(pager->nowPage, 0);
    Release();
    Glide();
    EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5f);
}

TEST_F(DragPager, AVerticalPagerTurnsDownwardsAndKeepsItsColumn) {
    Build(4, true);
    content->SetAnchoredPosition({50, 0});  // nudged sideways by something else
    // A drag down the screen leads to a higher page, just as a drag to the left does in a
    // horizontal pager; page 2 lies at y = -2 * 1280.
    Drag({0, -100}, {{0, -60}});
    Release();
    EXPECT_EQ(pager->nowPage, 1);
    pager->SetNowPage(2);
    Glide();
    EXPECT_NEAR(content->anchoredPosition().y, -2560, 0.5f);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5f) << "x goes back to page 0's";
}

// Arrow buttons turn one page on or back and stop at the first and the last page.
TEST_F(DragPager, ArrowsTurnOnePageWithinTheRange) {
    Build();
    pager->PreviousPage();
    EXPECT_EQ(pager->nowPage, 0);
    // No frame runs between these calls, so each one counts from nowPage and not from where the
    // content has got to. Six calls from page 0 stop at 4, the last of five pages.
    for (int i = 0; i < 6; ++i) pager->NextPage();
    EXPECT_EQ(pager->nowPage, 4);
    pager->PreviousPage();
    Glide();
    EXPECT_EQ(pager->nowPage, 3);
    EXPECT_NEAR(content->anchoredPosition().x, -1280 * 3, 0.5f);
}

TEST_F(DragPager, TheGlideRunsOnGameTime) {
    Build();
    pager->SetNowPage(1);
    Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0) << "paused";
    Time::SetTimeScale(1);
    Frames(1);
    float first = content->anchoredPosition().x;
    // The step is distance * speed * frame time: 1280 * 5 / 60 is about 106.7 units.
    EXPECT_NEAR(first, -1280 * 5.0f / 60, 0.01f) << "a twelfth of the way in a frame at speed 5";
    Glide();
    EXPECT_NEAR(content->anchoredPosition().x, -1280, 0.5f);
}

TEST_F(DragPager, DragsAreIgnoredWhileSwitchedOff) {
    Build();
    // With dragging on, the first move alone would shift the content by 800 units and change the
    // page.
    pager->canDrag = false;
    Drag({-400, 0}, {{-100, 0}});
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
    Release();
    EXPECT_EQ(pager->nowPage, 0);
}

TEST_F(DragPager, PagesWithoutSpacingOrWithoutPagesStayOnTheFirst) {
    Build();
    // With no distance between pages an offset cannot be divided into pages; the check for a
    // finite position catches a result that went wrong that way.
    pager->pageDistance = 0;
    Drag({-400, 0}, {{-10, 0}});
    Release();
    Glide();
    EXPECT_EQ(pager->nowPage, 0);
    EXPECT_TRUE(std::isfinite(content->anchoredPosition().x));

    // With no pages the highest index would be -1, yet the page must come out as 0 for requests on
    // either side.
    pager->maxPage = 0;
    pager->SetNowPage(3);
    EXPECT_EQ(pager->nowPage, 0);
    pager->SetNowPage(-2);
    EXPECT_EQ(pager->nowPage, 0);
}

TEST_F(DragPager, SetNowPageKeepsToThePages) {
    Build();
    // Five pages allow 0 to 4; requests outside are moved to the nearer end, so 9 becomes 4.
    for (auto [asked, got] : {std::pair{-1, 0}, std::pair{0, 0}, std::pair{3, 3}, std::pair{4, 4}, std::pair{9, 4}}) {
        pager->SetNowPage(asked);
        EXPECT_EQ(pager->nowPage, got) << asked;
    }
}

}  // namespace
