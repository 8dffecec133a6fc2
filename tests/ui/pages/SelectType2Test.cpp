/*
 * Checks SelectType2, a carousel that puts the current item in the middle, its neighbours at the
 * sides and the others out of sight. Items come either straight from a test or from MakeList,
 * which copies a template. SetNowPage or nowPage picks the current item, and the following frames
 * place the items at once but ease their scales. Tests that compare final scales therefore run 150
 * frames first. Empty, missing and destroyed items are covered at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/CanvasFixture.h"
#include "ui/pages/SelectType2.h"

using namespace engine;

namespace {

class Carousel : public canvastest::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        GameObject* canvas = MakeCanvas();
        strip = MakeCentred("Strip", canvas, {0, 0}, {1200, 400});
        carousel = strip->gameObject()->AddComponent<SelectType2>();
        carousel->pageDistance = 300;
        // The three heights differ, so an item's y alone tells which role it was given.
        carousel->topPosition = {0, 10, 0};
        carousel->sidePosition = {0, -20, 0};
        carousel->noPosition = {0, -500, 0};
    }
    RectTransform* Template(const std::string& name = "Level") {
        return MakeCentred(name, strip->gameObject(), {0, 0}, {200, 200});
    }
    // Fills the list directly and leaves maxPage alone, so a test that depends on the page count
    // sets it itself.
    void Items(int count) {
        for (int i = 0; i < count; ++i)
            carousel->list.emplace_back(MakeCentred("Item" + std::to_string(i), strip->gameObject(), {0, 0}, {200, 200})
                                            ->gameObject());
    }
    static Vector3 Place(GameObject* item) {
        return dynamic_cast<RectTransform*>(item->transform())->anchoredPosition3D();
    }

    RectTransform* strip = nullptr;
    SelectType2* carousel = nullptr;
};

struct Spot {
    Vector3 position;
    float scale;
};

struct CarouselCase {
    const char* what;
    int count;
    int page;
    bool loop;
    std::vector<Spot> spots;  // per item, once settled
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// CarouselCase. Failing cases are then reported by their description.
void PrintTo(const CarouselCase& c, std::ostream* os) { *os << c.what; }

class CarouselLayout : public Carousel, public ::testing::WithParamInterface<CarouselCase> {};

// These follow from the fixture: the middle is topPosition at full size, the sides are
// sidePosition moved by pageDistance, 300, either way at 0.6, and the rest shrink to 0 at
// noPosition.
const Spot kMiddle{{0, 10, 0}, 1};
const Spot kLeft{{-300, -20, 0}, 0.6f};
const Spot kRight{{300, -20, 0}, 0.6f};
const Spot kGone{{0, -500, 0}, 0};

TEST_P(CarouselLayout, CurrentInTheMiddleNeighboursAtTheSidesOthersGone) {
    const CarouselCase& c = GetParam();
    // Wrapping and the page count are set before the page is chosen, so the choice is made within
    // the right range.
    carousel->loop = c.loop;
    carousel->maxPage = c.count;
    Items(c.count);
    carousel->SetNowPage(c.page);
    Frames(150);
    for (int i = 0; i < c.count; ++i) {
        GameObject* item = carousel->list[i].get();
        EXPECT_TRUE(Vector3::Approximately(Place(item), c.spots[i].position, 1e-3f))
            << c.what << ", item " << i << " at " << Place(item);
        EXPECT_NEAR(item->transform()->localScale().x, c.spots[i].scale, 1e-3f) << c.what << ", item " << i;
        EXPECT_EQ(item->transform()->localScale().x, item->transform()->localScale().y);
    }
}

// Without wrapping, the first page has no left neighbour; with it, item 4 takes that place. Of two
// wrapping items the other one is both left and right neighbour, and left wins. A single item is
// its own neighbour and must stay in the middle.
INSTANTIATE_TEST_SUITE_P(
    Table, CarouselLayout,
    ::testing::Values(CarouselCase{"middle page", 5, 2, false, {kGone, kLeft, kMiddle, kRight, kGone}},
                      CarouselCase{"first page", 5, 0, false, {kMiddle, kRight, kGone, kGone, kGone}},
                      CarouselCase{"first page, wrapping", 5, 0, true, {kMiddle, kRight, kGone, kGone, kLeft}},
                      CarouselCase{"last page, wrapping", 5, 4, true, {kRight, kGone, kGone, kLeft, kMiddle}},
                      CarouselCase{"two items, wrapping", 2, 0, true, {kMiddle, kLeft}},
                      CarouselCase{"a single item, wrapping", 1, 0, true, {kMiddle}}));

TEST_F(Carousel, PositionsArriveInOneFrameWhileScalesEaseIn) {
    Items(3);
    carousel->maxPage = 3;
    carousel->SetNowPage(1);
    Frames(1);
    EXPECT_TRUE(Vector3::Approximately(Place(carousel->list[0].get()), kLeft.position, 1e-3f));
    float scale = carousel->list[0]->transform()->localScale().x;
    // The scale covers 10 / 60 of its remaining way in a frame: 1 - 0.4 / 6 is about 0.933.
    EXPECT_NEAR(scale, 1 - 0.4f * 10 / 60.0f, 1e-4f) << "a sixth of the way from 1 to 0.6";
}

TEST_F(Carousel, MakeListCopiesTheTemplateAndRetiresIt) {
    struct Case {
        int number;
        std::vector<std::string> names;
    };
    // A count below 1 still gives one copy. The exact size check also shows that MakeList replaces
    // the list, since the round after the three items expects a single entry.
    for (Case c : {Case{3, {"Level_0", "Level_1", "Level_2"}}, Case{0, {"Level_0"}}, Case{-4, {"Level_0"}}}) {
        // Each round needs a new template because MakeList destroys the one it copied.
        RectTransform* original = Template();
        carousel->copyLevel = original->gameObject();
        auto& list = carousel->MakeList(c.number);
        ASSERT_EQ(list.size(), c.names.size()) << c.number;
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i]->name, c.names[i]);
            EXPECT_EQ(list[i]->transform()->parent(), strip);
        }
        Frames(1);
        EXPECT_FALSE(carousel->copyLevel) << "the template is gone";
        Frames(150);
        // No page was chosen here, so the fresh list shows its first item in the middle by itself.
        EXPECT_TRUE(Vector3::Approximately(Place(list[0].get()), kMiddle.position, 1e-3f)) << c.number;
        if (list.size() > 1) {
            EXPECT_TRUE(Vector3::Approximately(Place(list[1].get()), kRight.position, 1e-3f));
        }
        for (auto& item : list) Destroy(item.get());
        Frames(1);
    }
}

TEST_F(Carousel, WithoutATemplateTheListStays) {
    Items(2);
    Log::Capture log;
    // Without a template the call reports an error and returns the two existing items instead of
    // emptying the list.
    EXPECT_EQ(carousel->MakeList(3).size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MakeList has no item template"));
}

TEST_F(Carousel, TheCurrentItemOrNoneForAPageWithoutOne) {
    Items(3);
    carousel->nowPage = 2;
    EXPECT_EQ(carousel->GetNowPage(), carousel->list[2].get());
    // Written directly to get past the range check of SetNowPage: with three items, index 3 is one
    // past the end.
    carousel->nowPage = 3;
    Log::Capture log;
    EXPECT_EQ(carousel->GetNowPage(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no item for page 3"));
    Frames(5);  // every item shrinks away; nothing breaks
    // The wide margin accepts 0.3 to 0.9, so the item must have left its starting scale of 1 but
    // need not have settled after five frames.
    EXPECT_NEAR(carousel->list[2]->transform()->localScale().x, 0.6f, 0.3f);
}

TEST_F(Carousel, DestroyedItemsAreSkipped) {
    Items(3);
    carousel->maxPage = 3;
    carousel->SetNowPage(1);
    // The list keeps its entry for the destroyed item, so item 2 keeps its index and still counts
    // as the right neighbour of page 1.
    Destroy(carousel->list[0].get());
    Frames(3);
    EXPECT_TRUE(Vector3::Approximately(Place(carousel->list[2].get()), kRight.position, 1e-3f));
}

}  // namespace
