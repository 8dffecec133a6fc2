// The diagnostic panel's copy into the promotion cache, and the idle auto-pager over a paged
// view and a plain scroll view, as a player who stops touching the screen sees them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/canvas/InputField.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/GameObject.h"
#include "engine/device/Application.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "promotion/cache/PromotCache.h"
#include "promotion/views/PromotScrollListPageSelect.h"
#include "services/testing/EmptyTouchAutoActionDeal.h"
#include "services/testing/LogApplicationPath.h"
#include "tests/support/CanvasFixture.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Runs the diagnostic panel and the idle auto-pager in an engine stepped by hand. The cache tests
// give the panel throwaway folders, then compare the files on disk with the text it printed. The
// pager tests let simulated seconds pass without touches and check when the page index or scroll
// content moves, which way, and what happens at either end. The auto-pager's fields are filled
// while its object is inactive, and only then is it switched on.
class CopyIntoCache : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp writes its unique suffix over the six X in place, so it needs the string's own
        // buffer.
        std::string pattern = (fs::temp_directory_path() / "diag-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "data" / "StreamingAssets");
        std::ofstream(dir / "data" / "StreamingAssets" / "1_sample.png") << "picture";
        // Lies one folder above StreamingAssets, where ../secret.txt leads, so a refusal cannot be
        // mistaken for a missing file.
        std::ofstream(dir / "data" / "secret.txt") << "secret";
        Device::Reset();
        Device::Configure({dir / "data", dir / "save", dir / "cache"});
        PromotSystem::PromotCache::Reset();
    }
    // The engine is reset before the cache and device paths its components use. With an error
    // code, remove_all does not throw when the clean-up fails.
    void TearDown() override {
        EngineTest::TearDown();
        PromotSystem::PromotCache::Reset();
        Device::Reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    LogApplicationPath* Panel(std::vector<std::string> items) {
        GameObject* go = GameObject::Create("Paths");
        auto* panel = go->AddComponent<LogApplicationPath>();
        panel->infoText = GameObject::Create("Info")->AddComponent<InputField>();
        panel->infoText->lineType = InputField::LineType::MultiLineNewline;
        panel->ItemPaths = std::move(items);
        Frames(1);
        return panel;
    }
    fs::path dir;
};

// One good name, one refused and one absent file share a batch: a bad item must not end it, and
// the counts of 3 include both failures.
TEST_F(CopyIntoCache, ShippedFilesOfTheCacheNameFormAreCopiedAndOtherNamesRefused) {
    LogApplicationPath* panel = Panel({"1_sample.png", "../secret.txt", "2_missing.png"});
    panel->TryToCacheItem();
    Frames(10);
    const std::string& info = panel->infoText->text();
    fs::path cached = fs::path(LogApplicationPath::CachesDir()) / "1_sample.png";
    EXPECT_TRUE(fs::exists(cached)) << info;
    EXPECT_NE(info.find("Write ToCache File :" + cached.string()), std::string::npos) << info;
    // A name outside the cache's pattern is neither read nor written.
    EXPECT_NE(info.find("Write ToCache File Error:refused name ../secret.txt"), std::string::npos) << info;
    // Where the refused name would land if it were joined onto the cache folder.
    EXPECT_FALSE(fs::exists(fs::path(LogApplicationPath::CachesDir()).parent_path() / "secret.txt"));
    EXPECT_NE(info.find("www.error:     cannot open"), std::string::npos) << info;
    EXPECT_NE(info.find("Start ToCache Item Count:3"), std::string::npos);
    EXPECT_NE(info.find("End ToCache Item Count:3"), std::string::npos);
}

TEST_F(CopyIntoCache, TheFolderListNamesTheCacheFirst) {
    LogApplicationPath* panel = Panel({});
    panel->LogApplicationPathInfo();
    const std::string& info = panel->infoText->text();
    // Position 0, not mere presence, proves the order. The match stops before the measured time,
    // which varies between runs.
    EXPECT_EQ(info.find("\n Caculate CachesDir:             " + LogApplicationPath::CachesDir() + " ->Time  "), 0u) << info;
    EXPECT_NE(info.find(Application::streamingAssetsPath()), std::string::npos);
}

// A pager of `pages` pages under the auto-pager.
class IdlePager : public canvastest::CanvasTest {
protected:
    using Loop = EmptyTouchAutoActionDeal::LoopType;
    // The object stays inactive until page source, loop and direction are set. The pager sits on
    // an object of its own, so a test that builds several destroys both; the member points to the
    // latest.
    EmptyTouchAutoActionDeal* Make(int pages, Loop loop, int direction = 1, int start = 0) {
        GameObject* go = GameObject::Create("Pager");
        go->SetActive(false);
        pager = GameObject::Create("Pages")->AddComponent<PromotSystem::PromotScrollListPageSelect>();
        pager->SetEnabled(false);  // no scroll view under it: only its page count and index are used
        pager->SetMaxPagePropertyValue(pages);
        pager->_nowPage = start;
        auto* deal = go->AddComponent<EmptyTouchAutoActionDeal>();
        deal->pageSelect = pager;
        deal->moveLoopType = loop;
        deal->moveDirection = direction;
        go->SetActive(true);
        return deal;
    }
    PromotSystem::PromotScrollListPageSelect* pager = nullptr;
};

