/*
 * Builds the daily panel by hand, sets the calendar, and checks which cell is offered, what a
 * claim pays and what is saved. The coins come from listeners that OpenPanel adds to the cells, so
 * the money total shows how often a claim really fired. The streak lives in saved preferences,
 * which lets a test reopen the panel on another date and carry on. A claim pays and saves at once
 * and its fly-in follows, so several tests wait 2.1 seconds before they read the final state.
 */
#include <gtest/gtest.h>

#include "core/bus/NotificationCenter.h"
#include "engine/canvas/Button.h"
#include "engine/core/Registration.h"
#include "engine/prefs/Prefs.h"
#include "garage/coins/CoinDisplays.h"
#include "garage/daily/DailyBonusControl.h"
#include "tests/garage/RewardsTestSupport.h"

using namespace engine;

namespace {

// Counts the notifications the panel posts.
class PostProbe : public Behaviour {
public:
    int redPoint = 0;
    void FreshRedPointSymbol() { ++redPoint; }
    // The observer is registered by method name, so this reflected name has to match the string
    // passed to AddObserver.
    static void Reflect(TypeInfo<PostProbe>& t) { t.method("FreshRedPointSymbol", &PostProbe::FreshRedPointSymbol); }
};
ENGINE_COMPONENT(PostProbe)

class DailyPanelTest : public rewardstest::RewardsTest {
protected:
    void TearDown() override {
        // The event is static and outlives the panel. A listener left on it would be called in
        // later tests, with references to locals that are gone.
        DailyBonusControl::OnGetReward.RemoveAllListeners();
        RewardsTest::TearDown();
    }
    // Seven cells paying 100, 200, ... and ten times less for the video, as the scene binds them.
    DailyBonusControl* OpenPanel(DailyBonusControl::loopType loop = DailyBonusControl::loopType::restart) {
        // The old panel goes at once, so a reopened one does not share the scene with it. A test
        // that destroys the panel itself must null the pointer before calling this again.
        if (panel) DestroyImmediate(panel);
        panel = Node("DailyPanel");
        for (int i = 0; i < 7; ++i) {
            GameObject* cell = Node("Day" + std::to_string(i + 1), panel);
            auto* item = cell->AddComponent<CoinItem>();
            const int coins = 100 * (i + 1);
            item->nomalReward = MakeText("Normal", cell, "+" + std::to_string(coins));
            auto* anim = item->nomalReward->gameObject()->AddComponent<GetRewardAnim>();
            anim->targetText = item->nomalReward->transform();
            item->ADReward = MakeText("Video", cell, "+" + std::to_string(coins / 10));
            item->ADReward->gameObject()->AddComponent<GetRewardAnim>()->targetText = item->ADReward->transform();
            item->dayText = MakeText("DayText", cell, "DAY" + std::to_string(i + 1));
            item->hasGotRewardShow = Node("Got", cell);
            item->ADRewardShow = Node("VideoOffer", cell);
            item->Int();
            item->todayReward.AddListener([coins] { Main::EarnMoney(coins, false); });
            item->watchADsReward.AddListener([coins] { Main::EarnMoney(coins / 10, false); });
        }
        auto* c = panel->AddComponent<DailyBonusControl>();
        c->dayLoop = loop;
        c->SearchDays();
        c->getRewardButton = Node("Claim", panel)->AddComponent<Button>();
        Frames(1);
        return c;
    }
    CoinItem* CellOf(DailyBonusControl* c, int i) { return dynamic_cast<CoinItem*>(c->dayList[static_cast<size_t>(i)].get()); }

