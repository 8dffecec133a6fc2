// Layout figures of the promotion views: banner presets, video fit, list content sizes,
// pages and dots, canvas orientation.
#include <gtest/gtest.h>

#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/GridLayoutGroup.h"
#include "engine/canvas/VerticalLayoutGroup.h"
#include "engine/device/Screen.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "promotion/views/PromotCanvasOrientation.h"
#include "promotion/views/PromotItem.h"
#include "promotion/views/PromotScrollList.h"
#include "promotion/views/PromotScrollListPageSelect.h"
#include "promotion/views/PromotVideoPlayer.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace PromotSystem;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Shared base of the layout tests: builds small rect hierarchies by hand and puts the global
// screen state back after each test.
class PromotLayoutTest : public enginetest::EngineTest {
protected:
    // The screen size is static and would leak into the next test, so it is reset here, before the
    // base fixture tears down.
    void TearDown() override {
        engine::Screen::Reset();
        EngineTest::TearDown();
    }
    // Makes an object with a RectTransform of the given size. It is parented first, without
    // keeping its world position, and sized afterwards, so the size applies under the final
    // parent.
    static GameObject* Ui(const std::string& name, Vector2 size, GameObject* parent = nullptr) {
        auto* go = GameObject::Create(name);
        auto* rt = RectTransform::Ensure(go);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        rt->SetSizeDelta(size);
        return go;
    }
};

TEST_F(PromotLayoutTest, BannerPresetSizesAndAnchors) {
    auto* canvas = Ui("canvas", {720, 1280});
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    // The half unit must not reach the banner: the expected width is 0.6 x 720 = 432, while 720.5
    // would give 432.3.
    scaler->referenceResolution = {720.5f, 1280};
    auto* banner = Ui("banner", {100, 100}, canvas)->AddComponent<PromotBanner>();
    auto* detail = Ui("detail", {10, 10}, banner->gameObject())->AddComponent<PromotDetailFillItem>();
    banner->detailItem = detail;
    // A preset holds the type, the width as a share of the reference width, and the height in
    // units.
    banner->bannerSizePortraitPreset = {{PromotBannerType::Banner, 0.6f, 100}};
    banner->bannerSizeLandscapePreset = {{PromotBannerType::Banner, 0.5f, 80}};
    engine::Screen::SetSize(720, 1280);  // portrait
    auto* rt = detail->rectTransform();

    banner->SetToTargetLayout(PromotBannerType::Banner, PromotBannerPosition::Top);
    EXPECT_FLOAT_EQ(rt->rect().width, 432);
    EXPECT_EQ(rt->rect().height, 100);
    EXPECT_EQ(rt->anchorMin(), Vector2(0.5f, 1));
    EXPECT_EQ(rt->anchorMax(), Vector2(0.5f, 1));
    // Anchored to the top edge, the banner moves down by half its height, 100 / 2 = 50, so that it
    // lies just inside the canvas. At the bottom the same 50 goes upward.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, -50));
    banner->SetToTargetLayout(PromotBannerType::Banner, PromotBannerPosition::Botton);
    EXPECT_EQ(rt->anchorMin(), Vector2(0.5f, 0));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 50));

    // No SmartBanner preset: the layout stays.
    banner->SetToTargetLayout(PromotBannerType::SmartBanner, PromotBannerPosition::Top);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 50));
    EXPECT_FLOAT_EQ(rt->rect().width, 432);

    // A landscape screen takes the landscape list.
    engine::Screen::SetSize(1280, 720);
    banner->SetToTargetLayout(PromotBannerType::Banner, PromotBannerPosition::Top);
    EXPECT_EQ(rt->rect().width, 360);  // 0.5 x 720 (the reference width, whole)
    EXPECT_EQ(rt->rect().height, 80);
}

