// The stunt game played headless: ratings, the stunt draw, button placement, flips, landings
// and slow motion.
#include <gtest/gtest.h>

#include <cmath>

#include "core/records/StuntRecord.h"
#include "driving/graph/CarState.h"
#include "driving/level/Tip.h"
#include "driving/stunts/StuntAreaCheck.h"
#include "driving/stunts/StuntButton.h"
#include "driving/stunts/StuntSkillConfigure.h"
#include "driving/stunts/VehicleFlipCounter.h"
#include "driving/vehicles/CarControllerV2.h"
#include "engine/core/Random.h"
#include "engine/graph/Blackboard.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/driving/level/LevelFixture.h"

using namespace engine;

namespace {

// Writes the same angular velocity on each physics step, so damping or a contact cannot slow the
// turn and a test can count steps to know the angle.
class Spinner : public Behaviour {
public:
    Vector3 w;
    void FixedUpdate() override {
        if (auto* b = GetComponent<Rigidbody>()) b->SetAngularVelocity(w);
    }
};

// Builds pieces of the stunt game inside the level fixture's scene. Controller() leaves gameRule
// unset, so tests that need coins, failure or level state use RuledController() or set the rule
// themselves.
class StuntGameTest : public leveltest::LevelTest {
protected:
    // A dormant object's components hold their fields but are not started, so a test can use a
    // rules object as a plain bag of flags without playing a level.
    GameObject* New(const std::string& name, bool dormant = false) {
        return World::Get().NewObject(name, scene, dormant);
    }
    // Tests change the record they get here before the controller's first frame, and the
    // controller's lists then show the change; the record is shared, not a copy of the test's own.
    std::shared_ptr<StuntRecord> Stunt(int n) { return RecordDataExtensions::TryGetCustom<StuntRecord>("stunt" + std::to_string(n)); }

