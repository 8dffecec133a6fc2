/*
 * Plays rewarded-ad buttons through whole ad rounds and checks which look is active, how often the
 * reward is paid and what is left in Prefs. The fixture fixes the clock at noon on 1 June 2026, so
 * the tests move a wait along with Clock::Advance. MakeCooldownButton builds a button and WatchOne
 * takes it through one video, from tap to reward to close, while the last test wires its buttons
 * by hand. What a button stores in Prefs outlives it, so a later button with the same key word
 * picks up its wait.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/time/Clock.h"
#include "services/ads/RewardWatchAdButton.h"
#include "services/ads/WatchAdButtonWithTwoStates.h"
#include "services/ads/WatchAdGetReward.h"
#include "tests/services/ads/AdsFixture.h"
#include "ui/dialogs/InfoWindowsCtrl.h"

using namespace engine;
using adstest::AdsTest;

namespace {

class RewardButtonsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // Keeps local-time conversions the same on a machine in another zone.
        setenv("TZ", "UTC", 1);
        tzset();
        // Fixed before Hub() is called, so the hub already starts at the test's time.
        Clock::SetFixed(At(2026, 6, 1, 12, 0, 0));
        hub = Hub();
    }
    void TearDown() override {
        Clock::UseSystem();
        AdsTest::TearDown();
    }
    static Clock::time_point At(int y, int mo, int d, int h, int mi, int s) {
        std::tm tm{};
        // tm counts years from 1900 and months from 0, so 1 June 2026 is stored as year 126, month
        // 5.
        tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d, tm.tm_hour = h, tm.tm_min = mi, tm.tm_sec = s;
        // timegm reads the fields as UTC whatever TZ says, where mktime would use the local zone.
        return std::chrono::system_clock::from_time_t(timegm(&tm));
    }
    Button* MakeButton(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        RectTransform::Ensure(go);
        go->transform()->SetParent(parent->transform(), false);
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    // The cooldown button as a screen has it: watch, wait and no-ad looks and a countdown.
    WatchAdGetReward* MakeCooldownButton() {
        GameObject* root = GameObject::Create("FreeCoins");
        // The root stays inactive until the key word, the three looks and the listener are set,
        // then goes active for one frame.
        root->SetActive(false);
        auto* b = root->AddComponent<WatchAdGetReward>();
        b->keyWord = "FreeCoins";
        b->analyticsKeyWord = "free coins";
        b->watchAdButton = MakeButton("Watch", root);
        b->waitAdButton = MakeButton("Wait", root);
        b->noAdButton = MakeButton("NoAd", root);
        GameObject* label = GameObject::Create("Label");
        label->transform()->SetParent(b->waitAdButton->transform(), false);
        b->text = label->AddComponent<Text>();
        // The counter belongs to the fixture, so rewards from a second button in the same test add
        // to the same number.
        b->OnReward.AddListener([this] { ++rewards; });
        root->SetActive(true);
        Frames(1);
        return b;
    }
    // Watches one video to its end through the button.
    void WatchOne(WatchAdGetReward* b) {
        if (!hub->IsRewardAdReady()) Network();
        // A fatal assertion in a helper leaves only the helper; the calling test carries on with
        // its own checks.
        ASSERT_TRUE(hub->IsRewardAdReady());
        b->OnWatchVideo();
        Frames(1);
        // The video has to finish before it is closed, and the two frames let the reward reach the
        // button in between.
        AdNetworkService::FinishRewardedVideo();
        Frames(2);
        AdNetworkService::CloseRewardedVideo();
        Network();     // the next video arrives
        Seconds(0.6);  // past the double-reward guard
    }
    // An empty reference counts as inactive, and activeSelf reads the button's own flag, not its
    // parents'.
    static bool Active(const Ref<Button>& b) { return b && b->gameObject()->activeSelf(); }
    std::string Label(WatchAdGetReward* b) { return b->text->text(); }

    SDKManager* hub = nullptr;
    int rewards = 0;
};

TEST_F(RewardButtonsTest, ThreeRewardsThenATenMinuteWaitCountingDown) {
    WatchAdGetReward* b = MakeCooldownButton();
    EXPECT_TRUE(Active(b->watchAdButton));
    WatchOne(b);
    WatchOne(b);
    EXPECT_EQ(rewards, 2);
    EXPECT_TRUE(Active(b->watchAdButton));
    WatchOne(b);
    EXPECT_EQ(rewards, 3);
    EXPECT_TRUE(Active(b->waitAdButton));
    EXPECT_FALSE(Active(b->watchAdButton));
    // The fallback values 1 and -1 differ from the expected 0, so a key that was never written
    // fails here.
    EXPECT_EQ(Prefs::GetInt("FreeCoinsCanWatch", 1), 0);
    EXPECT_EQ(Prefs::GetInt("FreeCoinsCanWatchTimes", -1), 0);
    // The key holds the literal {0}. This total stays at 3 while the count towards the wait is
    // back at 0.
    EXPECT_EQ(Prefs::GetInt("free coins success times {0}", 0), 3);

    // 600 s less 0.5 s leaves 599.5 s, and the label drops the fraction: 09:59. After 300 s more,
    // 299.5 s gives 04:59.
    Clock::Advance(std::chrono::milliseconds(500));
    Frames(1);
    EXPECT_EQ(Label(b), "09:59");
    Clock::Advance(std::chrono::seconds(300));
    Frames(1);
    EXPECT_EQ(Label(b), "04:59");

    // A new screen with the same key word starts in the wait.
    Destroy(b->gameObject());
    Frames(1);
    WatchAdGetReward* again = MakeCooldownButton();
    EXPECT_TRUE(Active(again->waitAdButton));

    // 0.5 + 300 + 300 = 600.5 s since the wait began, so it is over although the first button is
    // gone.
    Clock::Advance(std::chrono::seconds(300));
    Frames(1);
    EXPECT_TRUE(Active(again->watchAdButton));
    EXPECT_EQ(Prefs::GetInt("FreeCoinsCanWatch", 0), 1);
    WatchOne(again);
    EXPECT_TRUE(Active(again->watchAdButton)) << "the count starts again at zero";
}

// Each case starts a wait, moves the clock by its jump, and then expects the full ten minutes from
// there and no more.
TEST_F(RewardButtonsTest, TheWaitNeverLastsLongerThanItsLength) {
    struct Case {
        const char* what;
        Clock::time_point start;
        std::chrono::seconds jump;  // the clock moves by this right after the wait starts
    };
    // With the clock an hour back, a stored end taken literally would be 70 minutes away. The
    // second case ends at 00:05 in the next year, so its end has a later year than its start.
    const Case cases[] = {
        {"clock set back an hour", At(2026, 6, 1, 12, 0, 0), std::chrono::seconds(-3600)},
        {"across the year's end", At(2026, 12, 31, 23, 55, 0), std::chrono::seconds(0)},
        {"clock set back a year", At(2027, 1, 1, 0, 0, 30), std::chrono::seconds(-365 * 86400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one key word, so counts and a wait left by the previous case would leak
        // into the next.
        Prefs::DeleteAll();
        Clock::SetFixed(c.start);
        WatchAdGetReward* b = MakeCooldownButton();
        // One reward is enough to start the wait here.
        b->watchTimes = 1;
        WatchOne(b);
        ASSERT_TRUE(Active(b->waitAdButton));
        Clock::Advance(c.jump);
        // The button meets the jump in a frame of its own, so the 500 ms that follow are measured
        // from the moved clock.
        Frames(1);
        Clock::Advance(std::chrono::milliseconds(500));
        Frames(1);
        EXPECT_EQ(Label(b), "09:59");
        // 0.5 + 599 = 599.5 s is still inside the wait; the next 2 s bring it to 601.5 s.
        Clock::Advance(std::chrono::seconds(599));
        Frames(1);
        EXPECT_TRUE(Active(b->waitAdButton)) << "half a second left";
        Clock::Advance(std::chrono::seconds(2));
        Frames(1);
        EXPECT_TRUE(Active(b->watchAdButton)) << Label(b);
        Destroy(b->gameObject());
        Frames(1);
    }
}

TEST_F(RewardButtonsTest, AStoredEndThatDoesNotParseEndsTheWait) {
    // A stored 0 makes the new button start in the wait, which sends it to the unreadable end
    // time.
    Prefs::SetInt("FreeCoinsCanWatch", 0);
    Prefs::SetString("FreeCoinsLastReTime", "soon");
    WatchAdGetReward* b = MakeCooldownButton();
    EXPECT_TRUE(Active(b->watchAdButton));
    EXPECT_EQ(Prefs::GetInt("FreeCoinsCanWatch", 0), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "FreeCoinsLastReTime"));
}

TEST_F(RewardButtonsTest, ASecondRewardWithinHalfASecondIsIgnored) {
    WatchAdGetReward* b = MakeCooldownButton();
    // Called directly with no frame in between, so both rewards fall inside the guard's half
    // second.
    b->OnRewardAdCompleted();
    b->OnRewardAdCompleted();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Prefs::GetInt("FreeCoinsCanWatchTimes", 0), 1);
    EXPECT_EQ(Prefs::GetInt("free coins success times {0}", 0), 2) << "counted before the guard";
}

TEST_F(RewardButtonsTest, TheButtonsFollowReadinessAndHandTheRewardOn) {
    GameObject* root = GameObject::Create("Skip");
    auto* button = root->AddComponent<RewardWatchAdButton>();
    GameObject* on = GameObject::Create("On");
    GameObject* off = GameObject::Create("Off");
    on->transform()->SetParent(root->transform(), false);
    off->transform()->SetParent(root->transform(), false);
    button->adStateAvailableText = on->AddComponent<Text>();
    button->adStateNoAvailableText = off->AddComponent<Text>();
    int finished = 0;
    // The button passes itself to the hub as the receiver, which is how the finished video gets
    // back to finishWatchAdAction.
    button->availableActionButton = [this](RewardWatchAdButton* b) { hub->WatchRewardAd(b); };
    button->finishWatchAdAction = [&] { ++finished; };
    Frames(1);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    button->OnClickWatchVideo();
    Frames(1);
    EXPECT_TRUE(on->activeSelf() == false && off->activeSelf()) << "the video on screen is no longer available";
    AdNetworkService::FinishRewardedVideo();
    Frames(2);
    EXPECT_EQ(finished, 1);

    // Without a video a tap shows the no-ad notice.
    AdNetworkService::CloseRewardedVideo();
    // Fill is switched off before Network() runs, or the next video would arrive and the tap would
    // play it.
    AdNetworkService::SetFill(AdKind::RewardedVideo, false);
    Network();
    button->OnClickWatchVideo();
    ASSERT_TRUE(InfoWindowsCtrl::sington);
    EXPECT_EQ(InfoWindowsCtrl::sington->info->text(), "No Ad Available\n PLEASE CHECK YOUR INTERNET CONNECTION.");

    // The two-state button raises its events and counts under its key word.
    GameObject* two = GameObject::Create("Two");
    auto* states = two->AddComponent<WatchAdButtonWithTwoStates>();
    states->analyticsKeyWord = "fuel";
    int none = 0;
    states->onNoAvailable.AddListener([&] { ++none; });
    states->OnClickWatchVideo();
    EXPECT_EQ(none, 1);
    // The tap counts even though no video was there. This key joins with an underscore, unlike the
    // blank in the cooldown button's key.
    EXPECT_EQ(Prefs::GetInt("fuel_tap times {0}", 0), 1);
}

}  // namespace
