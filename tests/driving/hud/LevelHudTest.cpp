/*
 * The number formats are checked on their own; the other tests play a real level through the
 * LevelTest fixture and read what its canvas shows. Play comes first, since it yields the rules
 * object from which the HUD is reached. Values then enter by direct calls, by fields the HUD picks
 * up on a later frame, by a posted notification, or by bodies overlapping pickups in the physics
 * world.
 */
#include "driving/hud/CarParkUICtrl.h"
#include "driving/hud/HudFormat.h"
#include "driving/props/EatItem.h"
#include "engine/canvas/Image.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/driving/level/LevelFixture.h"
#include "services/ads/RewardWatchAdButton.h"
#include "ui/numbers/TextChangeAnimation.h"

using namespace engine;
using leveltest::LevelTest;

namespace {

TEST(HudFormatTest, ClockReadsWholeMinutesAndSeconds) {
    // The clock cuts fractions instead of rounding, so 59.99 stays at 59 seconds. Negative time
    // reads as zero, and minutes run on past 59 because there is no hours field.
    for (auto [t, shown] : {std::pair{125.7f, "02:05"}, {59.99f, "00:59"}, {0.0f, "00:00"}, {-0.3f, "00:00"},
                            {3600.0f, "60:00"}})
        EXPECT_EQ(hud::MinutesSeconds(t), shown) << t;
    EXPECT_EQ(hud::Fixed(2.5f, "f1"), "2.5");
    EXPECT_EQ(hud::Fixed(4, "f1"), "4.0");
    // Unlike the clock, this rounds: 35.6 becomes 36. A format it does not know still gives a
    // readable number.
    EXPECT_EQ(hud::Fixed(35.6f, "f0"), "36");
    EXPECT_EQ(hud::Fixed(3, "bogus"), "3");
}

TEST_F(LevelTest, HudShowsScoresHealthAndTally) {
    CarParkGameRule* rules = Play(2);
    CarParkUICtrl* hud = rules->uiCtrl.get();
    EXPECT_EQ(TextOf("Canvas/HUD/Stunts/Target"), "120") << "the first cup's score";
    // The target drops its fraction, so 150.9 shows as 150 and not 151.
    hud->RefreshTargetScore(150.9f);
    EXPECT_EQ(TextOf("Canvas/HUD/Stunts/Target"), "150");
    hud->SetHp(2.5f, 4);
    EXPECT_FLOAT_EQ(hud->hpBar->fillAmount(), 0.625f);
    rules->stuntUIControl->stuntTotalScore = 42;
    rules->stuntUIControl->stuntComboIndex = 3;
    // The two stunt fields were written without telling the HUD, which copies them when a frame
    // runs.
    Frames(1);
    EXPECT_EQ(TextOf("Canvas/HUD/Stunts/Score"), "42");
    EXPECT_EQ(TextOf("Canvas/HUD/Stunts/Combo"), "3");

    // The coin tally rolls to its number; a goods count is shown as it is.
    EXPECT_EQ(TextOf("Canvas/HUD/CoinPlate/Coins"), "0");
    Post("EatCash");
    // One cash pickup is worth 10, and the wait lets the rolling number finish.
    Seconds(0.6);
    EXPECT_EQ(TextOf("Canvas/HUD/CoinPlate/Coins"), "10");
    hud->FreashGoodData(" not a number ");
    EXPECT_EQ(TextOf("Canvas/HUD/CoinPlate/Coins"), " not a number ");
}

TEST_F(LevelTest, SkipButtonsHideWhenTheNextLevelIsOpenOrMissing) {
    // Looked up anew on each call, because a button pointer kept from before a Play could belong
    // to the previous level.
    auto skip = [] { return CarParkGameRule::single->uiCtrl->skipLevelRewardAdButtons.at(0)->gameObject(); };
    Play(2);
    EXPECT_TRUE(skip()->activeSelf());
    // Level 3 follows level 2, so once it is open there is nothing left to skip. The level is
    // played again for the button to reflect the changed record.
    LevelRecord(3)->set_isunlcok(true);
    Play(2);
    EXPECT_FALSE(skip()->activeSelf());
    Play(40);
    EXPECT_FALSE(skip()->activeSelf()) << "the last level";
}

// A player body driven into the course's pickups and finish through the physics world.
TEST_F(LevelTest, PickupsAndFinishAnswerThePlayerBodyOnly) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    auto stars = FindObjectsOfType<EatStar>();
    auto cash = FindObjectsOfType<EatItem>();
    ASSERT_FALSE(stars.empty());
    ASSERT_FALSE(cash.empty());

    auto probe = [&](const std::string& tag, Vector3 at) {
        GameObject* go = GameObject::Create("Probe");  // in the level scene
        go->tag = tag;
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>()->SetRadius(0.5f);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        // Kinematic and free of gravity, the probe stays exactly where it is placed and touches
        // only what is there.
        body->SetIsKinematic(true);
        return go;
    };
    GameObject* stranger = probe("Untagged", stars[0]->transform()->position());
    Seconds(0.1);
    EXPECT_EQ(rules->nowStar, 0);
    // Removed so that the star, still untaken, is next met by a Player body alone.
    Destroy(stranger);
    probe("Player", stars[0]->transform()->position());
    Seconds(0.1);
    EXPECT_EQ(rules->nowStar, 1);
    probe("Player", cash[0]->transform()->position());
    Seconds(0.1);
    // The star gave 1 and the cash adds 10 to the same counter.
    EXPECT_EQ(rules->nowStar, 11);

    // After the win a cash pickup stays, a star is still taken.
    GameObject* finish = GameObject::Find("Finish");
    ASSERT_NE(finish, nullptr);
    probe("Player", finish->transform()->position() + Vector3(0, 2, 0));
    Seconds(0.1);
    EXPECT_TRUE(rules->isWin);
    probe("Player", cash[1]->transform()->position());
    probe("Player", stars[1]->transform()->position());
    Seconds(0.1);
    // Only the star's 1 is added to 11; had the cash counted too, this would be 22.
    EXPECT_EQ(rules->nowStar, 12);
    EXPECT_FALSE(cash[1]->hasEat);
}

}  // namespace