    // A controller with six buttons and eight base points around the panel's centre.
    StuntUIControl* Controller(int buttons = 6) {
        GameObject* panel = New("Panel");
        auto* c = New("Stunts")->AddComponent<StuntUIControl>();
        for (int i = 0; i < buttons; ++i) {
            GameObject* b = New("StuntButton" + std::to_string(i + 1));
            // Buttons and base points hang under the same panel, so their local positions can be
            // compared directly and the board limit is measured from the panel's centre.
            b->transform()->SetParent(panel->transform(), false);
            c->stuntButtonList.push_back(b->AddComponent<StuntButton>());
        }
        // Some of these points are closer together than the 180 units the placement test asks for:
        // (0,0) and (150,40) are about 155 apart. Using the points just as they stand would
        // therefore not always pass.
        const float pts[][2] = {{0, 0}, {150, 40}, {-150, -40}, {60, -160}, {-60, 160}, {300, -120}, {-300, 120}, {320, 200}};
        for (auto& p : pts) {
            GameObject* base = New("Base");
            base->transform()->SetParent(panel->transform(), false);
            base->transform()->SetLocalPosition(Vector3(p[0], p[1], 0));
            c->stuntButtonBasePositions.push_back(base->transform());
        }
        // These are half sizes: a button may lie from -400 to 400 across and from -250 to 250 up.
        // The widest base point, (320,200), is inside.
        c->boardLimit = Vector2(400, 250);
        return c;
    }
    // A controller wired to fresh level rules, as the level scene has it.
    StuntUIControl* RuledController() {
        auto* rules = New("Rules", true)->AddComponent<CarParkGameRule>();
        auto* c = Controller();
        c->gameRule = rules;
        return c;
    }
    // Straight into stunt time with `air` seconds of flight and the first buttons live.
    void StartStunt(StuntUIControl* c, float air = 10) {
        // Sets by hand what an entry into a stunt area would leave behind, so no vehicle is
        // needed. The count and the air time go in before the condition is checked. Callers must
        // have run a frame since building the controller, because its stunt lists are filled by
        // then.
        c->triggerInStuntAreaCount(1);
        c->currentStuntAreaTime = air;
        // A failed ASSERT returns from this helper only, not from the calling test, and it needs
        // the helper to return void.
        ASSERT_TRUE(c->CheckStuntCondition());
        Frames(1);
    }
};

TEST_F(StuntGameTest, TapTimesRateTheStuntAndScoreIt) {
    struct Row {
        float tap;
        int rating, score;
    };
    // The rating climbs to 5 at 0.70 and falls off again for late taps, so a rating can come from
    // either side: 0.35 and 0.95 both give 3. The score is 200 times the rating, here 600, and the
    // record's own 55 plays no part once there is a rating.
    for (Row r : {Row{0.10f, 1, 200}, Row{0.20f, 2, 400}, Row{0.35f, 3, 600}, Row{0.50f, 4, 800}, Row{0.70f, 5, 1000},
                  Row{0.85f, 4, 800}, Row{0.95f, 3, 600}, Row{1.05f, 2, 400}, Row{1.15f, 1, 200}}) {
        SCOPED_TRACE(r.tap);
        // The previous rating passed in is 0, so a tap that matched no band would show up as 0
        // instead of hiding behind an older rating.
        int rating = QTETimeList::Rate(r.tap, 0);
        EXPECT_EQ(rating, r.rating);
        EXPECT_EQ(StuntUIControl::ScoreOfRating(rating, 55), r.score);
    }
    EXPECT_EQ(QTETimeList::Rate(1.25f, 4), 4);                // time over: the last rating stays
    EXPECT_EQ(StuntUIControl::ScoreOfRating(0, 55), 55);       // none yet: the record's score
}

TEST_F(StuntGameTest, StuntsAreDrawnByWeightAndRepeatWithTheSeed) {
    for (int n : {1, 2, 3}) Stunt(n)->set_isunlcok(true);
    Stunt(1)->set_randomWeight(1);
    Stunt(2)->set_randomWeight(1);
    Stunt(3)->set_randomWeight(2);
    auto* c = Controller();
    Frames(1);
    // Only unlocked stunts get an entry, so this count also needs the fixture to leave the others
    // locked.
    ASSERT_EQ(c->probabilityList.size(), 3u);
    // Each entry is a slice of the range 0 to 1, from x to y. Weights 1, 1 and 2 add up to 4, so
    // the first slice ends at 1/4 and the third starts at 2/4.
    EXPECT_FLOAT_EQ(c->probabilityList[0].y, 0.25f);
    EXPECT_FLOAT_EQ(c->probabilityList[2].x, 0.5f);

    auto draw = [&](uint32_t seed) {
        // Reseeding before each batch is what makes the two sequences comparable; without it the
        // second batch would carry on where the first stopped.
        Random::InitState(seed);
        std::vector<int> picks;
        for (int i = 0; i < 4000; ++i) picks.push_back(c->GetRandomStuntIndex());
        return picks;
    };
    std::vector<int> a = draw(11), b = draw(11);
    EXPECT_EQ(a, b);
    int counts[3] = {};
    for (int i : a) ++counts[i];
    // With 4000 draws the standard deviation of a share is about 0.007 to 0.008, so 0.03 is
    // roughly four of them: wide enough for chance, narrow enough to notice a wrong weight.
    EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.03);
    EXPECT_NEAR(counts[2] / 4000.0, 0.5, 0.03);

    c->loopStunts = true;
    // In loop mode the index steps forward by one and wraps, so starting at -1 makes the first
    // pick 0, and the fourth pick returns to 0 after the three entries.
    c->targetIndex = -1;
    EXPECT_EQ(c->GetRandomStuntIndex(), 0);
    EXPECT_EQ(c->GetRandomStuntIndex(), 1);
    EXPECT_EQ(c->GetRandomStuntIndex(), 2);
    EXPECT_EQ(c->GetRandomStuntIndex(), 0);
}

