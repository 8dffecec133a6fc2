/*
 * Checks TextChangeAnimation, which rolls the whole number in a Text towards a target, either over
 * a set time or at a set speed. ChangeNum starts or redirects a roll and may add an end callback;
 * later frames move the text, and on arrival the callbacks run and are cleared. The tests step
 * frames at 60 a second and read the text, the isStartChange flag and a callback counter. Further
 * tests cover retargeting, rolls that cannot arrive, the looping sound, paused time and unreadable
 * text.
 */
#include "ui/numbers/TextChangeAnimation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundGroups.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using engine::LogLevel;
using engine::SoundGroups;

namespace {

class TextChangeAnimationTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* canvas = engine::GameObject::Create("Canvas", scene);
        canvas->AddComponent<engine::Canvas>();
        auto* go = engine::GameObject::Create("Coins", scene);
        go->transform()->SetParent(canvas->transform(), false);
        text = go->AddComponent<engine::Text>();
        // A roll takes its starting number from the text, so the text needs a whole number before
        // the first ChangeNum.
        text->SetText("0");
        roll = go->AddComponent<TextChangeAnimation>();
        Frames(1);
    }
    int Shown() const { return std::stoi(text->text()); }
    // The callback holds a reference to the caller's counter, so the counter must live as long as
    // the callback may run. Two calls make two separate callbacks, even for the same counter.
    TextChangeAnimation::Callback Counter(int& runs) {
        return TextChangeAnimation::MakeCallback([&runs] { ++runs; });
    }

    engine::Text* text = nullptr;
    TextChangeAnimation* roll = nullptr;
    engine::Log::Capture log;
};

TEST_F(TextChangeAnimationTest, ATimedRollPassesHalfwayAtHalfTimeAndEndsExactlyOnTarget) {
    int runs = 0;
    roll->ChangeNum(100, Counter(runs));
    Frames(30);
    EXPECT_NEAR(Shown(), 50, 2);
    EXPECT_TRUE(roll->isStartChange);
    EXPECT_EQ(runs, 0);
    // Together with the first 30 this makes 61 frames, one past the 60 that a one-second roll
    // takes.
    Frames(31);
    EXPECT_EQ(text->text(), "100");
    EXPECT_EQ(roll->currentNum, 100);
    EXPECT_FALSE(roll->isStartChange);
    EXPECT_EQ(runs, 1);
    Frames(60);
    EXPECT_EQ(runs, 1) << "end callbacks run once and are dropped";
    EXPECT_TRUE(roll->EndEvent.empty());
}

TEST_F(TextChangeAnimationTest, TheNumberAlreadyShownChangesNothing) {
    // The text is changed behind the component's back, so ChangeNum has to compare its target with
    // what is shown now. The callback is not kept either, or it would run at the end of some later
    // roll.
    text->SetText("42");
    int runs = 0;
    roll->ChangeNum(42, Counter(runs));
    EXPECT_FALSE(roll->isStartChange);
    EXPECT_TRUE(roll->EndEvent.empty());
    Frames(90);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(text->text(), "42");
}

TEST_F(TextChangeAnimationTest, RetargetingRestartsTheClockFromTheRollsStart) {
    roll->ChangeNum(200);
    Frames(30);
    ASSERT_NEAR(Shown(), 100, 4);
    // The text stands near 100 here, but the new roll runs from 0 to 150 with a fresh clock. One
    // frame in it shows about 150 / 60 = 2.5, and 30 frames in about 75.
    roll->ChangeNum(150);
    Frames(1);
    EXPECT_LT(Shown(), 10) << "the roll starts again from where it began";
    Frames(29);
    EXPECT_NEAR(Shown(), 75, 4);
    Frames(31);
    EXPECT_EQ(text->text(), "150");
    EXPECT_FALSE(roll->isStartChange);
}

