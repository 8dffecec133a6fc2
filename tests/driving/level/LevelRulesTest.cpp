// The level scene played headless: count-down, clock, tally, win payout, fails, pause and exits.
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "driving/level/SavemePanel.h"
#include "engine/canvas/Button.h"
#include "engine/scene/Resources.h"
#include "engine/tween/Tween.h"
#include "tests/driving/level/LevelFixture.h"
#include "tests/support/ResourceOverlay.h"

using namespace engine;
using leveltest::LevelTest;

namespace {

const char* kTime = "Canvas/HUD/TimePlate/Time";
const char* kCount = "Canvas/HUD/CountDown";
const char* kWin = "Canvas/HUD/Win";
const char* kFail = "Canvas/HUD/Fail";
const char* kPause = "Canvas/HUD/Pause";
const char* kGoal = "Canvas/HUD/CountDown/Goal";

TEST_F(LevelTest, CountDownHandsOverControlAndStartsTheClock) {
    // Level 2: no tutorial tip in the way. Its clock is 123 s.
    CarParkGameRule* rules = Play(2);
    ASSERT_NE(rules, nullptr);
    EXPECT_NE(GameObject::Find("Level2(Clone)"), nullptr) << "the course is built";
    ASSERT_TRUE(rules->player);
    EXPECT_TRUE(rules->player->CompareTag("Player"));
    EXPECT_EQ(TextOf(kCount), "3");
    EXPECT_TRUE(rules->isPause);
    EXPECT_FALSE(rules->playerControl);

    // `at` counts seconds from the scene's start, not from the step before; `digit` and `control`
    // are what the HUD and the rules must show at that moment.
    struct Step {
        double at;
        const char* digit;
        bool control;
    };
    // Play has already run one frame, so the scene is 1/60 s old. The first step therefore runs
    // 1.0 - 0.017 = 0.983 s.
    double now = 1.0 / 60;
    // Control comes at 3.3 s, so the last two samples, 3.25 and 3.36, stand just before and just
    // after it. The digit stays "1" across the hand-over.
    for (Step s : {Step{1.0, "3", false}, Step{1.95, "2", false}, Step{2.95, "1", false}, Step{3.25, "1", false},
                   Step{3.36, "1", true}}) {
        Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(TextOf(kCount), s.digit) << s.at;
        EXPECT_EQ(rules->playerControl, s.control) << s.at;
        EXPECT_EQ(rules->isPause, !s.control) << s.at;
    }
    // At 3.36 s the clock has run 0.06 s: 122.94 s are left and the plate drops the fraction,
    // giving 02:02. A clock started with the scene would have about 119.6 s left.
    EXPECT_EQ(TextOf(kTime), "Time: 02:02") << "the clock started at 3.3 s";
    Seconds(1.0);
    EXPECT_EQ(TextOf(kTime), "Time: 02:01");
    EXPECT_NEAR(rules->time, 123 - (4.36 - 3.3), 0.05);
}

// The course's goal sits under the digits while they count and is gone when the player drives.
TEST_F(LevelTest, TheCoursesGoalIsStatedUnderTheCountDownUntilControl) {
    struct Case {
        const char* goal;  // empty: the course has no goal
        bool shown;
    };
    for (Case c : {Case{"Park in the bay", true}, Case{"", false}}) {
        SCOPED_TRACE(c.goal);
        // The course is changed in an overlay of the data folder, and the resource root must point
        // there before Play, because Play loads the scene that builds the course.
        testsupport::ResourceOverlay data(leveltest::kData, "level-goal");
        const std::string course = "Resources/Level/Level2.json";
        data.Write(course, testsupport::CourseWithGoal(data.Read(course), c.goal));
        Resources::SetRoot(data.root() / "Resources");
        CarParkGameRule* rules = Play(2);
        ASSERT_NE(rules, nullptr);
        Seconds(1.5);  // the digits have come in
        EXPECT_EQ(TextOf(kCount), "3");
        EXPECT_EQ(Active(kGoal), c.shown);
        if (c.shown) {
            EXPECT_EQ(TextOf(kGoal), c.goal);
        }
        // This brings the scene to about 3.2 s, the last moment before control at 3.3 s; the 0.3 s
        // further down crosses it.
        Seconds(1.7);
        EXPECT_EQ(Active(kGoal), c.shown) << "still there at \"1\"";
        Seconds(0.3);
        ASSERT_TRUE(rules->playerControl);
        EXPECT_FALSE(Active(kGoal)) << "gone once the player drives";
        Seconds(2);
        EXPECT_FALSE(Active(kGoal));
        // The root goes back to the game's data before this pass's overlay goes out of scope. An
        // ASSERT that returns early skips this line, but SetUp sets the root again for the next
        // test.
        Resources::SetRoot(leveltest::kData / "Resources");
    }
}

TEST_F(LevelTest, LevelOneShowsTheDrivingTipAndItHoldsTheCountDown) {
    CarParkGameRule* rules = Play(1);
    Seconds(0.35);
    ASSERT_NE(GameObject::Find("Tip1(Clone)"), nullptr);
    EXPECT_EQ(TimeManager::scale(), 0);
    // Three seconds would bring the digits to "1" if the count-down ran; the time scale of 0 holds
    // them at "3".
    Seconds(3);
    EXPECT_EQ(TextOf(kCount), "3") << "frozen behind the tip";
    // The middle of the 1280 x 720 screen that SetUp sets.
    Click({640, 360});
    EXPECT_EQ(GameObject::Find("Tip1(Clone)"), nullptr);
    EXPECT_EQ(TimeManager::scale(), 1);
    // A whole count-down takes 3.3 s, so control after 3.2 s shows that it went on from where the
    // tip froze it instead of starting over.
    Seconds(3.2);
    EXPECT_TRUE(rules->playerControl);
}

// Plays the same level twice on one save: the first win pays coins and new stars, the second has
// fewer cups than the saved best and pays coins alone.
TEST_F(LevelTest, WinPaysTallyAndNewStarsAndOpensTheNextLevel) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    // A known balance, so that the payout can be checked as an exact sum.
    User()->set_money(500);
    for (int i = 0; i < 3; ++i) Post("EatStar");
    Post("EatCash");
    Post("EatCash");
    // Three stars at 1 and two cash at 10: 3 + 20 = 23.
    EXPECT_EQ(rules->nowStar, 23);
    // Two cups: the thresholds of level 2 are 120, 240, 360; one cup a frame.
    rules->stuntUIControl->stuntTotalScore = 250;
    // A score of 250 passes 120 and 240 but not 360. Two frames award the two cups, and the third
    // frame shows that no more follow.
    Frames(3);
    EXPECT_EQ(rules->nowcupindex, 2);
    // The finish is reported twice, but the win must be paid once.
    Post("MissionComplete");
    Post("MissionComplete");
    EXPECT_TRUE(rules->isWin);
    EXPECT_EQ(TimeManager::scale(), 0.5f);
    EXPECT_FALSE(Active(kWin));
    Seconds(1.7);  // 1.5 s real time, then 0.1 s
    ASSERT_TRUE(Active(kWin));
    EXPECT_EQ(TimeManager::scale(), 0);
    EXPECT_FALSE(rules->playerControl);
    EXPECT_EQ(TextOf("Canvas/HUD/Win/Card/StarsRow/Bonus"), "100");
    EXPECT_EQ(TextOf("Canvas/HUD/Win/Card/StarsRow/Info"), "x2        x50");
    EXPECT_EQ(TextOf("Canvas/HUD/Win/Card/CoinsRow/Bonus"), "23");
    EXPECT_EQ(TextOf("Canvas/HUD/Win/Card/CoinsRow/Info"), "x2        x10");
    // Two new stars at 50 and the tally of 23 make 123, so 500 becomes 623.
    EXPECT_EQ(User()->money(), 623);
    EXPECT_EQ(User()->nowStars(), 2);
    EXPECT_EQ(LevelRecord(2)->nowStars(), 2);
    EXPECT_TRUE(LevelRecord(3)->isunlcok());
    EXPECT_EQ(rules->uiCtrl->nowGameGetMoney, 23);
    Seconds(3.0);  // the total rolls up at D + 1 = 2 s
    EXPECT_EQ(TextOf("Canvas/HUD/Win/Card/TotalRow/Total"), "123");

