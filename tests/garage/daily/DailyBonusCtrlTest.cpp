/*
 * Drives the five-cell daily window through opening, claiming, the video reward and closing, one
 * calendar date at a time. Visit sets the date before it opens the window, because opening picks
 * and saves the day's cell, and a claim then pays that cell's coins. The window keeps its streak
 * under its own saved keys, apart from the daily panel's. The last test runs the game's own window
 * from resources instead of the hand-built one.
 */
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/scene/Instantiate.h"
#include "garage/daily/DailyBonusCtrl.h"
#include "services/ads/RewardWatchAdButton.h"
#include "tests/garage/RewardsTestSupport.h"

using namespace engine;

namespace {

class DailyWindowTest : public rewardstest::RewardsTest {
protected:
    // Five cells paying 100..500.
    DailyBonusCtrl* MakeWindow() {
        GameObject* root = Node("DailyBonusCanvas");
        for (int i = 0; i < 5; ++i) {
            GameObject* cell = Node("Day" + std::to_string(i), root);
            auto* item = cell->AddComponent<DayItem>();
            item->day = MakeText("Day", cell);
            item->money = MakeText("Money", cell);
            item->image = MakeImage("Coin", cell);
            item->hasImage = MakeImage("Got", cell);
        }
        auto* w = root->AddComponent<DailyBonusCtrl>();
        // One amount per cell in cell order, so index 2 pays 300.
        w->addCoins = {100, 200, 300, 400, 500};
        w->todayRewardState = Node("Claim", root);
        w->watchADState = Node("Video", root);
        w->hasState = Node("Done", root);
        w->FreshDayText();
        for (auto& cell : w->list) cell->dailyManage = w;
        Frames(1);
        return w;
    }
    // Opens the window on that date, claims when asked, closes it; the cell it offered.
    int Visit(DailyBonusCtrl* w, int y, int m, int d, bool claim) {
        SetDate(y, m, d);
        // ShowWindow is a toggle, so the window must be closed when Visit starts; the second call
        // below closes it again for the next visit.
        w->ShowWindow();
        if (claim) w->FirstGetReward();
        // Stays -1 when the offered cell is not in the list, which no expected index matches.
        int index = -1;
        for (size_t i = 0; i < w->list.size(); ++i)
            if (w->list[i] == w->nowDay) index = static_cast<int>(i);
        w->ShowWindow();  // closes
        return index;
    }
};

TEST_F(DailyWindowTest, TheCellsFollowCalendarDaysAndPayOncePerDay) {
    // One window serves all the steps, so saved state and the window's own fields both carry over
    // from date to date.
    DailyBonusCtrl* w = MakeWindow();
    SetMoney(0);
    struct Step {
        int y, m, d;
        bool claim;
        int wantCell, wantMoney;
    } steps[] = {
        {2026, 6, 1, true, 0, 100},     // first start
        {2026, 6, 2, true, 1, 300},     // the next day
        {2026, 6, 2, true, 1, 300},     // the same day again: nothing more
        {2026, 6, 4, true, 0, 400},     // a missed day starts again
        {2026, 6, 5, true, 1, 600},
        {2026, 6, 6, true, 2, 900},
        {2026, 6, 7, true, 3, 1300},
        {2026, 6, 8, true, 4, 1800},
        {2026, 6, 9, false, 0, 1800},   // after the last cell: the first again
        {2026, 12, 31, true, 0, 1900},
        {2027, 1, 1, true, 1, 2100},    // across New Year the streak goes on
        {2028, 1, 1, true, 0, 2200},    // a year later is another day
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.y) + "-" + std::to_string(s.m) + "-" + std::to_string(s.d));
        EXPECT_EQ(Visit(w, s.y, s.m, s.d, s.claim), s.wantCell);
        EXPECT_EQ(Money(), s.wantMoney);
        // Opening alone saves the cell: on 9 June nothing is claimed, yet index 0 replaces 4.
        EXPECT_EQ(Prefs::GetInt("DailyBouns"), s.wantCell);
        if (s.claim) {
            EXPECT_EQ(Prefs::GetInt("DailyBounsDay"), DayNumber(s.y, s.m, s.d));
            EXPECT_FALSE(Prefs::HasKey("NowDay")) << "the daily panel's day is its own";
            EXPECT_EQ(Prefs::GetInt("DailyTodayGet"), 1);
        }
    }
}