// A new number equal to where the roll is going is no change, whatever the roll shows now.
TEST_F(TextChangeAnimationTest, TheRollsOwnTargetGivenAgainNeitherRestartsItNorAddsItsCallback) {
    int first = 0, second = 0;
    roll->ChangeNum(200, Counter(first));
    Frames(30);
    roll->ChangeNum(200, Counter(second));
    // 61 frames after the first call the roll is over. Had the second call restarted the clock, it
    // would need 90.
    Frames(31);
    EXPECT_EQ(text->text(), "200") << "it ends on its first schedule";
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(TextChangeAnimationTest, TheSameCallbackGivenWithARetargetRunsOnce) {
    int runs = 0;
    auto callback = Counter(runs);
    roll->ChangeNum(100, callback);
    Frames(10);
    // The very same callback object is passed again, so it must be stored once. The 70 frames that
    // follow cover the full second of the redirected roll.
    roll->ChangeNum(80, callback);
    Frames(70);
    EXPECT_EQ(text->text(), "80");
    EXPECT_EQ(runs, 1);
}

TEST_F(TextChangeAnimationTest, ASpeedRollMovesAtTheSizeOfItsSpeed) {
    roll->isSpeedIncrease = true;
    // The sign is dropped and the field itself becomes 5, as checked below. At 5 a second, 60
    // frames reach about 5 and the target of 10 takes 120.
    roll->speed = -5;
    roll->ChangeNum(10);
    Frames(60);
    EXPECT_NEAR(Shown(), 5, 1);
    EXPECT_EQ(roll->speed, 5);
    Frames(61);
    EXPECT_EQ(text->text(), "10");
    EXPECT_FALSE(roll->isStartChange);

    // Downwards too.
    roll->ChangeNum(0);
    Frames(60);
    EXPECT_NEAR(Shown(), 5, 1);
}

TEST_F(TextChangeAnimationTest, RollsThatCouldNeverArriveShowTheTargetAtOnce) {
    struct Case {
        const char* what;
        bool bySpeed;
        float speed;
        float changeTime;
    };
    // A roll at speed 0 would never end, and a duration of zero or less gives no time to spread
    // the change over. Each case must show its target within one frame and still run its callback.
    const Case cases[] = {
        {"speed 0", true, 0, 1},
        {"no duration", false, 1, 0},
        {"negative duration", false, 1, -2},
    };
    // The target grows from case to case because repeating the shown number would count as no
    // change and skip the callback.
    int target = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int runs = 0;
        roll->isSpeedIncrease = c.bySpeed;
        roll->speed = c.speed;
        roll->changeTime = c.changeTime;
        roll->ChangeNum(target, Counter(runs));
        Frames(1);
        EXPECT_EQ(text->text(), std::to_string(target));
        EXPECT_FALSE(roll->isStartChange);
        EXPECT_EQ(runs, 1);
        target += 100;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TextChangeAnimation: speed 0 cannot roll"));
}

TEST_F(TextChangeAnimationTest, TheRollingSoundLoopsUntilTheEnd) {
    engine::SoundGroupDef coinRoll;
    coinRoll.name = "CoinRoll";
    coinRoll.variations.push_back({"Audio/GetReward"});
    SoundGroups::Define(coinRoll);
    roll->soundName = "CoinRoll";
    roll->ChangeNum(50);
    // The sound starts inside ChangeNum, before a frame has run.
    ASSERT_TRUE(roll->soundEffect);
    EXPECT_TRUE(SoundGroups::IsPlaying("CoinRoll"));
    roll->soundEffect->Stop();  // one play of the clip is over
    Frames(1);
    EXPECT_TRUE(SoundGroups::IsPlaying("CoinRoll")) << "it is played again while the roll runs";
    // The one-second roll ends within these frames and must stop the sound itself, since a
    // finished play is otherwise started again.
    Frames(70);
    EXPECT_FALSE(SoundGroups::IsPlaying("CoinRoll"));
    EXPECT_EQ(text->text(), "50");
}

TEST_F(TextChangeAnimationTest, ARealTimeRollKeepsGoingWhileTheGameIsPaused) {
    // With game time stopped, the first roll still ends after 61 frames because it runs on real
    // time until ignoreTimeScale is cleared.
    engine::Time::SetTimeScale(0);
    roll->ChangeNum(100);
    Frames(61);
    EXPECT_EQ(text->text(), "100");

    // A game-time roll waits for the game.
    roll->ignoreTimeScale = false;
    roll->ChangeNum(0);
    Frames(61);
    EXPECT_EQ(text->text(), "100");
    engine::Time::SetTimeScale(1);
    // The 61 paused frames counted for nothing, so the game-time roll still needs its whole second
    // from here.
    Frames(62);
    EXPECT_EQ(text->text(), "0");
}

TEST_F(TextChangeAnimationTest, ATextWithoutANumberCountsAsZero) {
    text->SetText("lots");
    roll->ChangeNum(20);
    // The unreadable text is reported but does not stop the roll, which goes from 0 to 20.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "number display: \"lots\" is not a whole number; 0 is used"));
    Frames(61);
    EXPECT_EQ(text->text(), "20");
}

}  // namespace
