// Frame animations on an image: order, repeats, stops, real time, and the frame callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "tests/ui/tween/UiTestFixture.h"
#include "ui/animators/UiAnimation.h"

using namespace engine;

namespace {

class UiAnimationTest : public uitest::UiTest {
protected:
    // An image with `count` frames, the n-th (n+1) x 10 pixels wide; frames shown are noted.
    UiAnimation* Make(int count, int loop, bool autoPlay = true) {
        Image* image = Clickable("Coin", {300, 300});
        // Added while inactive, so that Awake sees the settings below.
        image->gameObject()->SetActive(false);
        auto* a = image->gameObject()->AddComponent<UiAnimation>();
        // 0.1 s per frame. The loop count is of repeats after the first pass, so 1 plays the
        // frames twice.
        a->fSep = 0.1f;
        a->loop = loop;
        a->aotoPlay = autoPlay;
        // The width tells the frame: frame 2 is 30 wide. The sprites vector owns them, and growing
        // it moves only the unique_ptrs, so the pointers in lSprites stay valid.
        for (int i = 0; i < count; ++i) {
            sprites.push_back(std::make_unique<Sprite>("f" + std::to_string(i), nullptr,
                                                       Rect(0, 0, 10.0f * (i + 1), 10), Vector2(0, 0), 100.0f));
            a->lSprites.emplace_back(sprites.back().get());
            a->RegistMovieEvent(i, [this, i] { shown.push_back(i); });
        }
        a->finishAction = [this] { ++finished; };
        image->gameObject()->SetActive(true);
        return a;
    }

    std::vector<std::unique_ptr<Sprite>> sprites;
    std::vector<int> shown;
    int finished = 0;
};

// 3 frames played twice take about 0.6 s, well within 1.5 s. The round at time scale 0 expects the
// same results, as the animation runs on real time.
TEST_F(UiAnimationTest, PlaysThroughItsRepeatsThenStopsAndALaterStartWrapsOnce) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale == 0 ? "game paused: real time" : "game running");
        engine::Time::SetTimeScale(scale);
        UiAnimation* a = Make(3, 1);
        Image* image = a->shower.get();
        EXPECT_EQ(a->movieName, "movieName");
        Seconds(1.5);
        EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2}));
        EXPECT_FALSE(a->doPlay);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(image->enabled()) << "hidden when it stops";
        EXPECT_EQ(image->rectTransform()->sizeDelta(), Vector2(30, 10)) << "native size of the last frame";

        shown.clear();
        // Nothing is rewound: the position is still past the end, so the last frame shows once
        // more and then the one repeat runs, four callbacks and not six.
        a->StartPlay();
        EXPECT_TRUE(image->enabled());
        Seconds(1.5);
        EXPECT_EQ(shown, (std::vector<int>{2, 0, 1, 2})) << "it resumes past the last frame and repeats once";
        EXPECT_EQ(finished, 2);
        engine::DestroyImmediate(image->gameObject());
        shown.clear();
        finished = 0;
    }
}

TEST_F(UiAnimationTest, WithoutFramesItDoesNotStartAndARestartingFinishDoesNotLoop) {
    engine::Log::Capture log;
    UiAnimation* a = Make(0, 0);
    // The action restarts its own animation. With no frames StartPlay refuses, so finished stays
    // at 1 instead of going round for ever.
    a->finishAction = [this, &a] {
        ++finished;
        a->StartPlay();  // play it again when it ends
    };
    Frames(1);
    EXPECT_FALSE(a->doPlay);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no frames to play"));
    a->Play(-4);  // past the end of nothing: it stops, and the finish action's restart is refused
    EXPECT_EQ(finished, 1);
    Seconds(1);
    EXPECT_EQ(a->process(), 0);
    EXPECT_TRUE(shown.empty());

    UiAnimation* b = Make(2, 3);
    Frames(1);
    // Just frame 0 has been shown by now; with the list gone, later steps have nothing to show and
    // leave that picture in place.
    b->lSprites.clear();  // emptied while playing
    Seconds(1);
    EXPECT_EQ(b->shower->sprite(), sprites[0].get()) << "the last frame shown stays";
}

