// The gallery over pictures made by the test: order, paging, counter texts and re-listing.
#include <gtest/gtest.h>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/time/Time.h"
#include "tests/world/screenshots/ScreenshotFixture.h"
#include "world/screenshots/MobileScreenshotElement.h"
#include "world/screenshots/MobileScreenshotScrollView.h"

using MobileScreenshot::MobileScreenshotBrowerButton;
using MobileScreenshot::MobileScreenshotManager;
using MobileScreenshot::MobileScreenshotScrollView;
using shottest::ScreenshotTest;
namespace fs = std::filesystem;

namespace {

// Works on the manager's own view. Index 0 of the data list is the newest picture, so page numbers
// run against the file numbers.
class GalleryTest : public ScreenshotTest {
protected:
    void SetUp() override {
        ScreenshotTest::SetUp();
        manager = MobileScreenshotManager::Instance();
        ASSERT_NE(manager, nullptr);
        view = manager->scrollViewCanvas.get();
        ASSERT_NE(view, nullptr);
    }
    // "20260101000001.png" and on, each a shade of its own; the last made is the newest.
    void MakeShots(int n, int first = 1) {
        for (int i = first; i < first + n; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "202601010000%02d.png", i);
            MakeShot(name, engine::Color(i / 40.0f, 0.5f, 1 - i / 40.0f, 1));
        }
    }
    // Reads through the current picture, so call it only while the list holds one.
    std::string Shown() const { return view->currentData()->shotFileName(); }
    std::string Counter() const { return view->pageIndexText->text(); }
    // Looks at the child's own flag, so a hidden parent does not change the answer.
    bool Active(const char* child) const {
        return view->transform()->Find(child)->gameObject()->activeSelf();
    }

    MobileScreenshotManager* manager = nullptr;
    MobileScreenshotScrollView* view = nullptr;
};

TEST_F(GalleryTest, OpensOnTheNewestPictureAndStepsRoundTheStrip) {
    MakeShots(3);
    // A file that is not one of the game's pictures must not be listed; the count of 3 below
    // depends on it.
    std::ofstream(folder + "holiday.jpg") << "someone else's";
    MobileScreenshotBrowerButton::SetElementCount(2);
    manager->Show(0);
    Frames(1);
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(Count(), 0);  // opening clears the new-picture counter
    ASSERT_EQ(manager->dataList.size(), 3u);
    EXPECT_EQ(Shown(), "20260101000003.png");
    EXPECT_EQ(Counter(), "1 / 3");
    EXPECT_TRUE(Active("Left"));
    EXPECT_FALSE(Active("EmptyTip"));
    // The shown page carries the picture itself.
    auto* page = view->currentElement();
    ASSERT_NE(page->image->sprite(), nullptr);
    // Compares the red channel only, which is i / 40 for picture i and therefore tells the
    // pictures apart.
    EXPECT_EQ(page->image->sprite()->texture()->GetPixel32(0, 0).r, engine::Color32(engine::Color(3 / 40.0f, 0, 0, 1)).r);

    view->PageStep(-1);  // left from the first goes round to the oldest
    // The counter moves on with the press, while the shown picture is checked only after the slide
    // has had time to finish.
    EXPECT_EQ(Counter(), "3 / 3");
    // The game is paused by the open gallery, so the slide has to run on unscaled time.
    Seconds(1.1);
    EXPECT_EQ(Shown(), "20260101000001.png");
    view->PageStep(1);
    view->PageStep(1);  // quick presses add up
    Seconds(1.1);
    // From the last page one step wraps to the first and the next reaches the second, which is
    // picture 2 of 3.
    EXPECT_EQ(Shown(), "20260101000002.png");
    EXPECT_EQ(Counter(), "2 / 3");

    manager->Hide();
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GalleryTest, EmptyAndLongListsShowTheirCounters) {
    manager->Show(0);
    Frames(1);
    EXPECT_EQ(Counter(), "0 / 0");
    EXPECT_TRUE(Active("EmptyTip"));
    EXPECT_FALSE(Active("Left"));
    EXPECT_FALSE(Active("Right"));
    manager->Hide();

    MakeShots(12);
    manager->Show(2);
    Frames(1);
    // The page number is padded to the width of the total. Show counts from zero, so 2 opens the
    // third newest: 12, 11, then 10.
    EXPECT_EQ(Counter(), "03 / 12");
    EXPECT_EQ(Shown(), "20260101000010.png");
}