TEST_F(DailyWindowTest, TheVideoPaysTheDaysCoinsOnceAfterTheClaim) {
    DailyBonusCtrl* w = MakeWindow();
    SetMoney(0);
    SetDate(2026, 6, 1);
    w->ShowWindow();
    w->WatchReward();
    EXPECT_EQ(Money(), 0) << "no video reward before the day's claim";
    w->FirstGetReward();
    EXPECT_TRUE(w->watchADState->activeSelf());
    // The claim paid 100 and the video pays the same 100 again; the second call adds nothing,
    // hence 200.
    w->WatchReward();
    w->WatchReward();
    EXPECT_EQ(Money(), 200);
    EXPECT_EQ(Prefs::GetInt("DailyCanWatchADGet"), 0);
    EXPECT_TRUE(w->hasState->activeSelf());
    EXPECT_FALSE(w->todayRewardState->activeSelf() || w->watchADState->activeSelf());
}

// A day claimed on the daily panel is still a new day for this window, and the other way round.
TEST_F(DailyWindowTest, TheDailyPanelsDayIsNotTheWindowsDay) {
    DailyBonusCtrl* w = MakeWindow();
    SetMoney(0);
    // Both features last saw 31 May and the window stood at cell 1, so 1 June moves it to cell 2,
    // worth 300.
    Prefs::SetInt("NowDay", DayNumber(2026, 5, 31));
    Prefs::SetInt("DailyBounsDay", DayNumber(2026, 5, 31));
    Prefs::SetInt("DailyBouns", 1);
    EXPECT_EQ(Visit(w, 2026, 6, 1, true), 2);
    EXPECT_EQ(Money(), 300);
    EXPECT_EQ(Prefs::GetInt("NowDay"), DayNumber(2026, 5, 31));
    // The panel's key now already holds 2 June. If the window read it, the day would look spent;
    // instead the window goes on to cell 3, and 300 + 400 = 700.
    Prefs::SetInt("NowDay", DayNumber(2026, 6, 2));
    EXPECT_EQ(Visit(w, 2026, 6, 2, true), 3);
    EXPECT_EQ(Money(), 700);
}

TEST_F(DailyWindowTest, AStoredDayOfTheYearIsReadAsThisYear) {
    DailyBonusCtrl* w = MakeWindow();
    Prefs::SetInt("DailyBounsDay", 151);  // 31 May of 2026, as a day of the year
    Prefs::SetInt("DailyBouns", 2);
    EXPECT_EQ(Visit(w, 2026, 6, 1, false), 3);
    // Even without a claim the old value is replaced by a full day number, so the year is kept
    // from then on.
    EXPECT_EQ(Prefs::GetInt("DailyBounsDay"), DayNumber(2026, 6, 1));
}

// The game's own window, as the debugging screen opens it.
TEST_F(DailyWindowTest, TheGamesWindowOpensPaysTodayAndTheVideoAndCloses) {
    GameObject* canvas = InstantiateResource("DailyBonusCanvas");
    ASSERT_TRUE(canvas);
    auto* w = canvas->GetComponentInChildren<DailyBonusCtrl>();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->list.size(), 5u);
    Frames(1);
    EXPECT_EQ(w->transform()->localPosition().y, -10000) << "out of sight until opened";
    SetMoney(0);
    w->ShowWindow();
    EXPECT_EQ(w->transform()->localPosition().y, 0);
    EXPECT_TRUE(w->todayRewardState->activeSelf());
    w->FirstGetReward();
    EXPECT_TRUE(w->watchADState->activeSelf());
    // Runs the button's callback directly, in place of playing a video to its end.
    w->WatchADsReward->finishWatchAdAction();
    EXPECT_EQ(Money(), 200);
    EXPECT_TRUE(w->hasState->activeSelf());
    w->ShowWindow();
    EXPECT_FALSE(w->isActivate);
}

}  // namespace
