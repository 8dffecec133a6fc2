/*
 * Checks NumberShowWithAnim, which counts a text from one number to the next over a second of real
 * time. FreashCoins starts a count and FreshFlag tells whether a new number would be taken; while
 * it is false, numbers are dropped. The tests step frames at 60 a second, look at the text halfway
 * and then run a frame past the end. They also cover paused game time, hiding the display
 * mid-count and the real-time wait helper.
 */
#include "ui/numbers/NumberShowWithAnim.h"

#include <gtest/gtest.h>

#include <string>

#include "core/time/TimeManager.h"
#include "engine/audio/SoundGroups.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using engine::SoundGroups;

namespace {

// Notes when a real-time wait inside a routine is over.
class RealWaitProbe : public engine::Behaviour {
public:
    bool done = false;
    // Execution reaches the flag only after the awaited wait has ended, so done marks the end of
    // the wait, not the start of the routine.
    engine::Routine Wait(float seconds) {
        co_await NumberShowWithAnim::WaitUtil::WaitForRealSeconds(seconds);
        done = true;
    }
};

class NumberShowWithAnimTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* canvas = engine::GameObject::Create("Canvas", scene);
        canvas->AddComponent<engine::Canvas>();
        auto* go = engine::GameObject::Create("Money", scene);
        go->transform()->SetParent(canvas->transform(), false);
        text = go->AddComponent<engine::Text>();
        display = go->AddComponent<NumberShowWithAnim>();
        Frames(1);
    }
    int Shown() const { return std::stoi(text->text()); }

    engine::Text* text = nullptr;
    NumberShowWithAnim* display = nullptr;
};

TEST_F(NumberShowWithAnimTest, ANewNumberCountsOverOneSecondWithTheRewardSoundAndChangesMeanwhileAreDropped) {
    display->FreashCoins(500);
    EXPECT_EQ(text->text(), "500") << "the first number is written at once";
    EXPECT_TRUE(SoundGroups::History().empty());

    display->FreashCoins(600);
    EXPECT_EQ(SoundGroups::History(), std::vector<std::string>{"GetReward"});
    EXPECT_FALSE(display->FreshFlag);
    // 30 frames are half of the one-second count: 500 + 100 * 0.5 = 550, with some room for frame
    // rounding.
    Frames(30);
    EXPECT_NEAR(Shown(), 550, 2);

    // Given during the count to 600, this number is neither queued nor made the new target: money
    // stays 600 and no second sound is played.
    display->FreashCoins(700);
    EXPECT_EQ(display->money, 600);
    Frames(31);
    EXPECT_EQ(text->text(), "600");
    EXPECT_TRUE(display->FreshFlag);
    EXPECT_EQ(SoundGroups::History().size(), 1u);

    // Between counts the next number is taken again.
    display->FreashCoins(700);
    Frames(61);
    EXPECT_EQ(text->text(), "700");

    display->FreashCoins(700);
    EXPECT_TRUE(display->FreshFlag) << "the same number starts no count";
    // Two sounds stand for the counts to 600 and 700; the first number and the repeated one add
    // none.
    EXPECT_EQ(SoundGroups::History().size(), 2u);
}

TEST_F(NumberShowWithAnimTest, TheCountGoesOnBehindAPausePanel) {
    display->FreashCoins(0);
    // Brings the time scale to 0, so a count driven by game time would stand still from here on.
    TimeManager::FreezeTime(display->gameObject());
    Frames(1);
    ASSERT_EQ(engine::Time::timeScale(), 0);
    display->FreashCoins(-120);
    Frames(30);
    EXPECT_NEAR(Shown(), -60, 3);
    Frames(31);
    EXPECT_EQ(text->text(), "-120");
}

TEST_F(NumberShowWithAnimTest, HidingTheDisplayMidCountShowsTheNumberAndKeepsItTakingNewOnes) {
    display->FreashCoins(100);
    display->FreashCoins(400);
    Frames(10);
    // Hiding the display cuts the count off. FreshFlag has to come back to true at that point, or
    // the display would drop later numbers after it is shown again.
    display->gameObject()->SetActive(false);
    EXPECT_EQ(text->text(), "400");
    EXPECT_TRUE(display->FreshFlag);
    display->gameObject()->SetActive(true);
    display->FreashCoins(500);
    Frames(61);
    EXPECT_EQ(text->text(), "500");
}

TEST_F(NumberShowWithAnimTest, WaitForRealSecondsCountsRealTimeAndAZeroWaitEndsAtOnce) {
    auto* probe = engine::GameObject::Create("Probe", scene)->AddComponent<RealWaitProbe>();
    probe->StartCoroutine(probe->Wait(0));
    // No frame has run since the routine was started, so a zero wait must finish inside
    // StartCoroutine.
    EXPECT_TRUE(probe->done);

    probe->done = false;
    TimeManager::scale(0.0f);
    probe->StartCoroutine(probe->Wait(0.5f));
    // Half a second is 30 frames: at 25 the wait is still on, at 35 it is over, although game time
    // stands still.
    Frames(25);
    EXPECT_FALSE(probe->done);
    Frames(10);
    EXPECT_TRUE(probe->done);
}

}  // namespace