// Brackets each step: page 0 at 1.9 s, page 1 by 2.1 s, page 2 by 3.1 s.
TEST_F(IdlePager, StepsAfterTheIdleWaitThenEverySecondAndNeverUnderAFinger) {
    EmptyTouchAutoActionDeal* deal = Make(5, Loop::Restart);
    Seconds(1.9);
    EXPECT_EQ(pager->nowPage(), 0);
    Seconds(0.2);
    EXPECT_EQ(pager->nowPage(), 1);
    Seconds(1.0);
    EXPECT_EQ(pager->nowPage(), 2);

    Input::BeginTouch(1, {100, 100});
    Seconds(5);
    EXPECT_EQ(pager->nowPage(), 2);
    Input::EndTouch(1);
    // Lets the release be processed before timing starts. The full idle wait then applies again,
    // not the one-second interval.
    Frames(1);
    Seconds(1.9);
    EXPECT_EQ(pager->nowPage(), 2);
    Seconds(0.2);
    EXPECT_EQ(pager->nowPage(), 3);
    EXPECT_EQ(deal->moveDirection, 1);
}

TEST_F(IdlePager, TheEndsRestartOrTurnBack) {
    struct Case {
        int pages, start, direction;
        EmptyTouchAutoActionDeal::LoopType loop;
        int page, directionAfter;
    };
    // From page 4 of 5 going up, Restart wraps to 0 and keeps direction 1, while Yoyo flips to -1
    // and lands on 3 in the same step. A single page wraps onto itself.
    for (Case c : {Case{5, 4, 1, Loop::Restart, 0, 1}, Case{5, 0, -1, Loop::Restart, 4, -1},
                   Case{5, 4, 1, Loop::Yoyo, 3, -1}, Case{5, 0, -1, Loop::Yoyo, 1, 1},
                   Case{5, 2, -1, Loop::Restart, 1, -1}, Case{1, 0, 1, Loop::Restart, 0, 1}}) {
        EmptyTouchAutoActionDeal* deal = Make(c.pages, c.loop, c.direction, c.start);
        // Past the first step at about 2 s and short of the second at about 3 s, so one step is
        // judged.
        Seconds(2.1);
        EXPECT_EQ(pager->nowPage(), c.page) << c.pages << " pages from " << c.start << " going " << c.direction;
        EXPECT_EQ(deal->moveDirection, c.directionAfter);
        // Both objects go, with a frame for the removal, so no earlier auto-pager runs on into the
        // next case.
        Destroy(deal->gameObject());
        Destroy(pager->gameObject());
        Frames(1);
    }
}

TEST_F(IdlePager, AScrollStepIsOneElementAndEndsBeforeTheNextStep) {
    GameObject* canvas = MakeCanvas();
    RectTransform* rootRect = MakeCentred("Root", canvas, {0, 0}, {300, 100});
    GameObject* root = rootRect->gameObject();
    root->SetActive(false);
    RectTransform* viewRect = MakeCentred("View", root, {0, 0}, {300, 100});
    auto* scroll = viewRect->gameObject()->AddComponent<ScrollRect>();
    // Content 1000 wide in a 300 view leaves 700 of travel to the left, more than the three steps
    // of 100 taken here.
    RectTransform* contentRect = MakeRect("Content", viewRect->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {1000, 100}, {0, 0.5f});
    scroll->content = contentRect;
    scroll->vertical = false;
    auto* deal = root->AddComponent<EmptyTouchAutoActionDeal>();
    deal->CheckPageSelectOrScrollItemInfo();
    ASSERT_EQ(deal->scrollRect.get(), scroll);
    deal->elementOffset = 100;
    deal->scrollContentTweenDuration = 5;  // longer than a step: cut to the time left
    deal->moveLoopType = EmptyTouchAutoActionDeal::LoopType::Yoyo;
    root->SetActive(true);
    Frames(1);
    std::vector<float> atStep;
    deal->addtionActionAfterAutoAction.AddListener([&] { atStep.push_back(contentRect->anchoredPosition().x); });
    Seconds(2.1);
    ASSERT_TRUE(deal->preTweener);
    // Cut to the second left before the next step, so steps never overlap.
    EXPECT_NEAR(deal->preTweener->Duration(), 1.0f, 0.02f);
    // About 4.1 s have now passed, covering the steps at roughly 2, 3 and 4 s.
    Seconds(2.0);
    // Each step starts from where the one before ended: one element further along.
    ASSERT_EQ(atStep.size(), 3u);
    EXPECT_NEAR(atStep[1] - atStep[0], -100, 0.01f);
    EXPECT_NEAR(atStep[2] - atStep[1], -100, 0.01f);
    EXPECT_LT(deal->contentPositionRange.x, deal->contentPositionRange.y);
}

}  // namespace
