/*
 * Follows coins from payment to display. The counters poll the balance and roll towards it, the
 * fly-ins send a copy of a reward text to the coin marker, and the reward buttons pay and then
 * animate the numbers. The tests check that the balance changes at once while the texts catch up
 * over the following seconds, and that a doubling is paid once.
 */
#include <gtest/gtest.h>

#include "core/time/TimeManager.h"
#include "engine/tween/Tween.h"
#include "garage/coins/CoinDisplays.h"
#include "garage/coins/RewardResponses.h"
#include "tests/garage/RewardsTestSupport.h"
#include "ui/dialogs/FinalPosition.h"
#include "ui/numbers/TextChangeAnimation.h"

using namespace engine;

namespace {

class CoinsTest : public rewardstest::RewardsTest {
protected:
    void TearDown() override {
        // The tally is a static hook, so it would outlast the test that set it.
        RewardMoneyScript::levelCoinTally = nullptr;
        RewardsTest::TearDown();
    }
    // A screen with the coin marker up right and a reward text in the middle.
    GameObject* Screen() {
        GameObject* root = Node("Screen");
        GameObject* marker = Node("CoinMarker", root);
        // The fly-in tests expect their copy to arrive at exactly this position.
        marker->transform()->SetLocalPosition({500, 300, 0});
        marker->AddComponent<FinalPosition>();
        return root;
    }
};

TEST_F(CoinsTest, TheCountersRollToTheBalanceTheyPoll) {
    SetMoney(0);
    Text* plain = MakeText("Plain", Node("Bar"), "");
    plain->gameObject()->AddComponent<Coins>()->text = plain;
    Text* rolled = MakeText("Rolled", Node("Bar2"), "");
    rolled->gameObject()->AddComponent<moneyShow>();
    Frames(2);
    EXPECT_EQ(plain->text(), "0");
    EXPECT_EQ(rolled->text(), "0");

    // Two changes within one poll: one roll, straight to the later balance.
    SetMoney(100);
    Seconds(0.1);
    SetMoney(250);
    int seen100 = 0;
    // 90 frames are 1.5 s. The text is read on each of them, because a roll that first went to 100
    // would come to rest there for at least a moment.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        seen100 += plain->text() == "100";
    }
    EXPECT_EQ(plain->text(), "250");
    EXPECT_EQ(seen100, 0);

    // The number display ignores a poll while it rolls and catches up on the next one.
    SetMoney(800);
    // After half a second the roll is not yet at 800; within 3 s in all it must be.
    Seconds(0.5);
    EXPECT_NE(rolled->text(), "800");
    Seconds(2.5);
    EXPECT_EQ(rolled->text(), "800");
}

TEST_F(CoinsTest, AFlyInRisesFliesToTheMarkerAndFadesOnRealTime) {
    GameObject* root = Screen();
    Text* reward = MakeText("Reward", root, "+75");
    auto* anim = reward->gameObject()->AddComponent<GetRewardAnim>();
    anim->targetText = reward->transform();
    EXPECT_FLOAT_EQ(anim->RiseTime(), 1.0f);
    EXPECT_FLOAT_EQ(anim->FlightTime(), 0.8f);
    EXPECT_FLOAT_EQ(anim->FadeTime(), 0.2f);
    TimeManager::scale(0);  // behind a pause panel it still plays
    anim->PlayAnim();
    // A Ref turns empty when its object is destroyed, so the copy's end can be tested; a raw
    // pointer would dangle.
    Ref<GameObject> copy = anim->lastCopy;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<Text>()->text(), "+75");
    // Just before the 1 s rise ends, the copy is about 40 above its start at 0.
    Seconds(0.99);
    EXPECT_NEAR(copy->transform()->position().y, 40, 1);
    EXPECT_EQ(reward->transform()->position().y, 0) << "the template stays";
    // Now at 1.84 s: the flight ended at 1.8 s and the fade lasts until 2.0 s, so the copy is at
    // the marker and still exists. The next wait goes past the end of the fade.
    Seconds(0.85);
    EXPECT_NEAR(copy->transform()->position().x, 500, 1);
    EXPECT_NEAR(copy->transform()->position().y, 300, 1);
    Seconds(0.3);
    EXPECT_FALSE(copy);
    TimeManager::scale(1);
}