TEST_F(GalleryTest, ReopeningFollowsTheFolderByPath) {
    MakeShots(2);
    manager->Show(0);
    Frames(1);
    manager->Hide();
    // Same count, other files: one removed outside the game, a new capture made.
    fs::remove(folder + "20260101000001.png");
    MakeShots(1, 5);
    manager->Show(0);
    Frames(1);
    ASSERT_EQ(manager->dataList.size(), 2u);
    EXPECT_EQ(manager->dataList[0]->shotFileName(), "20260101000005.png");
    EXPECT_EQ(manager->dataList[1]->shotFileName(), "20260101000002.png");
    EXPECT_EQ(Counter(), "1 / 2");
}

TEST_F(GalleryTest, ALoadLimitKeepsOnlyPicturesNearTheShownOne) {
    MakeShots(20);
    view->preLoadDataLimit = 4;  // acts as 5: two on each side
    manager->Show(0);
    // Five pictures at one a frame need five frames; the sixth is spare.
    Frames(6);  // one picture decoded a frame
    std::vector<int> loaded;
    for (int i = 0; i < 20; ++i)
        if (manager->dataList[static_cast<size_t>(i)]->tex) loaded.push_back(i);
    // The window wraps round the strip like the paging does, so the two neighbours before page 0
    // are the last two.
    EXPECT_EQ(loaded, (std::vector<int>{0, 1, 2, 18, 19}));
}

TEST_F(GalleryTest, ByDefaultAFewPicturesAreDecodedAtATimeWhateverTheFolderHolds) {
    MakeShots(30);
    manager->Show(0);
    auto decoded = [&] {
        std::vector<int> at;
        for (int i = 0; i < 30; ++i)
            if (manager->dataList[static_cast<size_t>(i)]->tex) at.push_back(i);
        return at;
    };
    // No frame has run since Show, so this sees only what Show did by itself.
    EXPECT_TRUE(decoded().empty());  // opening decodes nothing in the click's frame
    size_t before = 0;
    for (int frame = 0; frame < 8; ++frame) {
        Frames(1);
        size_t now = decoded().size();
        // The bound is on growth per frame, so a burst of decoding fails here even if the final
        // set is right.
        EXPECT_LE(now, before + 1) << "frame " << frame;
        before = now;
    }
    EXPECT_EQ(decoded(), (std::vector<int>{0, 1, 2, 28, 29}));
    EXPECT_EQ(view->currentElement()->image->sprite(), manager->dataList[0]->sprite.get());

    // Paging on brings the next pictures in and lets the far side go.
    view->PageStep(3);
    Seconds(1.1);
    Frames(6);
    EXPECT_EQ(Shown(), "20260101000027.png");
    // Page 3 is picture 30 - 3 = 27 and its window is 1 to 5. Pages 1 and 2 stay loaded, while 0,
    // 28 and 29 are released.
    EXPECT_EQ(decoded(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_NE(view->currentElement()->image->sprite(), nullptr);
}

TEST_F(GalleryTest, ADragSnapsToTheNearestPage) {
    MakeShots(3);
    manager->Show(0);
    Frames(2);
    float d = view->PageDistance();
    // With a distance of zero the drag would not move, and the shares below would mean nothing.
    ASSERT_GT(d, 0);
    // A finger dragged leftwards 40 % of a page, then 60 %, from the middle of the view.
    for (auto [share, shown] : {std::pair{0.4f, "20260101000003.png"}, {0.6f, "20260101000002.png"}}) {
        // Both drags start from the newest page, because the first one, at 40 %, snaps back. The
        // second passes half a page and goes on to the next picture.
        SCOPED_TRACE(share);
        engine::Vector2 from(900, 380);
        Press(from);
        for (int step = 1; step <= 10; ++step) MoveTo({from.x - d * share * step / 10, from.y});
        EXPECT_TRUE(view->onDraging);
        // Lets go exactly where the last move ended, so the release adds no distance of its own.
        Release({from.x - d * share, from.y});
        EXPECT_FALSE(view->onDraging);
        Seconds(1.1);
        EXPECT_EQ(Shown(), shown);
    }
    EXPECT_EQ(Counter(), "2 / 3");
}

TEST_F(GalleryTest, ClearingWhileOpenEmptiesTheView) {
    MakeShots(2);
    manager->Show(0);
    Frames(1);
    // Pressing the button tests its wiring to the clearing as well.
    view->transform()->Find("ClearAll")->GetComponent<engine::Button>()->Press();
    Frames(1);
    EXPECT_TRUE(manager->dataList.empty());
    EXPECT_EQ(Counter(), "0 / 0");
    // Reads the paths afresh, so the pictures must be gone from storage and not just from the
    // list.
    EXPECT_TRUE(MobileScreenshotManager::LoadScreenshotPaths().empty());
}

}  // namespace