    // A replay with fewer cups pays the tally only.
    rules->OnReset();
    Seconds(3);
    ASSERT_EQ(SceneName(), "ingame");
    // The reset loaded the scene anew, so the rules must be fetched again; the old pointer belongs
    // to the scene that was left.
    rules = CarParkGameRule::single.get();
    PastCountDown();
    Post("EatCash");
    // 130 passes the first threshold alone: one cup, below the saved two. No star is paid, and the
    // single cash brings 623 to 633.
    rules->stuntUIControl->stuntTotalScore = 130;
    Frames(2);
    Post("MissionComplete");
    Seconds(1.7);
    EXPECT_EQ(TextOf("Canvas/HUD/Win/Card/StarsRow/Bonus"), "0");
    EXPECT_EQ(TextOf("Canvas/HUD/Win/Card/StarsRow/Info"), "x0        x50");
    EXPECT_EQ(User()->money(), 633);
    EXPECT_EQ(LevelRecord(2)->nowStars(), 2) << "the best stays";
}

// The win pays from the level's record as saved now (a debugging tool gave it two stars during
// the drive), and a balance near the top stays at the top.
TEST_F(LevelTest, AWinPaysFromTheSavedStarsAndHoldsTheBalanceAtTheTop) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    // The payout is 50 for one star plus a tally of 13, or 63. Added to INT_MAX - 10 it would
    // overflow an int, so the balance must stop at INT_MAX.
    User()->set_money(INT_MAX - 10);
    // Set after Play, so a star count remembered from the level's start would pay for three new
    // stars instead of one.
    LevelRecord(2)->set_nowStars(2);
    for (int i = 0; i < 3; ++i) Post("EatStar");
    Post("EatCash");
    rules->stuntUIControl->stuntTotalScore = 400;
    // Cups come one a frame, so three cups need at least three frames after the score is set.
    Frames(4);
    EXPECT_EQ(rules->nowcupindex, 3);
    Post("MissionComplete");
    Seconds(1.7);
    ASSERT_TRUE(Active(kWin));
    EXPECT_EQ(TextOf("Canvas/HUD/Win/Card/StarsRow/Bonus"), "50") << "one new star only";
    EXPECT_EQ(User()->money(), INT_MAX);
    EXPECT_EQ(engine::Prefs::GetInt("UserData_money"), INT_MAX);
    // The two stars were written straight to the level's record, which leaves the player's total
    // alone; the win adds just the one new star to it.
    EXPECT_EQ(User()->nowStars(), 1);
    EXPECT_EQ(LevelRecord(2)->nowStars(), 3);
}