TEST_F(CoinsTest, ASecondWorldFlyInReplacesTheFirstCopy) {
    GameObject* root = Screen();
    Text* reward = MakeText("Reward", root, "+20");
    auto* fly = reward->gameObject()->AddComponent<FlyingMoney>();
    fly->targetText = reward->transform();
    fly->PlayAnim();
    Ref<Transform> first = fly->_targetObj;
    fly->PlayAnim();
    Ref<Transform> second = fly->_targetObj;
    ASSERT_TRUE(second);
    // The second call makes a new copy instead of restarting the first, and after 2.2 s neither
    // may be left in the scene.
    EXPECT_NE(first.get(), second.get());
    Seconds(2.2);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST_F(CoinsTest, APlainRewardIsPaidAtOnceAndTheFlyInShowsIt) {
    GameObject* root = Screen();
    auto* r = root->AddComponent<RewardResponses>();
    r->cashAnimText = MakeText("Cash", root);
    r->cashAnim = r->cashAnimText->gameObject();
    r->cashAnim->AddComponent<GetRewardAnim>()->targetText = r->cashAnimText->transform();
    Frames(1);
    SetMoney(10);
    r->CoinReward(75);
    // No frame has run since the call, so 10 + 75 is paid without waiting for the animation.
    EXPECT_EQ(Money(), 85);
    EXPECT_EQ(r->cashAnim->GetComponent<GetRewardAnim>()->lastCopy->GetComponent<Text>()->text(), "+75");
}

// One press of a doubling button. Depending on byPercent, arg is a share of the shown reward or a
// plain number of coins.
struct DoubleCase {
    const char* what;
    bool byPercent;
    float arg;
    const char* reward;
    int wantPaid;
    const char* wantFlyIn;
    const char* wantReward;
    const char* wantTotal;
};

TEST_F(CoinsTest, DoublingPaysTheDifferenceOnceAndCountsUp) {
    // Half of 75 is 37.5, of which 37 is paid: the reward goes to 75 + 37 = 112 and the total to
    // 250 + 37 = 287. A reward text that isn't a number pays nothing and leaves the texts as they
    // are.
    const DoubleCase cases[] = {
        {"count", false, 100, "100", 100, "+100", "200", "350"},
        {"half", true, 0.5f, "75", 37, "+37", "112", "287"},
        {"not a number", false, 100, "x", 0, "", "x", "250"},
    };
    for (const DoubleCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* root = Screen();
        auto* r = root->AddComponent<RewardResponses>();
        r->TargetText = MakeText("Reward", root, c.reward);
        r->TargetTotalText = MakeText("Total", root, "250");
        r->TargetMultiText = MakeText("Multi", root, "x2");
        r->cashAnimText = MakeText("Cash", root);
        r->cashAnim = r->cashAnimText->gameObject();
        r->cashAnim->AddComponent<GetRewardAnim>()->targetText = r->cashAnimText->transform();
        Frames(1);
        SetMoney(0);
        auto press = [&] { c.byPercent ? r->CoinRewardWithAnim(c.arg) : r->CoinRewardCountWithAnim(c.arg); };
        press();
        EXPECT_EQ(Money(), c.wantPaid);
        EXPECT_EQ(r->cashAnimText->text(), c.wantFlyIn);
        press();
        EXPECT_EQ(Money(), c.wantPaid) << "a second doubling is refused";
        // Long enough for the fly-in and the count-up to finish, so the final texts are read.
        Seconds(4.5);
        EXPECT_EQ(r->TargetText->text(), c.wantReward);
        EXPECT_EQ(r->TargetTotalText->text(), c.wantTotal);
        // The multiplier goes from x2 to x4 only when something was paid.
        if (c.wantPaid) {
            EXPECT_EQ(r->TargetMultiText->text(), "x4");
        }
        // Removed at once, so the next case starts with its own screen and a single coin marker.
        DestroyImmediate(root);
    }
}

TEST_F(CoinsTest, TheWinPanelDoublesTheLevelsCoinsOnce) {
    RewardMoneyScript::levelCoinTally = [] { return 120; };
    GameObject* root = Screen();
    auto* button = Node("Double", root)->AddComponent<RewardMoneyScript>();
    button->showMoney = MakeText("Plus", root);
    Text* extra = MakeText("Extra", root, "0");
    Text* total = MakeText("Total", root, "300");
    button->Oextrat = extra->gameObject()->AddComponent<TextChangeAnimation>();
    button->Totaltext = total->gameObject()->AddComponent<TextChangeAnimation>();
    Frames(1);
    SetMoney(0);
    button->LevelRewardMultiply();
    // The second press comes before any frame has run, so the button has to refuse it by its own
    // state and not by having shrunk.
    button->LevelRewardMultiply();
    Seconds(2);
    EXPECT_EQ(Money(), 120);
    EXPECT_EQ(button->showMoney->text(), "+120");
    // The level's 120 coins are added to both texts: 0 becomes 120 and 300 becomes 420. The
    // balance shows the same 120, paid a single time.
    EXPECT_EQ(extra->text(), "120");
    EXPECT_EQ(total->text(), "420");
    EXPECT_EQ(button->transform()->localScale().x, 0);
}

}  // namespace