TEST_F(StuntGameTest, PlacedButtonsStayApartAndOnThePanel) {
    auto* c = Controller();
    Frames(1);
    Random::InitState(5);
    for (int run = 0; run < 1000; ++run) {
        // Cycles through stunts 1 to 8, 125 runs each, so each button count in the records is
        // tried against many random layouts.
        auto stunt = Stunt(1 + run % 8);
        // CaculateButtonPosition takes no argument and works on the current stunt, so this has to
        // be set first. The stunt may ask for no more buttons than the six the controller was
        // given.
        c->currentStuntData = stunt;
        c->CaculateButtonPosition();
        int n = stunt->buttonCount();
        for (int i = 0; i < n; ++i) {
            Vector3 p = c->stuntButtonList[i]->transform()->localPosition();
            // ASSERT stops at the first bad layout, and the run number in the message together
            // with the fixed seed lets it be found again. The small margin is for float rounding.
            ASSERT_LE(std::fabs(p.x), c->boardLimit.x + 0.01f) << "run " << run;
            ASSERT_LE(std::fabs(p.y), c->boardLimit.y + 0.01f) << "run " << run;
            // Starting at i + 1 checks each pair once and never a button against itself.
            for (int k = i + 1; k < n; ++k) {
                float d = (p - c->stuntButtonList[k]->transform()->localPosition()).magnitude();
                ASSERT_GE(d, 180 - 0.5f) << "run " << run << " buttons " << i << "," << k;
            }
        }
    }
}

TEST_F(StuntGameTest, AFlipCountsOnlyInTheAirWithALeanHeld) {
    GameObject* rulesObject = New("Rules", true);  // never started: only its flags are read
    auto* rules = rulesObject->AddComponent<CarParkGameRule>();
    auto* stunts = New("Stunts", true)->AddComponent<StuntUIControl>();
    // The flip counter is given only the rules, so it reaches the score through this reference.
    rules->stuntUIControl = stunts;
    GameObject* car = New("Car");
    auto* body = car->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // The cap has to lie above the 10 rad/s that Spinner sets, or the spin would be clipped and
    // the step counts below would be wrong.
    body->SetMaxAngularVelocity(50);
    car->AddComponent<BoxCollider>();
    car->AddComponent<Spinner>()->w = Vector3(10, 0, 0);
    auto* flips = car->AddComponent<VehicleFlipCounter>();
    flips->m_CarParkGameRule = rules;
    flips->forwardFlipMessage = "forwardFlip";
    rules->onground = false;
    rules->down = true;
    rules->dir = 1;
    Seconds(0.4);  // 10 rad/s added per step: 250 takes 25 steps, half a second
    // 0.4 s is 20 steps, a sum of 200 and still short of 250. The next 0.2 s adds ten steps,
    // reaches 300 and so passes the mark once, for 100 points.
    EXPECT_EQ(stunts->stuntTotalScore, 0);
    Seconds(0.2);
    EXPECT_EQ(stunts->stuntTotalScore, 100);
    // The running angle stays around half a turn either way instead of growing without end; the
    // extra 10 allows for one step past 180.
    EXPECT_LE(std::fabs(flips->currentAngle), 180 + 10);

    // Without the lean button the turn is only announced on landing, with no score.
    rules->down = false;
    // Another 30 steps are enough for a full count, so a score that stays at 100 can only be due
    // to the lean flag being off.
    Seconds(0.6);
    rules->onground = true;
    Seconds(0.05);
    EXPECT_EQ(stunts->stuntTotalScore, 100);
}

// A vehicle with a blackboard, its area check and rider, wired to a controller.
struct Rig {
    StuntUIControl* c;
    StuntAreaCheck* check;
    StuntSkillConfigure* rider;
    Blackboard* bb;
    Rigidbody* body;
};