TEST_F(LevelTest, TimeOutWithoutVideoOrCoinsShowsTheFailPanelAtOnce) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    // 50 coins cannot pay the 200, and SetUp leaves rewarded videos unfilled, so neither way to
    // continue is open and no offer appears.
    User()->set_money(50);  // the save-me costs 200
    rules->time = 0.2f;
    Seconds(0.3);
    EXPECT_TRUE(rules->isFail);
    // The attempt is lost as soon as the clock runs out, but the panel follows later: it is still
    // hidden after 0.3 s and must be up by 1.5 s.
    EXPECT_FALSE(Active(kFail));
    Seconds(1.2);
    ASSERT_TRUE(Active(kFail));
    EXPECT_TRUE(Active("Canvas/HUD/Fail/Card/TimeUp"));
    EXPECT_FALSE(Active("Canvas/HUD/Fail/Card/NoFuel"));
    EXPECT_FALSE(SavemePanel::_instance->isShow);
    EXPECT_EQ(TimeManager::scale(), 0);
    EXPECT_EQ(TextOf(kTime), "Time: 00:00");
    // A late finish is refused.
    Post("MissionComplete");
    Seconds(2);
    EXPECT_FALSE(rules->isWin);
    EXPECT_EQ(User()->money(), 50);
}

TEST_F(LevelTest, TimeOutWithCoinsOffersTheSaveMeThenFails) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    // 300 covers the price of 200, which is enough for the offer to open even without a video.
    User()->set_money(300);
    rules->time = 0.1f;
    Seconds(1.3);
    EXPECT_TRUE(SavemePanel::_instance->isShow);
    EXPECT_FALSE(Active(kFail));
    // Five ticks of at least 0.95 s, the panel closes 0.9 s later, the fail screen 2 s after.
    Seconds(6);
    EXPECT_FALSE(SavemePanel::_instance->isShow);
    EXPECT_FALSE(Active(kFail)) << "the level runs on for 2 s";
    Seconds(2.5);
    EXPECT_TRUE(Active(kFail));
}