    GameObject* panel = nullptr;
};

TEST_F(DailyPanelTest, TheRowFollowsCalendarDays) {
    SetMoney(0);
    struct Visit {
        int y, m, d;
        // Money is a running total, since money and saved days carry over from visit to visit:
        // 100, then +200 for the second cell, +0 on the repeat, +100 after the gap.
        int wantCell, wantMoney;  // after a normal claim
    } visits[] = {
        {2026, 6, 1, 0, 100},     // first start ever
        {2026, 6, 2, 1, 300},     // the next day
        {2026, 6, 2, 1, 300},     // the same day twice: nothing more
        {2026, 6, 4, 0, 400},     // a missed day starts the row again
        {2026, 12, 31, 0, 500},
        {2027, 1, 1, 1, 700},     // 31 December to 1 January goes on
        {2028, 1, 1, 0, 800},     // a year later is a new day
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(std::to_string(v.y) + "-" + std::to_string(v.m) + "-" + std::to_string(v.d));
        SetDate(v.y, v.m, v.d);
        DailyBonusControl* c = OpenPanel();
        EXPECT_EQ(c->TodayIndex(), v.wantCell);
        c->OnClickGetRewards();
        EXPECT_EQ(Money(), v.wantMoney) << "paid as the claim starts";
        EXPECT_EQ(Prefs::GetInt("HasGotReward"), 1);
        EXPECT_EQ(Prefs::GetInt("NowDay"), DayNumber(v.y, v.m, v.d));
        EXPECT_EQ(Prefs::GetInt("DayNumber"), v.wantCell);
        Seconds(2.1);
        EXPECT_EQ(CellOf(c, v.wantCell)->dayText->text(), "Today");
    }
}

TEST_F(DailyPanelTest, AfterTheLastCellTheLoopRestartsOrKeepsTheLastCell) {
    for (auto loop : {DailyBonusControl::loopType::restart, DailyBonusControl::loopType::continueLastDay}) {
        // Saved again for each mode so both start alike: the seventh cell, index 6, was reached
        // yesterday, and the row has no cell after it.
        Prefs::SetInt("NowDay", DayNumber(2026, 5, 31));
        Prefs::SetInt("DayNumber", 6);
        SetDate(2026, 6, 1);
        EXPECT_EQ(OpenPanel(loop)->TodayIndex(), loop == DailyBonusControl::loopType::restart ? 0 : 6);
    }
}

TEST_F(DailyPanelTest, EachClaimPaysOnceADayAndShowsItsState) {
    SetMoney(0);
    GameObject* probeGo = Node("Probe");
    auto* probe = probeGo->AddComponent<PostProbe>();
    NotificationCenter::DefaultCenter()->AddObserver(probe, "FreshRedPointSymbol");
    int raised = 0;
    DailyBonusControl::OnGetReward.AddListener([&raised] { ++raised; });

    DailyBonusControl* c = OpenPanel();
    EXPECT_EQ(c->getRewardButton->transform()->localScale().x, 1);
    c->FinishWatchAd();  // the video before the normal reward
    EXPECT_EQ(Money(), 10);
    EXPECT_EQ(Prefs::GetInt("HasGotADsReward"), 1);
    EXPECT_EQ(probe->redPoint, 1);
    EXPECT_EQ(raised, 0) << "raised when the fly-in ends";
    Seconds(2.1);
    EXPECT_EQ(raised, 1);
    c->FinishWatchAd();
    EXPECT_EQ(Money(), 10) << "one video reward a day";

    // Two clicks before any time passes count as one claim: 10 + 100 = 110 coins, and the event
    // count goes from 1 to 2, not 3.
    c->OnClickGetRewards();
    c->OnClickGetRewards();
    Seconds(2.1);
    EXPECT_EQ(Money(), 110);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(c->getRewardButton->transform()->localScale().x, 0);
    EXPECT_TRUE(CellOf(c, 0)->hasGotRewardShow->activeSelf());
    EXPECT_TRUE(DailyBonusControl::HasGotAdsReward() && DailyBonusControl::HasGotNomalReward());
}

TEST_F(DailyPanelTest, LeavingDuringTheFlyInKeepsTheClaim) {
    SetMoney(0);
    DailyBonusControl* c = OpenPanel();
    c->OnClickGetRewards();
    Frames(10);
    DestroyImmediate(panel);
    panel = nullptr;
    // Longer than the fly-in, so a second payout still pending from the destroyed panel would show
    // up in the total.
    Seconds(2.5);
    EXPECT_EQ(Money(), 100);
    c = OpenPanel();
    c->OnClickGetRewards();
    Seconds(2.1);
    EXPECT_EQ(Money(), 100) << "the claim was kept, not repeated";
}

TEST_F(DailyPanelTest, TheFirstVisitIsCountedOncePerCalendarDay) {
    struct Step {
        int y, m, d;
        bool want;
    } steps[] = {{2026, 6, 1, true}, {2026, 6, 1, false}, {2026, 6, 2, true}, {2027, 6, 2, true}};
    // Asking also marks the date as visited, so the second call on 1 June is false. The last step
    // has the same day and month as the one before it, and only the year makes it new.
    for (const Step& s : steps) {
        SetDate(s.y, s.m, s.d);
        EXPECT_EQ(DailyBonusControl::TodayIsFirstEnterGame(), s.want) << s.y << "-" << s.m << "-" << s.d;
    }
    // 153 = 31 + 28 + 31 + 30 + 31 + 2, the day of the year; it must still count as today's visit.
    Prefs::SetInt("IsFirstEnter_TodayData", 153);  // 2 June as an older save kept it
    SetDate(2026, 6, 2);
    EXPECT_FALSE(DailyBonusControl::TodayIsFirstEnterGame());
}

TEST_F(DailyPanelTest, TheRowScrollsTodaysCellIntoTheMiddleOfFive) {
    // Cells stand 160 apart and the middle of five is at 320, so the row moves to 320 minus the
    // cell's x. After cell 3, today's is cell 4 at 640, giving -320; cell 0 would give +320 and is
    // held at 0.
    const struct {
        int yesterdaysCell, wantRowX;
    } cases[] = {{-1, 0}, {1, 0}, {3, -320}, {5, -640}};
    for (const auto& c : cases) {
        // A stored day of 0 stands for no earlier claim. The other cases need the fixture's clock
        // at 1 June 2026, the day after the saved one.
        Prefs::SetInt("NowDay", c.yesterdaysCell < 0 ? 0 : DayNumber(2026, 5, 31));
        Prefs::SetInt("DayNumber", c.yesterdaysCell);
        DailyBonusControl* control = OpenPanel();
        auto* row = RectTransform::Ensure(Node("Row", panel));
        for (size_t i = 0; i < control->dayList.size(); ++i) {
            auto* cell = RectTransform::Ensure(control->dayList[i]->gameObject());
            cell->SetParent(row, false);
            cell->SetAnchoredPosition({160.0f * static_cast<float>(i), 0});
        }
        auto* move = panel->AddComponent<DayLayoutMove>();
        move->LayoutRoot = row;
        move->offset_XX = 320;
        Seconds(1.5);
        EXPECT_NEAR(row->anchoredPosition().x, c.wantRowX, 0.5) << "yesterday's cell " << c.yesterdaysCell;
        Prefs::DeleteAll();
    }
}

}  // namespace