TEST_F(PromotLayoutTest, BannerTemplateHasPresetsForBothOrientations) {
    auto* tmpl = engine::Resources::Load<engine::Template>("PromotBanner");
    // Stops the test here, since the template is instantiated next and the banner found in it is
    // dereferenced.
    ASSERT_NE(tmpl, nullptr);
    GameObject* go = engine::Instantiate(tmpl);
    auto* b = go->GetComponentInChildren<PromotBanner>(true);
    ASSERT_NE(b, nullptr);
    for (auto* list : {&b->bannerSizeLandscapePreset, &b->bannerSizePortraitPreset})
        for (auto type : {PromotBannerType::Banner, PromotBannerType::SmartBanner})
            EXPECT_NE(PromotBanner::PromotBannerSizePreset::GetSizePreset(*list, type), nullptr);
    b->SetToTargetLayout(PromotBannerType::Banner, PromotBannerPosition::Botton);
    EXPECT_EQ(b->detailItem->rectTransform()->rect().width, 768);  // 0.6 x 1280
}

TEST_F(PromotLayoutTest, VideoFitModes) {
    using T = PromotVideoAspectAdjust::AspectAdjustType;
    // The area is 480 x 360 and the source 640 x 360. Fitting inside scales by the smaller ratio,
    // 480 / 640 = 0.75, giving 480 x 270; fitting outside scales by the larger, 360 / 360 = 1,
    // giving 640 x 360. The in-between mode takes the middle of both, (480 + 640) / 2 = 560 by
    // (270 + 360) / 2 = 315. NoScaling returns the area's size, not the source's.
    struct Case {
        T type;
        Vector2 size;
    } cases[] = {{T::FitInside, {480, 270}},  {T::FitHorizontally, {480, 270}},
                 {T::FitOutside, {640, 360}}, {T::FitVertically, {640, 360}},
                 {T::NoScaling, {480, 360}},  {T::FitBetweenInsideAndOutSide, {560, 315}}};
    for (auto& c : cases)
        EXPECT_EQ(PromotVideoAspectAdjust::FitSize(c.type, {480, 360}, {640, 360}), c.size) << static_cast<int>(c.type);
    // Fractions round up.
    EXPECT_EQ(PromotVideoAspectAdjust::FitSize(T::FitInside, {555.6f, 1000}, {1000, 1000}).x, 556);

    // On a component: a missing source and a source of no size keep the last size.
    auto* limit = Ui("limit", {480, 360});
    auto* image = Ui("image", {10, 10}, limit)->AddComponent<engine::RawImage>();
    auto* adjust = limit->AddComponent<PromotVideoAspectAdjust>();
    adjust->limitAreaRect = limit->GetComponent<RectTransform>();
    adjust->videoImage = image;
    adjust->adjustType = T::FitInside;
    engine::Texture2D tex(640, 360);
    image->texture = &tex;
    // The fit is done by the component during a frame, so the sizes can be read only after one has
    // run.
    Frames(1);
    EXPECT_EQ(image->rectTransform()->rect().width, 480);
    EXPECT_EQ(image->rectTransform()->rect().height, 270);
    // With neither a source size nor a texture there is no ratio to fit, so the width must stay at
    // the 480 of the earlier frame and not drop to zero.
    adjust->videoSourceSize = {0, 0};
    // This also drops the address of the local texture, which is destroyed at the end of the test
    // body, before TearDown runs.
    image->texture = nullptr;
    Frames(1);
    EXPECT_EQ(image->rectTransform()->rect().width, 480);
}

// A scroll view over a content rect with an item parent and a layout group.
struct ListRig {
    // The list under test, the content rect whose size it computes, and the object that holds the
    // items and the layout group.
    PromotScrollList* list;
    RectTransform* content;
    GameObject* parent;
};