TEST_F(LevelTest, WinWithdrawsEveryPendingFailAndCountsOnce) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    // Leaves several fails waiting at once: one from the notification and two from the crash
    // calls. The win arrives 0.05 s later, before any of them has taken effect.
    Post("GameFail");
    rules->CarDead();
    rules->CarDead();
    Seconds(0.05);
    Post("MissionComplete");
    // Long enough for a fail that was not withdrawn to show itself; a crash without coins brings
    // up its panel within 2.4 s.
    Seconds(6);
    EXPECT_TRUE(Active(kWin));
    EXPECT_FALSE(Active(kFail));
    EXPECT_FALSE(rules->isFail);
    EXPECT_FALSE(SavemePanel::_instance->isShow);
}

// Two fail paths in one attempt: the offer opens once, the coin button pays and continues, and
// nothing the lost attempt still had scheduled reopens it or fails the level afterwards.
TEST_F(LevelTest, AContinueEndsEveryPendingFailOfTheLostAttempt) {
    // The fail that comes first; the death zone follows half a second later in both cases, while
    // the first is still pending.
    enum First { Crash, OutOfArea };
    for (First first : {Crash, OutOfArea}) {
        SCOPED_TRACE(first == Crash ? "GameFail, then a death zone" : "OutSide, then a death zone");
        CarParkGameRule* rules = Play(2);
        PastCountDown();
        User()->set_money(500);
        Post(first == Crash ? "GameFail" : "OutSide");
        Seconds(0.5);
        rules->CarDead();
        // Waits at most 600 frames and stops on the frame the offer opens, so the coin button is
        // pressed before the offer's own count-down can close it.
        for (int f = 0; f < 600 && !SavemePanel::_instance->isShow; ++f) Frames(1);
        ASSERT_TRUE(SavemePanel::_instance->isShow);
        GameObject* coin = GameObject::Find("Canvas/HUD/Saveme/Card/CoinButton");
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(TextOf("Canvas/HUD/Saveme/Card/CoinButton/Price"), "200");
        coin->GetComponent<Button>()->onClick.Invoke();
        EXPECT_EQ(User()->money(), 300);
        EXPECT_FALSE(SavemePanel::_instance->isShow);
        EXPECT_FALSE(rules->isFail);
        // The 300 coins left would pay for another offer, so if a pending fail survived it could
        // open one here. A second payment would leave 100.
        Seconds(8);
        EXPECT_FALSE(SavemePanel::_instance->isShow) << "no second offer";
        EXPECT_FALSE(Active(kFail));
        EXPECT_FALSE(rules->isFail);
        EXPECT_EQ(User()->money(), 300);
        EXPECT_TRUE(rules->playerControl);
    }
}