TEST_F(UiAnimationTest, FrameCallbacksCanBeRemovedAndMayChangeTheListWhileRunning) {
    UiAnimation* a = Make(2, 0, false);
    UiAnimation::delegateMovieEvent extra = [this] { shown.push_back(100); };
    a->RegistMovieEvent(1, extra);
    // A callback that takes itself out and adds another while frame 0 runs.
    UiAnimation::delegateMovieEvent once;
    // Declared before it is assigned, so that the lambda can hand once to UnregistMovieEvent. It
    // is captured by reference and so must live until frame 0 has run.
    once = UiAnimation::delegateMovieEvent([&, a] {
        shown.push_back(-1);
        a->UnregistMovieEvent(0, once);
        a->RegistMovieEvent(0, [this] { shown.push_back(-2); });
    });
    a->RegistMovieEvent(0, once);
    a->StartPlay();
    a->UnregistMovieEvent(1, extra);
    a->UnregistMovieEvent(5, extra);  // nothing there
    Seconds(0.5);
    // The removed extra does not show, and the callback added during frame 0 waits until that
    // frame comes round again: -2 appears only in the second run.
    EXPECT_EQ(shown, (std::vector<int>{0, -1, 1}));
    EXPECT_FALSE(a->doPlay);
    shown.clear();
    a->PlayOnce([this] { shown.push_back(99); }, true);
    Seconds(0.5);
    EXPECT_EQ(shown, (std::vector<int>{0, -2, 1, 99}));
    EXPECT_TRUE(a->shower->enabled()) << "asked to stay visible when it finished";
}

TEST_F(UiAnimationTest, PlayOnceCanRemoveItsObjectWhenDone) {
    engine::Time::SetTimeScale(0);
    UiAnimation* a = Make(3, 5, false);
    Ref<GameObject> coin(a->gameObject());
    // Overrides the loop of 5. 3 frames x 0.1 s = 0.3 s: the object is there at 0.25 s and gone at
    // 0.35 s, when the Ref turns false.
    a->PlayOnce();
    EXPECT_EQ(a->loop, 1);
    Seconds(0.25);
    EXPECT_TRUE(coin);
    Seconds(0.1);
    EXPECT_FALSE(coin) << "after fSep x frames of real time";
}

TEST_F(UiAnimationTest, RealTimeMessageNeedsAReceiver) {
    engine::Time::SetTimeScale(0);
    UiAnimation* a = Make(1, 0, false);
    auto* probe = a->gameObject()->AddComponent<uitest::MessageProbe>();
    // Starts after the setup, so that it counts just the error for NoSuchMethod.
    engine::Log::Capture log;
    a->InvokeRealTime("ZERUUIShow", 0.5f);
    a->InvokeRealTime("NoSuchMethod", 0.5f);
    Seconds(0.4);
    EXPECT_TRUE(probe->got.empty());
    Seconds(0.2);
    EXPECT_EQ(probe->Count("ZERUUIShow"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "the missing receiver is reported";
}

TEST_F(UiAnimationTest, SortSpriteOrdersFramesByName) {
    UiAnimation* a = Make(0, 0, false);
    for (const char* n : {"run10", "Run2", "jump"}) {
        sprites.push_back(std::make_unique<Sprite>(n, nullptr, Rect(0, 0, 1, 1), Vector2(0, 0), 100.0f));
        a->lSprites.emplace_back(sprites.back().get());
    }
    // The null entry has no name to compare and must end up last. Names compare as text without
    // regard to case: "run10" comes before "Run2" as '1' < '2', and "jump" is first although 'R'
    // is below 'j' in ASCII.
    a->lSprites.insert(a->lSprites.begin(), nullptr);
    a->SortSprite();
    ASSERT_EQ(a->lSprites.size(), 4u);
    EXPECT_EQ(a->lSprites[0]->name, "jump");
    EXPECT_EQ(a->lSprites[1]->name, "run10");
    EXPECT_EQ(a->lSprites[2]->name, "Run2");
    EXPECT_EQ(a->lSprites[3].get(), nullptr);
}

TEST_F(UiAnimationTest, RealSecondsWaitEndsAfterItsTime) {
    struct Waiter : Behaviour {};
    engine::Time::SetTimeScale(0);
    auto* owner = GameObject::Create("Waiter", scene)->AddComponent<Waiter>();
    bool done = false;
    // The flag goes in as a parameter, which the coroutine keeps; the lambda itself is a temporary
    // gone after this statement, so a capture would dangle at the resume. done must outlive the
    // wait.
    owner->StartCoroutine([](bool& flag) -> Routine {
        co_await UiAnimation::WaitUtil::WaitForRealSeconds(0.5f);
        flag = true;
    }(done));
    Seconds(0.4);
    EXPECT_FALSE(done);
    Seconds(0.2);
    EXPECT_TRUE(done);
}

}  // namespace