TEST_F(PromotLayoutTest, ListContentSizes) {
    // Builds a list whose view, content and item parent all start at the same size, so a later
    // difference in the content comes from the calculation or from the test itself.
    auto make = [&](bool grid, bool vertical, Vector2 view) {
        auto* go = Ui("list", view);
        auto* scroll = go->AddComponent<engine::ScrollRect>();
        auto* content = Ui("content", view, go);
        scroll->content = content->GetComponent<RectTransform>();
        scroll->vertical = vertical;
        scroll->horizontal = !vertical;
        auto* parent = Ui("items", view, content);
        auto* list = go->AddComponent<PromotScrollList>();
        list->scrollRect = scroll;
        list->itemParent = parent->GetComponent<RectTransform>();
        auto* item = Ui("item", {10, 10}, parent);
        // The minimum sizes set on this element further down are the cell size that the expected
        // results are built from.
        auto* element = item->AddComponent<engine::LayoutElement>();
        list->itemPrefab = item->AddComponent<PromotDetailFillItem>();
        if (grid) {
            auto* g = parent->AddComponent<engine::GridLayoutGroup>();
            // Only the left and right padding is set for the grid, so its expected height holds
            // rows and gaps alone.
            g->spacing = {20, 20};
            g->padding.left = g->padding.right = 10;
            element->minWidth = 300, element->minHeight = 100;
            list->layoutGroup = g;
        } else {
            auto* v = parent->AddComponent<engine::VerticalLayoutGroup>();
            v->spacing = 10;
            v->padding.top = v->padding.bottom = 20;
            element->minHeight = 200;
            list->layoutGroup = v;
        }
        return ListRig{list, scroll->content.get(), parent};
    };
    // The records stay blank because the size depends only on how many there are.
    auto games = [](int n) {
        PromotGameList l;
        for (int i = 0; i < n; ++i) l.push_back(std::make_shared<PromotResponseBodyGameInfoAndResource>());
        return l;
    };

    auto v = make(false, true, {400, 1300});
    v.list->infos = games(5);
    v.list->CaculateScrollContentSize();
    // The height is n x (200 + 10) - 10 + 40: each item brings one spacing, the last one is taken
    // back, and the top and bottom padding is added. For 5 items that is 1050 - 10 + 40 = 1080.
    EXPECT_EQ(v.content->rect().height, 1080);
    // The flag makes the view's height a lower bound: 1080 is less than 1300, so the content grows
    // to fill the view.
    v.list->limitMinShowAreaSize = true;
    v.list->CaculateScrollContentSize();
    EXPECT_EQ(v.content->rect().height, 1300);
    v.list->limitMinShowAreaSize = false;
    // The same formula runs for n = 0 without a special case.
    v.list->infos.clear();
    v.list->CaculateScrollContentSize();
    EXPECT_EQ(v.content->rect().height, 30);  // padding minus one spacing

    auto g = make(true, true, {1000, 300});
    g.list->infos = games(7);
    g.list->CaculateScrollContentSize();
    // Three cells need 3 x 300 + 2 x 20 of spacing + 20 of padding = 960, which fits into 1000; a
    // fourth would need 1280.
    EXPECT_EQ(PromotScrollList::GetMaxElementCount(1000, 300, 20, 20), 3);
    // Seven items in three columns fill two rows and start a third, so the row count is rounded
    // up.
    EXPECT_EQ(g.content->rect().height, 3 * 100 + 2 * 20);  // 3 columns, 3 rows
    // The item parent is stretched over the content.
    EXPECT_EQ(g.parent->GetComponent<RectTransform>()->anchorMax(), Vector2(1, 1));

    // A parent narrower than one cell still lays out one column.
    g.content->SetSizeDelta({100, g.content->sizeDelta().y});
    g.list->CaculateScrollContentSize();
    EXPECT_EQ(g.content->rect().height, 7 * 100 + 6 * 20);
}