TEST_F(LevelTest, CrashShowsOneMessageThenTheFailPanel) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    // With no coins and no video there is no save-me offer, and the crash leads straight to the
    // fail panel.
    User()->set_money(0);
    rules->CarDead();
    rules->CarDead();
    Seconds(0.2);
    EXPECT_EQ(TextOf("Canvas/HUD/Info"), "Your vehicle crashed!");
    EXPECT_EQ(TimeManager::scale(), 0.5f);
    Seconds(2.2);
    EXPECT_TRUE(Active(kFail));
    EXPECT_TRUE(Active("Canvas/HUD/Fail/Card/Crashed")) << "no fuel reading: the general reason";
}

TEST_F(LevelTest, PauseFreezesAndResumesOneSecondLater) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    // The count is compared with its value before the pause, so adverts shown earlier do not
    // matter.
    int ads = engine::AdNetworkService::ShowCount(engine::AdKind::Interstitial);
    rules->ShowPause();
    EXPECT_EQ(TimeManager::scale(), 0);
    EXPECT_TRUE(Active(kPause));
    EXPECT_EQ(engine::AdNetworkService::ShowCount(engine::AdKind::Interstitial), ads + 1);
    float clock = rules->time;
    Seconds(1);
    EXPECT_FLOAT_EQ(rules->time, clock);
    // The game stays frozen for a second after the pause is closed. Seconds goes on running frames
    // at scale 0, so the delay is checked at 0.5 s and again at 1.1 s.
    rules->HidePause();
    Seconds(0.5);
    EXPECT_EQ(TimeManager::scale(), 0);
    Seconds(0.6);
    EXPECT_EQ(TimeManager::scale(), 1);
    EXPECT_FALSE(Active(kPause));

    Post("MissionComplete");
    rules->ShowPause();
    EXPECT_FALSE(Active(kPause)) << "no pause once won";
}

TEST_F(LevelTest, ExitsGoThroughTheLoadingScene) {
    struct Case {
        const char* what;
        // The exits share one signature, so each case names its method by a member pointer, called
        // on the rules of the scene just loaded.
        void (CarParkGameRule::*exit)();
        const char* scene;
        int levelAfter;
    };
    // Garage, menu and retry keep level 2 as the one to play. Next and skip both move on to 3, but
    // next goes to the garage while skip goes directly into the level.
    for (Case c : {Case{"garage", &CarParkGameRule::OnLevelSelect, "Garage", 2},
                   Case{"menu", &CarParkGameRule::OnMenu, "Cover", 2},
                   Case{"next", &CarParkGameRule::OnNextLevel, "Garage", 3},
                   Case{"retry", &CarParkGameRule::OnReset, "ingame", 2},
                   Case{"skip", &CarParkGameRule::SkipToNextLevel, "ingame", 3}}) {
        SCOPED_TRACE(c.what);
        CarParkGameRule* rules = Play(2);
        // The save is shared by all the passes, so level 3 is locked again each time; the check
        // after the skip then proves that the skip itself opened it.
        LevelRecord(3)->set_isunlcok(false);
        PastCountDown();
        // Leaving from the pause means leaving at scale 0, so the scale of 1 at the end shows that
        // the exit set time running again.
        rules->ShowPause();
        (rules->*c.exit)();
        Seconds(0.6);
        EXPECT_EQ(SceneName(), "Loading");
        Seconds(3);
        EXPECT_EQ(SceneName(), c.scene);
        EXPECT_EQ(User()->nowlevel(), c.levelAfter);
        EXPECT_EQ(TimeManager::scale(), 1);
        if (c.exit == &CarParkGameRule::SkipToNextLevel) {
            EXPECT_TRUE(LevelRecord(3)->isunlcok());
        }
    }
}