TEST_F(StuntGameTest, LandingAfterAStuntPaysNitroButLandingMidStuntCrashes) {
    // Both passes follow the same path of entry, exit and ground contact. The only difference is
    // whether the rider is still performing when the ground is touched.
    for (bool midStunt : {false, true}) {
        SCOPED_TRACE(midStunt ? "mid-stunt" : "after the stunt");
        auto* c = Controller();
        GameObject* car = New("Car");
        auto* bb = car->AddComponent<Blackboard>();
        // The controller's carNosValue() reads this through carBlackBoard. Starting at 5 with a
        // maximum of 30 leaves room for the bonus of 2, so a capped payment cannot be mistaken for
        // a missing one.
        bb->AddVariable<float>("nosValue", 5);
        bb->AddVariable<float>("MaxNosValue", 30);
        bb->AddVariable<int>("triggerInStuntAreaCount", 0);
        bb->AddVariable<Car::CarState>("myCarState", Car::CarState::InAir);
        bb->AddVariable<bool>("needToFreshCarState", false);
        bb->AddVariable<bool>("inStuntSkillState", false);
        auto* body = car->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        auto* check = car->AddComponent<StuntAreaCheck>();
        check->deathHitGroudtargetCarState = Car::CarState::Destroyed;
        auto* rider = car->AddComponent<StuntSkillConfigure>();
        // The controller needs the blackboard and the rider, and the area check needs the
        // controller. All are linked before the first frame, so that each component starts with
        // its references in place.
        c->carBlackBoard = bb;
        c->motoStuntSkillConfigure = rider;
        check->stuntUiControl = c;
        GameObject* area = New("Area");
        area->tag = "StuntArea";
        area->AddComponent<BoxCollider>()->SetIsTrigger(true);
        area->AddComponent<StuntTrigger>();
        GameObject* ground = New("Ground");
        auto* groundCollider = ground->AddComponent<BoxCollider>();
        Frames(1);

        body->SetVelocity(Vector3(0, 12, 10));
        // The callbacks are called by hand from here on, which fixes the order of entry, exit and
        // landing. The test gives the car no collider, so the engine adds no contacts of its own.
        check->OnTriggerEnter(area->GetComponent<BoxCollider>());
        EXPECT_TRUE(c->currentStuntState);
        // The entry arms the bonus again; the flag marks a bonus already handed out, which is why
        // one entry can pay only once.
        EXPECT_FALSE(check->hasAddNosOff);
        // Puts the rider into a performance before the area is left, so it is still running at the
        // touchdown.
        if (midStunt) rider->OnCurrentAction(Stunt(1), true);
        check->OnTriggerExit(area->GetComponent<BoxCollider>());
        EXPECT_FALSE(c->currentStuntState);
        // The ground has neither the area's tag nor a StuntTrigger, so this contact is taken as
        // the landing.
        check->OnTriggerEnter(groundCollider);
        if (midStunt) {
            EXPECT_EQ(bb->GetValue<Car::CarState>("myCarState"), Car::CarState::Destroyed);
            EXPECT_TRUE(bb->GetValue<bool>("needToFreshCarState"));
            EXPECT_FLOAT_EQ(c->carNosValue(), 5);
            // The wheels bouncing on the same landing wreck nothing again.
            bb->SetValue<bool>("needToFreshCarState", false);
            check->OnTriggerExit(groundCollider);
            check->OnTriggerEnter(groundCollider);
            EXPECT_FALSE(bb->GetValue<bool>("needToFreshCarState"));
            EXPECT_FLOAT_EQ(c->carNosValue(), 5);
        } else {
            EXPECT_FLOAT_EQ(c->carNosValue(), 7);
            check->OnTriggerExit(groundCollider);
            check->OnTriggerEnter(groundCollider);
            EXPECT_FLOAT_EQ(c->carNosValue(), 7);  // once per stunt entry
        }
        // A leave without its entry is not counted.
        check->OnTriggerExit(area->GetComponent<BoxCollider>());
        // The count is already 0 after the matched pair, so counting this extra exit would take it
        // to -1 and upset the next entry.
        EXPECT_EQ(c->triggerInStuntAreaCount(), 0);
        Destroy(car);
        Destroy(area);
        Destroy(ground);
        Destroy(c->gameObject());
        // Gives the destroyed objects a frame to go before the next pass builds its own set.
        Frames(1);
    }
}

