// The promotion views fed by the local promotion peer: banner, interstitial, video and the
// more-games windows made from their templates.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Registration.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "promotion/views/PromotItem.h"
#include "promotion/views/PromotMoreGamesList.h"
#include "promotion/views/PromotMoregames.h"
#include "promotion/views/PromotVideoPlayer.h"
#include "tests/promotion/PromotManagerFixture.h"
#include "tests/support/TestVideo.h"

namespace {

using namespace PromotSystem;
using Type = PromotResourceType;

class PromotViewsFlowTest : public promotion_test::PromotManagerTest {
protected:
    // The base fixture goes up first and comes down last, with the list page's statics reset
    // inside it at both ends. Tests that call PromotMoreGamesList::Instance() therefore do not
    // depend on the order in which they run.
    void SetUp() override {
        PromotManagerTest::SetUp();
        PromotMoreGamesList::ResetStatics();
    }
    void TearDown() override {
        PromotMoreGamesList::ResetStatics();
        PromotManagerTest::TearDown();
    }
    // A manager with views from the templates and four promoted games with icons.
    PromotSystemManagers* StartWithGames(int count = 4) {
        Json games = Json::array();
        for (int i = 0; i < count; ++i) {
            // Ids are single letters counted from 'a': a count of 3 gives a, b and c, with the
            // icon resources ia, ib, ic and the house-ad resources ha, hb, hc. Tests build
            // expected resource ids from this scheme.
            std::string id = std::string(1, static_cast<char>('a' + i));
            games.push_back(Game(id, {Resource("i" + id, Type::Icon, promotion_test::Png(8, 8)),
                                      Resource("h" + id, Type::InterstitialHouseAd, promotion_test::Png(16, 9))}));
        }
        // The answer is registered before the manager exists, so the manager's first list request
        // already finds it.
        Answer("/game/promote/active/list", Ok({{"inner_games", games}, {"ext_games", Json::array()}}));
        // Icons are the one type named for the list here, so a test that needs another picture
        // waits for it separately, as the interstitial test does.
        auto* m = MakeManager([](PromotSystemManagers& m) { m.promotListResourceTypes = {Type::Icon}; });
        sceneViews = PromotSceneViews::Install(*m);
        Frames(1);
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer. After a timeout the test is marked failed but still
        // receives the manager.
        EXPECT_TRUE(RunUntil([m] { return m->hasLoadPromotGameList(); }));
        return m;
    }
    // Null until StartWithGames has run. Tests reach the live banner, interstitial and more-games
    // window through it, so one that makes its manager directly must not use it.
    std::shared_ptr<PromotSceneViews> sceneViews;
};

TEST_F(PromotViewsFlowTest, BannerShowsReadyGamesAndCountsImpressions) {
    auto* m = StartWithGames();
    PromotBannerShowOptions bottom{PromotBannerPosition::Botton, PromotBannerType::Banner};
    m->ShowBannerAd(&bottom);
    // The condition is polled from before the banner is built, so the item and its root are both
    // checked for null before the active flag is read.
    ASSERT_TRUE(RunUntil([&] {
        auto* b = sceneViews->currentPromotBannerItem.get();
        return b && b->itemRoot && b->itemRoot->activeSelf();
    }));
    auto* banner = sceneViews->currentPromotBannerItem.get();
    // Which of the four games comes up is not fixed, so the expectations below are taken from the
    // game the view reports. If it picked game c, the resource list must be exactly "ic".
    auto* detail = banner->detailItem.get();
    EXPECT_EQ(banner->gameObject()->name, "PromotBanner");
    EXPECT_EQ(detail->gameName->text(), detail->gameInfo->name);
    EXPECT_NE(detail->imageInfos.at(0).image->sprite(), nullptr);
    EXPECT_EQ(detail->resource_ids, std::vector<std::string>{"i" + detail->gameInfo->game_id});
    // Horizontal 0.5 and vertical 0 anchor the banner at the bottom centre, which is what the
    // Botton position asked for.
    EXPECT_EQ(detail->rectTransform()->anchorMin(), engine::Vector2(0.5f, 0));
    // A free game shows one install button, no buy button.
    EXPECT_TRUE(detail->freeDownLoadButtons[0]->activeSelf());
    EXPECT_FALSE(detail->payforDownLoadButtons[0]->activeSelf());
    // An impression may still be queued or already be on its way to the server when this line
    // runs, so the two collections are added together.
    EXPECT_GE(m->currentDisplayedEventIds.size() + m->inSendingDisplayedEventIds.size(), 1u);
    EXPECT_TRUE(PromotSystemManagers::IsInShowingBanner());

    // The swap after a minute picks another of the ready games.
    std::string first = detail->gameInfo->game_id;
    // The 61 seconds carry the clock just past the one-minute swap. A different id can be demanded
    // because more than one game is ready.
    Seconds(61);
    EXPECT_NE(detail->gameInfo->game_id, first);

    // The lock belongs to a holder object, and the same holder has to release it. Hiding is tested
    // after the unlock, so the inactive banner there is the result of HideBannerAd and not of a
    // lock still in place.
    auto* holder = engine::GameObject::Create("panel");
    PromotSystemManagers::LockBanner(holder);
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    PromotSystemManagers::UnLockBanner(holder);
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    m->HideBannerAd();
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    m->DestroyBannerAd();
    // The reference to the banner is checked after a frame has passed, which gives the destruction
    // time to take effect.
    Frames(1);
    EXPECT_FALSE(sceneViews->currentPromotBannerItem);
}

TEST_F(PromotViewsFlowTest, InterstitialShowsItsGameAndClosesItself) {
    auto* m = StartWithGames(2);
    m->ShowInterstitialAds();
    auto* view = sceneViews->currentPromotInterstital.get();
    ASSERT_NE(view, nullptr);
    // Slot 1 of the detail item holds the house-ad picture. It is waited for on its own, since the
    // view exists before its sprite does.
    ASSERT_TRUE(RunUntil([&] { return view->detailItem->imageInfos.at(1).image->sprite() != nullptr; }));
    EXPECT_TRUE(m->InShowingInterstitalTypePromotItem());
    // The width tells the pictures apart: the house ad was made 16 x 9 and the icon 8 x 8, so an
    // icon in this slot would give 8.
    EXPECT_EQ(view->detailItem->imageInfos.at(1).image->sprite()->texture()->width(), 16);
    // The close control deactivates the view; the next request shows it again.
    view->gameObject()->SetActive(false);
    EXPECT_FALSE(m->InShowingInterstitalTypePromotItem());
    m->ShowInterstitialAds();
    // The same pointer proves that the closed view is reused and not built a second time.
    EXPECT_EQ(sceneViews->currentPromotInterstital.get(), view);
    EXPECT_TRUE(view->gameObject()->activeSelf());
}

TEST_F(PromotViewsFlowTest, VideoSlotFeedsThePlayerWhichShowsFramesOrTheUnavailableLook) {
    std::string clipFile = (root / "clip.mp4").string();
    ASSERT_TRUE(testsupport::WriteTestClip(clipFile));
    std::ifstream in(clipFile, std::ios::binary);
    // The clip is read back as raw bytes so that the peer can serve it like any other resource.
    // The empty second iterator marks the end of the stream.
    std::string clip((std::istreambuf_iterator<char>(in)), {});
    Answer("/game/promote/active/list",
           Ok({{"inner_games", {Game("v", {Resource("iv", Type::Icon, promotion_test::Png()),
                                           Resource("sv", Type::ShortVideo, clip, ".mp4")}),
                                Game("n", {Resource("in", Type::Icon, promotion_test::Png())})}},
               {"ext_games", Json::array()}}));
    auto* m = MakeManager();
    Frames(1);
    // This waits for the two games to be listed, not for the clip to play, which is awaited
    // further down. The test then relies on "v" being at index 0 and "n" at index 1.
    ASSERT_TRUE(RunUntil([m] { return m->promotGames.size() == 2; }));

    auto* go = engine::GameObject::Create("video view");
    engine::RectTransform::Ensure(go);
    auto* raw = go->AddComponent<engine::RawImage>();
    auto* ctrl = go->AddComponent<engine::VideoPlayer>();
    // With play-on-awake off, playback seen later must come from a path handed to the player.
    ctrl->playOnAwake = false;
    auto* available = engine::GameObject::Create("playing look");
    auto* unavailable = engine::GameObject::Create("no video look");
    // The two state objects stand for the looks the player switches between: one is active while a
    // video plays, the other when there is none.
    auto* states = go->AddComponent<PromotVideoPlayerStates>();
    states->availableItems = {available};
    states->unAvailableItems = {unavailable};
    auto* player = go->AddComponent<PromotVideoPlayer>();
    player->videoCtrl = ctrl;
    player->videoRawImage = raw;
    player->playerState = {states};
    auto* fill = go->AddComponent<PromotDetailFillItem>();
    fill->videoInfos.emplace_back();
    fill->videoInfos[0].resourceType = Type::ShortVideo;
    std::vector<std::string> announced;
    // This listener is the link between the fill item and the player in this test: each path the
    // slot announces is recorded and then passed on.
    fill->videoInfos[0].stateChangeEvent.AddListener([&](std::string path) {
        announced.push_back(path);
        player->SetVideoFilePath(path);
    });

    fill->FillInfo(m->promotGames[0]);
    ASSERT_TRUE(RunUntil([&] { return ctrl->isPlaying(); }));
    // A few frames after playback begins, the raw image must be showing the video player's own
    // texture.
    Frames(3);
    EXPECT_EQ(raw->texture.get(), ctrl->texture());
    EXPECT_TRUE(available->activeSelf());
    EXPECT_FALSE(unavailable->activeSelf());
    EXPECT_EQ(announced.size(), 2u);  // "" at the first check, then the cached file
    EXPECT_EQ(ctrl->url, "file://" + announced.back());

    // Mute reaches the tracks' sources; the same path again does not restart.
    auto* source = go->AddComponent<engine::AudioSource>();
    ctrl->SetTargetAudioSource(0, source);
    player->SetMute(true);
    EXPECT_TRUE(PromotVideoPlayer::GetMute(ctrl));
    // A restart would rewind the clip, so a frame number below the stored one would betray it.
    // With frame 5 stored, for example, a rewind to 0 would fail the check.
    long frame = ctrl->frame();
    player->SetVideoFilePath(announced.back());
    EXPECT_GE(ctrl->frame(), frame);

    // A game without a video: black, unavailable.
    fill->FillInfo(m->promotGames[1]);
    Frames(1);
    EXPECT_EQ(announced.back(), "");
    EXPECT_FALSE(ctrl->isPlaying());
    EXPECT_EQ(raw->texture.get(), PromotVideoPlayer::BlackTexture());
    EXPECT_TRUE(unavailable->activeSelf());

    // A broken file: logged, unavailable, no crash.
    std::string junk = (root / "junk.mp4").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // player opens it. The path goes straight to the player, without the fill item.
    std::ofstream(junk) << "garbage";
    player->SetVideoFilePath(junk);
    Frames(2);
    EXPECT_TRUE(unavailable->activeSelf());
    EXPECT_FALSE(available->activeSelf());
}

TEST_F(PromotViewsFlowTest, MoreGamesWindowListsTheGamesAndSlidesBetweenTabs) {
    auto* m = StartWithGames(3);
    EXPECT_TRUE(m->OpenPromotMoreGames(false));
    auto* w = sceneViews->currentPromotMoregames.get();
    ASSERT_NE(w, nullptr);
    // Opening the window does not mean its list is filled, so the entries of the first tab are
    // awaited before the cells are counted.
    ASSERT_TRUE(RunUntil([&] { return w->taps[0].scrollList->infos.size() == 3; }));
    EXPECT_TRUE(m->InShowingPromotMoregames());
    auto* list = w->taps[0].scrollList.get();
    int shown = 0;
    // Empty references and inactive cells add 0 and active ones add 1, so spare cells in the list
    // would not disturb the count.
    for (auto& i : list->items) shown += i && i->gameObject()->activeSelf();
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(w->taps[0].tapWindow->anchoredPosition(), w->centerShowPosition());

    w->OnTapClick(w->taps[1].tapButton.get());
    // One second is enough for the slide to finish: the new tab rests at the centre position and
    // the old one has been deactivated.
    Seconds(1);
    EXPECT_EQ(w->taps[1].tapWindow->anchoredPosition(), w->centerShowPosition());
    EXPECT_FALSE(w->taps[0].tapWindow->gameObject()->activeSelf());
    // Back to tab 0 slides the old tab to the right.
    w->OnTapClick(w->taps[0].tapButton.get());
    // Two frames catch the slide under way. The outgoing tab must already be right of the centre,
    // which shows the direction that the resting positions alone would not.
    Frames(2);
    EXPECT_GT(w->taps[1].tapWindow->anchoredPosition().x, w->centerShowPosition().x);
    w->Close();
    Frames(1);
    EXPECT_FALSE(m->InShowingPromotMoregames());
}

TEST_F(PromotViewsFlowTest, ListPageWithoutReadinessFailsAtOnce) {
    auto* page = PromotMoreGamesList::Instance();
    ASSERT_NE(page, nullptr);
    // No game list has been loaded in this test, and a timeout of 0 leaves no time to wait for
    // one. The page stays inactive, and the failure callback runs inside the call below, before
    // any frame passes.
    page->InitWithCheckTimeout(0);
    EXPECT_FALSE(page->gameObject()->activeSelf());
    int success = 0, fail = 0;
    page->ShowAndCheckAfterTimeout([&] { ++success; }, [&] { ++fail; });
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(success, 0);
}

TEST_F(PromotViewsFlowTest, ListPageShowsWhenReadyWithinItsTimeOutThenSucceedsAndGoes) {
    auto* page = PromotMoreGamesList::Instance();
    ASSERT_NE(page, nullptr);
    // With time to wait, the page object is active while its root stays hidden: the page is
    // already running its check but shows nothing yet.
    page->InitWithCheckTimeout(10);
    EXPECT_TRUE(page->gameObject()->activeSelf());
    EXPECT_FALSE(page->rootItem->activeSelf());
    int success = 0, fail = 0, replaced = 0;
    // The second call replaces both callbacks of the first. The shared counter would rise if
    // either of the old ones were still called.
    page->ShowAndCheckAfterTimeout([&] { ++replaced; }, [&] { ++replaced; });
    page->ShowAndCheckAfterTimeout([&] { ++success; }, [&] { ++fail; });
    StartWithGames(2);  // the list arrives while the page waits
    ASSERT_TRUE(RunUntil([&] { return page->rootItem->activeSelf(); }));
    // Showing the page settles nothing yet. Success is reported when the player closes it, within
    // CloseGameList itself.
    EXPECT_EQ(success + fail, 0);
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0);  // the page holds the game's time
    EXPECT_EQ(page->gameTitles[0]->text(), engine::Application::productName());

    page->CloseGameList();
    EXPECT_EQ(success, 1);
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(replaced, 0);
    // The game's time scale is read a frame after closing, just as the hold was read a frame after
    // showing.
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // The reference is taken while the page is still alive and turns false once the page is
    // destroyed. The raw pointer must not be used after the wait.
    engine::Ref<PromotMoreGamesList> ref(page);
    Seconds(0.6);
    EXPECT_FALSE(ref);
    // The next page is ready at once while the list stays loaded.
    auto* next = PromotMoreGamesList::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->CheckGameListReadyToShow());
}

TEST_F(PromotViewsFlowTest, ListPageTimesOutWithOneFailure) {
    auto* page = PromotMoreGamesList::Instance();
    page->InitWithCheckTimeout(1);
    int success = 0, fail = 0;
    page->ShowAndCheckAfterTimeout([&] { ++success; }, [&] { ++fail; });
    // Half a second beyond the timeout of 1 brings the single failure. The further second
    // afterwards shows that the callback is not repeated.
    Seconds(1.5);
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(success, 0);
    EXPECT_FALSE(page->gameObject()->activeSelf());
    Seconds(1);
    EXPECT_EQ(fail, 1);
}

}  // namespace
