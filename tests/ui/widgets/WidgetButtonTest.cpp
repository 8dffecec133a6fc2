/*
 * Clicks on-screen buttons at fixed screen points and checks what that does to the widget
 * manager's stack, then checks a detector that switches objects on and off as the stack changes.
 * The first fixture puts a bar of three buttons over the panels, and its tests click, let time run
 * and read the stack back. The second fixture is parameterised and pushes to the manager directly,
 * without a pointer. A click without a delay changes the stack at once, while button marks and
 * switched objects are read only after a further frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/time/Time.h"
#include "tests/ui/widgets/WidgetFixture.h"
#include "ui/animators/ThreeStateButton.h"
#include "ui/widgets/WidgetButton.h"
#include "ui/widgets/WidgetConflictDetect.h"
#include "ui/widgets/WidgetPopAndCacheButton.h"

using namespace engine;
using Tolvane::Widget::Widget;
using Tolvane::Widget::WidgetName;
using Tolvane::Widget::WidgetPushData;

namespace {

// A top bar on its own canvas above the panels, with a daily button, a shop button and a
// close-all button, as the garage has.
class WidgetButtonTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        GameObject* bar = MakeCanvas("TopBarCanvas", 10);
        daily = MakeWidgetButton("Daily", bar, kDaily, WidgetName::DailyPanel);
        // Only the daily button gets a state mark. The shop button keeps its state item unset, so
        // clicks on it also cover a button that has nothing to mark.
        dailyMark = daily->gameObject()->AddComponent<ThreeStateButton>();
        daily->widgetStateItem = dailyMark;
        shop = MakeWidgetButton("Shop", bar, kShop, WidgetName::ShopPanle);
        Button* closeAll = MakeButton("CloseAll", bar, kCloseAll);
        closeAll->gameObject()->AddComponent<WidgetPopAndCacheButton>();
        Frames(1);
    }

    // The WidgetButton sits on the same object as the Button that takes the click. Its push data
    // is built from the id alone, so the other push options keep their defaults.
    WidgetButton* MakeWidgetButton(const char* name, GameObject* bar, Vector2 at, WidgetName id) {
        Button* b = MakeButton(name, bar, at);
        auto* wb = b->gameObject()->AddComponent<WidgetButton>();
        wb->widgetData = WidgetPushData(id);
        return wb;
    }

    // Index 0 of GetWidget is the top, so the loop counts down from the highest index to list ids
    // in push order. With three widgets it reads 2, 1, 0.
    std::vector<WidgetName> StackIds() const {
        std::vector<WidgetName> ids;
        for (int i = manager->nowStackSize() - 1; i >= 0; --i) ids.push_back(manager->GetWidget(i)->Id());
        return ids;  // bottom first
    }

    // Centres of buttons 120 wide, so the three span x 40 to 160, 240 to 360 and 440 to 560 and a
    // click can hit only one.
    static constexpr Vector2 kDaily{100, 680};
    static constexpr Vector2 kShop{300, 680};
    static constexpr Vector2 kCloseAll{500, 680};
    WidgetButton* daily = nullptr;
    WidgetButton* shop = nullptr;
    ThreeStateButton* dailyMark = nullptr;
};

TEST_F(WidgetButtonTest, PressingPushesThenPopsItsWidgetAndMarksItWhileOnTop) {
    Click(kDaily);
    EXPECT_TRUE(manager->CheckTopWidget(WidgetName::DailyPanel));
    Frames(1);
    EXPECT_TRUE(dailyMark->choosed);

    Click(kDaily);
    EXPECT_EQ(manager->nowStackSize(), 0) << "a press while its widget is on top pops it";
    Frames(1);
    EXPECT_FALSE(dailyMark->choosed);

    // The stack is empty here, so this press pushes the shop; the daily mark must stay off because
    // another widget is on top.
    Click(kShop);
    EXPECT_TRUE(manager->CheckTopWidget(WidgetName::ShopPanle));
    Frames(1);
    EXPECT_FALSE(dailyMark->choosed);
    Click(kDaily);
    EXPECT_TRUE(manager->CheckTopWidget(WidgetName::DailyPanel)) << "another widget on top: the press pushes";
    EXPECT_EQ(manager->nowStackSize(), 1) << "the record does not keep the widget below";
    Frames(1);
    EXPECT_TRUE(dailyMark->choosed);
}

// With the time scale at 0 scaled time stands still, so only a delay counted in real time can end.
// The checks fall at about 0.2 s and 0.4 s, on either side of the 0.3 s delay.
TEST_F(WidgetButtonTest, ADelayedPressActsLaterInRealTimeOnTheStackOfThatMoment) {
    daily->actionDelayTime = 0.3f;
    Time::SetTimeScale(0);
    Click(kDaily);
    Seconds(0.2);
    EXPECT_EQ(manager->nowStackSize(), 0);
    Seconds(0.2);
    EXPECT_TRUE(manager->CheckTopWidget(WidgetName::DailyPanel)) << "the delay runs while the game is paused";

    // At the click the daily panel is on top, so a decision taken now would be a pop. The Pop
    // below empties the stack before the 0.3 s are over, and the press then finds nothing to close
    // and pushes.
    Click(kDaily);
    manager->Pop();  // closed before the delayed press acts
    Seconds(0.5);
    EXPECT_TRUE(manager->CheckTopWidget(WidgetName::DailyPanel)) << "judged when it acts: pushed again";
}

TEST_F(WidgetButtonTest, CloseAllCachesTheStackAndTheNextPressRebuildsIt) {
    manager->PushWidgets(true, true, {WidgetName::ShopPanle, WidgetName::TopBar, WidgetName::DailyPanel});
    Seconds(0.5);
    Click(kCloseAll);
    EXPECT_EQ(manager->nowStackSize(), 0);
    // An assert, because front() on an empty container in the next check would be undefined.
    ASSERT_EQ(WidgetPopAndCacheButton::cacheWidgetCount(), 3);
    EXPECT_EQ(WidgetPopAndCacheButton::cacheWidgets.front().id, WidgetName::ShopPanle) << "bottom first";
    EXPECT_TRUE(WidgetPopAndCacheButton::CheckPushCacheWidgets());
    // Gives the hides time to end before the rebuild. TopBar is not pooled, so its old instance is
    // gone by then, which is why ids are compared below and not pointers.
    Seconds(1);

    Click(kCloseAll);
    EXPECT_EQ(StackIds(), (std::vector<WidgetName>{WidgetName::ShopPanle, WidgetName::TopBar, WidgetName::DailyPanel}));
    EXPECT_EQ(WidgetPopAndCacheButton::cacheWidgetCount(), 0);
    // Only the last widget is snapped visible by a group push; the ones beneath still need time to
    // fade in.
    Seconds(0.5);
    for (int i = 0; i < manager->nowStackSize(); ++i) {
        EXPECT_TRUE(Shown(manager->GetWidget(i))) << i;
    }
    EXPECT_TRUE(Clickable(manager->GetTopWidget()));
}

// ---- the conflict detector ----

struct ConflictCase {
    const char* what;
    bool requireTopWidget;
    // Expected result while TopBar lies over the shop: true if only a shop on top counts as a
    // conflict, false if a shop anywhere on the stack does.
    bool availableWhileCovered;
};

class ConflictTest : public widgettest::WidgetTest, public ::testing::WithParamInterface<ConflictCase> {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        onWhileFree = GameObject::Create("ShopButtonGlow", scene);
        onWhileBusy = GameObject::Create("ShopOpenMark", scene);
        detector = GameObject::Create("Detector", scene)->AddComponent<WidgetConflictDetect>();
        detector->conflictWidgets = {WidgetName::ShopPanle};
        detector->requireTopWidget = GetParam().requireTopWidget;
        // The null entry stands for an unfilled slot: the detector has to pass over it and still
        // switch the other object.
        detector->setActiveItems = {onWhileFree, nullptr};
        detector->setInverseActiveItems = {onWhileBusy};
        Frames(1);
    }
    // Available and Unavailable each check both objects, so they are not opposites: if only one
    // list were switched, both would be false. That is why the test checks the two separately.
    bool Available() const { return onWhileFree->activeSelf() && !onWhileBusy->activeSelf(); }
    bool Unavailable() const { return !onWhileFree->activeSelf() && onWhileBusy->activeSelf(); }

    GameObject* onWhileFree = nullptr;
    GameObject* onWhileBusy = nullptr;
    WidgetConflictDetect* detector = nullptr;
};

TEST_P(ConflictTest, FollowsTheShopOnTheStack) {
    EXPECT_TRUE(Available());
    manager->Push(WidgetName::ShopPanle);
    Frames(1);
    EXPECT_TRUE(Unavailable());
    manager->Push(WidgetName::TopBar);
    Frames(1);
    EXPECT_EQ(Available(), GetParam().availableWhileCovered);
    EXPECT_EQ(Unavailable(), !GetParam().availableWhileCovered);
    manager->PopAllWidgets();
    Frames(1);
    EXPECT_TRUE(Available());
}

INSTANTIATE_TEST_SUITE_P(Widgets, ConflictTest,
                         ::testing::Values(ConflictCase{"OnlyOnTop", true, true},
                                           ConflictCase{"AnywhereOnTheStack", false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