TEST_F(PromotLayoutTest, ListCountLimitAndFlags) {
    auto* go = Ui("list", {400, 400});
    auto* list = go->AddComponent<PromotScrollList>();
    auto* item = Ui("item", {10, 10}, go);
    list->itemPrefab = item->AddComponent<PromotDetailFillItem>();
    auto* empty = Ui("empty", {1, 1}, go);
    auto* all = Ui("all", {1, 1}, go);
    list->emptyItemFlags = {empty};
    list->hasLoadAllContentFlags = {all};
    list->maxCountLimit = 10;
    PromotGameList page;
    for (int i = 0; i < 5; ++i) {
        auto g = std::make_shared<PromotResponseBodyGameInfoAndResource>();
        g->game_id = "g" + std::to_string(i);
        page.push_back(g);
    }
    // A null page is accepted as one without games and brings up the empty flag.
    list->AddInfos(nullptr);
    EXPECT_TRUE(empty->activeSelf());
    // Cleared by hand so that the check below depends only on the two pages added next.
    list->hasLoadAllContent = false;
    list->AddInfos(&page);
    list->AddInfos(&page);
    // Two pages of 5 reach the limit of 10 exactly without counting as complete; the flag comes on
    // below, when a page would go past the limit.
    EXPECT_FALSE(list->hasLoadAllContent);
    PromotGameList three(page.begin(), page.begin() + 3);
    // Replaces the ten entries with three, so the next page makes 3 + 5 = 8. That page repeats g0
    // to g2, and the count shows that equal ids are not merged.
    list->SetInfos(PromotGameList(page.begin(), page.begin() + 3));
    list->AddInfos(&page);
    EXPECT_EQ(list->infos.size(), 8u);
    list->AddInfos(&page);  // 8 + 5 over a limit of 10
    // Of the 13 entries only 10 are kept.
    EXPECT_EQ(list->infos.size(), 10u);
    EXPECT_TRUE(list->hasLoadAllContent);
    EXPECT_TRUE(all->activeSelf());
    EXPECT_FALSE(empty->activeSelf());
    int active = 0;
    // An entry may be null or switched off, so only the active items are counted; each true result
    // adds 1.
    for (auto& i : list->items) active += i && i->gameObject()->activeSelf();
    EXPECT_EQ(active, 10);
    EXPECT_FALSE(item->activeSelf());  // the template in the scene is put away
}