TEST_F(StuntGameTest, SlowMotionEndsWhereItBegan) {
    enum End { Success, Failure, LevelEnd };
    for (End end : {Success, Failure, LevelEnd}) {
        SCOPED_TRACE(end);
        // Time scale is global and outlives the objects of a pass, so each pass has to start from
        // a known 1.
        TimeManager::scale(1);
        auto* rules = New("Rules", true)->AddComponent<CarParkGameRule>();
        auto* c = Controller();
        c->gameRule = rules;
        Frames(1);
        StartStunt(c);
        Seconds(0.6);
        EXPECT_NEAR(TimeManager::scale(), 0.5f, 1e-4);
        // Stunt time swaps in a stronger gravity, -18 in place of -9.5, and whatever ends stunt
        // time has to put the old one back.
        EXPECT_FLOAT_EQ(Physics::gravity().y, -18);
        if (end == Success) {
            // Buttons have to be tapped in order; the two frames between taps let the next one
            // come up.
            for (int i = 0; i < c->currentStuntData->buttonCount(); ++i) {
                c->stuntButtonList[i]->OnClick();
                Frames(2);
            }
            EXPECT_EQ(c->stuntComboIndex, 1);
            Seconds(0.6);
            EXPECT_FLOAT_EQ(TimeManager::scale(), 1);
        } else if (end == Failure) {
            Seconds(1.5);  // the first button runs out
            EXPECT_EQ(c->stuntComboIndex, 0);
            EXPECT_FLOAT_EQ(TimeManager::scale(), 1);
        } else {
            // The fail flag goes up before the pause, as it is the flag that must end stunt time.
            // No exit from the area is reported here, so speed and gravity have to come back
            // without one, and slow motion must not return after the panel has set the scale to 1.
            rules->isFail = true;
            TimeManager::scale(0);  // the fail panel's pause
            Frames(5);
            TimeManager::scale(1);  // and its exit
            Seconds(1);
            EXPECT_FALSE(c->currentStuntState);
            EXPECT_FLOAT_EQ(TimeManager::scale(), 1);
            EXPECT_FLOAT_EQ(Physics::gravity().y, -9.5f);
        }
        Destroy(c->gameObject());
        Destroy(rules->gameObject());
        Frames(1);
    }
}

TEST_F(StuntGameTest, ButtonsWaitWhileTheGameIsPausedAndTappingInOrderPays) {
    auto* rules = New("Rules", true)->AddComponent<CarParkGameRule>();
    auto* c = Controller();
    c->gameRule = rules;
    Frames(1);
    StartStunt(c);
    TimeManager::scale(0);
    // Frames keep running at scale 0, so a response timer fed by unscaled time would lose two
    // seconds here.
    Seconds(2);
    StuntButton* first = c->stuntButtonList[0].get();
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_GT(first->stuntResponseTimeLeft, 1.1f);
    TimeManager::scale(0.5f);
    // Tapping 1 before 2 has shown shows 2 at once.
    first->OnClick();
    Frames(1);
    EXPECT_TRUE(c->stuntButtonList[1]->gameObject()->activeSelf());
    // A wrong number fails and resets the combo.
    c->stuntButtonList[2]->OnClick();
    // A negative time left means that no stunt is waiting for taps; the retry makes it positive
    // again.
    EXPECT_LT(c->stuntResponseTimeLeft, 0);
    EXPECT_FALSE(c->stuntButtonList[1]->gameObject()->activeSelf());
    // The retry a second of game time later; this time in order, for the coins.
    for (int f = 0; f < 240 && c->stuntResponseTimeLeft < 0; ++f) Frames(1);
    // The wait gives up after 240 frames, four seconds, and this catches a retry that never came
    // before the taps go to dead buttons.
    ASSERT_GT(c->stuntResponseTimeLeft, 0);
    // Read again after the retry, which may have drawn a stunt with a different number of buttons.
    int n = c->currentStuntData->buttonCount();
    for (int i = 0; i < n; ++i) {
        Frames(2);
        c->stuntButtonList[i]->OnClick();
    }
    // The coins are checked after the performance has had time to end. The exact sum also shows
    // that the failed attempt paid nothing.
    Seconds(3);
    EXPECT_EQ(rules->nowStar, c->currentStuntData->stuntAwardCoin());
    EXPECT_GT(c->stuntTotalScore, 0);
}