TEST_F(LevelTest, MissingCourseOrBusGoesBackToTheGarageWithAMessage) {
    // One thing is missing at a time: level 41 with a good bus, then a good level with bus
    // "car99".
    for (auto [level, car] : {std::pair{41, "car1"}, std::pair{2, "car99"}}) {
        SCOPED_TRACE(car);
        Play(level, car);
        Frames(2);
        GameObject* box = GameObject::Find("MessageBox(Clone)");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(CarParkGameRule::single->player, nullptr);
        Button* ok = nullptr;
        // Takes a button that is showing, since the box may hold inactive ones as well.
        for (auto* b : box->GetComponentsInChildren<Button>())
            if (b->gameObject()->activeInHierarchy()) ok = b;
        ASSERT_NE(ok, nullptr);
        ok->onClick.Invoke();
        Seconds(4);
        EXPECT_EQ(SceneName(), "Garage");
    }
}

// A bus whose behaviour graph is refused cannot be driven: back to the garage, as for a missing bus.
TEST_F(LevelTest, ABusWithARefusedGraphGoesBackToTheGarageWithAMessage) {
    // The game's resources, with one more bus whose graph file is broken.
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side out of each other's folder; a
    // leftover with the same name is cleared first.
    const fs::path root = fs::temp_directory_path() / ("refused-graph-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Bus");
    // Other folders are linked whole. Bus becomes a real folder with its files linked singly,
    // because the extra bus written into a linked folder would land in the game's own data.
    for (auto& entry : fs::directory_iterator(leveltest::kData / "Resources"))
        if (entry.path().filename() != "Bus") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    for (auto& entry : fs::directory_iterator(leveltest::kData / "Resources" / "Bus"))
        fs::create_symlink(entry.path(), root / "Bus" / entry.path().filename());
    fs::create_directories(root / "Test");
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // level loads it.
    std::ofstream(root / "Test" / "Broken.graph.json") << "{ not a graph";
    std::ifstream in(leveltest::kData / "Resources" / "Bus" / "car1.json");
    std::string bus((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string graph = "\"Graphs/PlayerCar\"";
    // Checked before the replacement, since `replace` throws when it is given npos as its
    // position.
    ASSERT_NE(bus.find(graph), std::string::npos);
    bus.replace(bus.find(graph), graph.size(), "\"Test/Broken\"");
    std::ofstream(root / "Bus" / "carBroken.json") << bus;
    Resources::SetRoot(root);

    Play(2, "carBroken");
    Frames(2);
    EXPECT_NE(GameObject::Find("MessageBox(Clone)"), nullptr);
    EXPECT_EQ(CarParkGameRule::single->player, nullptr);
    // The message is left unanswered for longer than the 3.3 s count-down, to show that control is
    // not handed over without a vehicle.
    Seconds(4);
    EXPECT_FALSE(CarParkGameRule::single->playerControl);
    // The root is moved back before the folder is deleted. Removing the tree deletes the links,
    // not the files they lead to.
    Resources::SetRoot(leveltest::kData / "Resources");
    fs::remove_all(root);
}

TEST_F(LevelTest, GoodsAndNitroNotificationsFeedTheHud) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    Post("GoodAdd");
    Post("GoodAdd");
    Post("GoodChange");
    EXPECT_EQ(TextOf("Canvas/HUD/CoinPlate/Coins"), "1/2");
    rules->ShowGoodLoseOver();
    EXPECT_FALSE(rules->isFail) << "a good is still on board";
    float before = rules->stuntUIControl->carNosValue();
    Post("EatNos");
    // The nitro gain is 5, cut off at the bar's maximum, so the check holds for a nearly full bar
    // too.
    EXPECT_FLOAT_EQ(rules->stuntUIControl->carNosValue(), std::min(before + 5, rules->stuntUIControl->carMaxNosValue()));
    // Parking takes control away while passengers board; the notification that they are in gives
    // it back.
    Post("ParkComplete");
    EXPECT_FALSE(rules->playerControl);
    Post("BusPeopleGoInOver");
    EXPECT_TRUE(rules->playerControl);
}

}  // namespace