TEST_F(PromotLayoutTest, PagesDotsAndSnapping) {
    auto* view = Ui("view", {600, 300});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->vertical = false;
    auto* content = Ui("content", {3000, 300}, view);
    scroll->content = content->GetComponent<RectTransform>();
    auto* pager = view->AddComponent<PromotScrollListPageSelect>();
    pager->_scrollRect = scroll;
    // Page n rests with the content at x = -600 x n, one view width to the left for each page.
    pager->pageOffset = -600;
    // Init switches off inertia and the movement limits of the scroll view, whose own motion would
    // otherwise act on the content along with the snapping done in Step.
    pager->Init();
    EXPECT_FALSE(scroll->inertia);
    EXPECT_EQ(scroll->movementType, engine::ScrollRect::MovementType::Unrestricted);

    int events = 0;
    pager->pageChangeEvent.AddListener([&] { ++events; });
    pager->SetMaxPage(7, 3);
    // Seven games at three a page need three pages, the last one with a single game.
    EXPECT_EQ(pager->maxPage(), 3);
    pager->SetMaxPage(0, 3);
    // No games still leave one page, so there is a valid index to clamp to.
    EXPECT_EQ(pager->maxPage(), 1);
    pager->SetMaxPage(7, 3);
    pager->SetAndClampNowPageIndex(9);
    // Indexes start at 0, so with three pages 9 is clamped to 2.
    EXPECT_EQ(pager->nowPage(), 2);
    // The calls above may have raised the event already, so only the difference is checked.
    int before = events;
    pager->SetAndClampNowPageIndex(2);
    EXPECT_EQ(events, before + 1);  // the same page raises the event too

    // Guarded: no pages per game and no distance between pages.
    pager->SetMaxPage(7, 0);
    // Zero games per page acts like one per page, which gives seven pages and avoids a division by
    // zero.
    EXPECT_EQ(pager->maxPage(), 7);
    float offset = pager->pageOffset;
    // The page is found by dividing the position by this distance, so zero needs its own answer,
    // page 0. The real distance is put back afterwards for the steps that follow.
    pager->pageOffset = 0;
    EXPECT_EQ(pager->GetPageOffset(-350), 0);
    pager->pageOffset = offset;
    pager->SetMaxPage(7, 3);

    // A drag of -350 from page 0 picks page 1, and the content snaps to -600 after release.
    pager->SetAndClampNowPageIndex(0, true);
    engine::PointerEventData e;
    e.dragging = true;
    pager->OnDrag(e);
    content->GetComponent<RectTransform>()->SetAnchoredPosition({-350, 0});
    pager->Step(0.3f);
    // -350 / -600 is about 0.58, nearer to page 1 than to page 0, and the page already changes
    // while the drag is still going on.
    EXPECT_EQ(pager->nowPage(), 1);
    pager->OnEndDrag(e);
    // The bound of 120 steps, two seconds at 60 a second, keeps a snap that never arrives from
    // hanging the test. The comparison is exact, so the motion has to end on -600 itself and not
    // merely close to it.
    for (int i = 0; i < 120 && pager->nowValue() != -600; ++i) pager->Step(1 / 60.0f);
    EXPECT_EQ(pager->nowValue(), -600);
    // Snapping is reported as finished only after one more step once the target has been reached.
    pager->Step(1 / 60.0f);
    EXPECT_FALSE(pager->inSnapingPosition());

    // A quick flick of -40 on page 2 steps to page... clamped at the last (2).
    pager->SetAndClampNowPageIndex(1, true);
    pager->OnDrag(e);
    content->GetComponent<RectTransform>()->SetAnchoredPosition({-640, 0});
    pager->Step(0.2f);
    pager->OnEndDrag(e);
    // A shift of 40 out of 600 would round back to page 1, so only the flick rule, with its short
    // drag of 0.2 seconds, can lead to page 2.
    EXPECT_EQ(pager->nowPage(), 2);
    pager->SetAndClampNowPageIndex(1, true);
    pager->OnDrag(e);
    content->GetComponent<RectTransform>()->SetAnchoredPosition({-640, 0});
    // The distance is the same as before but the drag lasts 0.3 seconds; the time limit for a
    // flick therefore lies between the two.
    pager->Step(0.3f);
    pager->OnEndDrag(e);
    EXPECT_EQ(pager->nowPage(), 1);  // too slow for a flick

    // Linear snap at 1200 units a second lands exactly.
    pager->forceLinerMoveTime = 0.5f;
    // Passing true puts the content at -600 at once, which gives the timed move below a known
    // start. The next call leaves it out, so the way back to 0 is animated.
    pager->SetAndClampNowPageIndex(1, true);
    pager->SetAndClampNowPageIndex(0);
    pager->Step(0.25f);
    // The 600 units take 0.5 seconds, so after 0.25 seconds 300 of them are done.
    EXPECT_FLOAT_EQ(pager->nowValue(), -600 + 300);
    // This step alone would cover 600 units with only 300 left, so the move must stop at the
    // target and not run past it.
    pager->Step(0.5f);
    EXPECT_EQ(pager->nowValue(), 0);

    // Dots for 4 pages.
    struct Case {
        engine::TextAnchor align;
        float x0;
    } cases[] = {{engine::TextAnchor::MiddleCenter, -75}, {engine::TextAnchor::MiddleLeft, 0},
                 {engine::TextAnchor::MiddleRight, -150}};
    // Four dots 50 apart span 150. Centred they start at -75, left aligned at 0, and right aligned
    // at -150, which puts the last dot at 0.
    pager->SetMaxPage(4, 1);
    for (auto& c : cases) {
        auto* dots = Ui("dots", {10, 10});
        auto* points = dots->AddComponent<PromotScrollListPagePoint>();
        points->scrollPageSelect = pager;
        points->spriteChangeState = false;
        points->pointPrefab = Ui("dot", {10, 10}, dots)->AddComponent<engine::Image>();
        points->positionAlignment = c.align;
        // The dots are made during the frame, to match the page count of the pager.
        Frames(1);
        // Ends the test on a wrong count, because the loop below indexes the list without a check.
        ASSERT_EQ(points->pointList.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(points->pointList[static_cast<size_t>(i)]->rectTransform()->anchoredPosition().x, c.x0 + 50 * i);
    }
}

TEST_F(PromotLayoutTest, CanvasFollowsTheScreen) {
    engine::Screen::SetSize(1280, 720);
    auto* canvas = Ui("canvas", {1280, 720});
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    // A portrait reference on a landscape screen: the component is expected to swap width and
    // height to suit the screen.
    scaler->referenceResolution = {1080, 1920};
    auto* portraitOnly = Ui("p", {1, 1}, canvas);
    auto* landscapeOnly = Ui("l", {1, 1}, canvas);
    // Adding the component runs its first check at once, so the screen size and the scaler have to
    // be in place before this line. The item lists and the listener can follow, since they are
    // used only at the end of the frame.
    auto* o = canvas->AddComponent<PromotCanvasOrientation>();
    o->portraitStateItems = {portraitOnly};
    o->landscapeStateItems = {landscapeOnly};
    int changes = 0;
    o->_canvasOrientationChangeEvent.AddListener([&] { ++changes; });
    // Enabling checks at once.
    EXPECT_EQ(scaler->referenceResolution, Vector2(1920, 1080));
    EXPECT_EQ(changes, 0);  // raised at the end of the frame
    Frames(1);
    EXPECT_TRUE(landscapeOnly->activeSelf());
    EXPECT_FALSE(portraitOnly->activeSelf());
    EXPECT_EQ(changes, 1);

    engine::Screen::SetSize(720, 1280);
    // The component has to notice the new size by itself, and 1.2 seconds are allowed for that.
    Seconds(1.2);
    EXPECT_EQ(scaler->referenceResolution, Vector2(1080, 1920));
    EXPECT_TRUE(portraitOnly->activeSelf());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(PromotCanvasOrientation::screenOrientation(), engine::ScreenOrientation::Portrait);

    ScreenOrientationConfig config;
    config.autorotateToPortrait = true;
    // The portrait flag alone also permits the upside-down portrait.
    EXPECT_TRUE(config.IsAvailableOrientation(engine::ScreenOrientation::PortraitUpsideDown));
    EXPECT_FALSE(config.IsAvailableOrientation(engine::ScreenOrientation::LandscapeRight));
    config.orientation = engine::ScreenOrientation::Unknown;
    o->setDeviceOrientation = true;
    engine::Screen::SetSize(1280, 720);
    o->SetDeviceToScreenOrientation(config);
    EXPECT_EQ(engine::Screen::width(), 1280);  // Unknown imposes nothing

    // AutoRotation with only portrait permitted turns a landscape screen once.
    config.orientation = engine::ScreenOrientation::AutoRotation;
    o->SetDeviceToScreenOrientation(config);
    // The screen was 1280 x 720, an orientation that the config does not permit, so it is turned
    // to portrait.
    EXPECT_EQ(PromotCanvasOrientation::screenOrientation(), engine::ScreenOrientation::Portrait);
    // The request ends as AutoRotation again, so the single turn does not leave the screen fixed
    // to portrait.
    EXPECT_EQ(engine::Screen::requestedOrientation(), engine::ScreenOrientation::AutoRotation);
}

}  // namespace