// Two stunts back to back: the second starts while the first one's slow motion glides back to
// 1, and the game still ends at full speed.
TEST_F(StuntGameTest, BackToBackStuntsGiveTheFullSpeedBack) {
    TimeManager::scale(1);
    auto* c = RuledController();
    Frames(1);
    StartStunt(c);
    Seconds(0.6);
    // Captures by reference and reads the current stunt at each call, so the same helper serves
    // both stunts.
    auto tapAll = [&] {
        for (int i = 0; i < c->currentStuntData->buttonCount(); ++i) {
            c->stuntButtonList[i]->OnClick();
            Frames(2);
        }
    };
    tapAll();
    EXPECT_EQ(c->stuntComboIndex, 1);
    Seconds(0.15);
    ASSERT_GT(TimeManager::scale(), 0.5f);
    ASSERT_LT(TimeManager::scale(), 1.0f) << "the glide back is under way";
    // Starts the second stunt directly, without a new draw, to hit the moment when the scale is
    // between 0.5 and 1.
    c->ShowStuntButtonStart(c->currentStuntData);
    Seconds(0.6);
    EXPECT_NEAR(TimeManager::scale(), 0.5f, 1e-4);
    tapAll();
    EXPECT_EQ(c->stuntComboIndex, 2);
    c->TriggerExitStuntArea();  // the flight ends
    Seconds(0.7);
    // If the second stunt took the half-way scale it found as the speed to return to, the game
    // would settle somewhere below 1 here.
    EXPECT_FLOAT_EQ(TimeManager::scale(), 1);
}

// Passing a used ramp (its trigger disabled) inside a live stunt area counts neither its entry
// nor its exit: stunt time goes on and the player stays out of control until the live area ends.
TEST_F(StuntGameTest, AUsedRampInsideALiveAreaLeavesTheCountAlone) {
    auto* c = Controller();
    GameObject* car = New("Car");
    auto* bb = car->AddComponent<Blackboard>();
    bb->AddVariable<float>("nosValue", 5);
    bb->AddVariable<float>("MaxNosValue", 30);
    bb->AddVariable<int>("triggerInStuntAreaCount", 0);
    auto* body = car->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* controller = car->AddComponent<CarControllerV2>();
    auto* check = car->AddComponent<StuntAreaCheck>();
    c->carBlackBoard = bb;
    c->motoStuntSkillConfigure = car->AddComponent<StuntSkillConfigure>();
    check->stuntUiControl = c;
    auto area = [&](const char* name, bool used) {
        GameObject* a = New(name);
        a->tag = "StuntArea";
        a->AddComponent<BoxCollider>()->SetIsTrigger(true);
        // Only the StuntTrigger component is disabled; tag and collider stay, so a used ramp still
        // causes enter and exit callbacks and the check has to tell it apart.
        a->AddComponent<StuntTrigger>()->SetEnabled(!used);
        return a->GetComponent<BoxCollider>();
    };
    BoxCollider* live = area("Live", false);
    BoxCollider* used = area("Used", true);
    Frames(1);
    // Set after the first frame, so that the loss of control seen below comes from the entry.
    controller->canControl = true;
    body->SetVelocity(Vector3(0, 12, 10));
    check->OnTriggerEnter(live);
    ASSERT_TRUE(c->currentStuntState);
    EXPECT_FALSE(controller->canControl);
    check->OnTriggerEnter(used);
    check->OnTriggerExit(used);
    // Counting the used ramp's entry alone would give 2 and keep stunt time going too long;
    // counting its exit alone would give 0 and end it in mid-flight.
    EXPECT_EQ(c->triggerInStuntAreaCount(), 1);
    EXPECT_TRUE(c->currentStuntState);
    EXPECT_FALSE(controller->canControl);
    check->OnTriggerExit(live);
    EXPECT_EQ(c->triggerInStuntAreaCount(), 0);
    EXPECT_FALSE(c->currentStuntState);
    EXPECT_TRUE(controller->canControl);
}

// The level-2 lesson: a tap after the card has been read closes the card on its press, and the
// button's click still ends the lesson: every button answers again, at stunt speed.
TEST_F(StuntGameTest, TheLessonTappedAfterReadingHandsTheStuntBack) {
    Main::Sington()->GetUserData()->set_nowlevel(2);
    TimeManager::scale(1);
    auto* c = RuledController();
    GameObject* card = New("Lesson");
    // The card is inactive before Tip is added, so the tip does not run until the controller shows
    // it.
    card->SetActive(false);
    c->stuntButtonTip = card->AddComponent<Tip>();
    Frames(1);
    StartStunt(c);
    Seconds(0.7);
    ASSERT_TRUE(card->activeSelf());
    EXPECT_EQ(TimeManager::scale(), 0);
    // During the lesson the later buttons are disabled, so a tap cannot fail the stunt by taking
    // the wrong number.
    EXPECT_FALSE(c->stuntButtonList[1]->enabled());
    Seconds(1.2);  // reading
    // The order is that of a real tap: the press reaches the card first and closes it, and only
    // then does the click arrive at the button.
    Press(Vector2(640, 360));
    c->stuntButtonList[0]->OnClick();
    Release();
    EXPECT_FALSE(c->stuntButtonTip);
    for (auto& b : c->stuntButtonList) EXPECT_TRUE(b->enabled());
    // The speed goes back to stunt speed and not to 1, because the stunt is still running; the
    // click has also counted as the first tap, so the index moves to 1.
    EXPECT_FLOAT_EQ(TimeManager::scale(), c->stuntTimeScale);
    EXPECT_EQ(c->currentStuntButtonIndex, 1);
}

TEST_F(StuntGameTest, OnlyStuntsThatFitTheAirLeftAreDrawnAndWithNoneStuntTimeGoesOn) {
    Stunt(1)->set_isunlcok(true);  // the Wheelie: 0.7 s of buttons and 1 s of performance
    Stunt(8)->set_isunlcok(true);  // no hands: 1.15 s and 1.7 s
    auto* c = Controller();
    Frames(1);
    ASSERT_EQ(c->stuntList.size(), 2u);
    // The time for the buttons counts half and the performance counts in full: 0.5 * 1.1 + 1.0 =
    // 1.55 s. That fits into 2.0 s of air but not into 1.2 s, which gives the last two cases
    // below.
    EXPECT_FLOAT_EQ(c->AirTimeNeeded(*Stunt(1)), 0.5f * (0.8f + 2 * 0.15f) + 1.0f);
    struct Case {
        float air;
        // A value of -2 means that either stunt may come and both must turn up over the 200 draws.
        int drawn;  // index in the list, -1 none
    } cases[] = {{5, -2}, {2.0f, 0}, {1.2f, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.air);
        c->currentStuntAreaTime = k.air;
        bool both[2] = {};
        Random::InitState(3);
        for (int i = 0; i < 200; ++i) {
            int d = c->GetFittingStuntIndex();
            if (k.drawn == -2) {
                // ASSERT rather than EXPECT, because a draw of -1 would otherwise index outside
                // the array on the next line.
                ASSERT_TRUE(d == 0 || d == 1);
                both[d] = true;
            } else {
                EXPECT_EQ(d, k.drawn);
            }
        }
        if (k.drawn == -2) {
            EXPECT_TRUE(both[0] && both[1]);  // plenty of air: the weights decide
        }
    }
    // Nothing fits: no buttons, but stunt time lasts until the area is left.
    StartStunt(c, 1.2f);
    Frames(3);
    EXPECT_TRUE(c->currentStuntState);
    EXPECT_FALSE(c->stuntButtonList[0]->gameObject()->activeSelf());
    c->TriggerExitStuntArea();
    EXPECT_FALSE(c->currentStuntState);
}

}  // namespace
