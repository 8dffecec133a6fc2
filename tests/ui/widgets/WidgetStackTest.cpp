/*
 * Exercises the widget manager's stack with fixture panels: what stays under a new top, which
 * instances are reused or destroyed, what a call that cannot act logs, and how a single widget
 * shows and hides. The tests share the menu scene of the fixture, apart from the last, which
 * builds its own world over the game's data. Stack contents change within the call and are read at
 * once, while fades, switching off and destruction are read after time has run. Widgets that may
 * be destroyed are held in a Ref, which tests false once its object is gone, where a raw pointer
 * would dangle.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Instantiate.h"
#include "tests/ui/widgets/WidgetFixture.h"

using namespace engine;
using widgettest::WidgetTest;
using Tolvane::Widget::Widget;
using Tolvane::Widget::WidgetManager;
using Tolvane::Widget::WidgetName;

namespace {

// ---- what stays beneath a new top ----

struct CoverCase {
    const char* what;
    WidgetName first;
    WidgetName second;
    // Passed as the third argument of the second push: whether the old top may stay on the stack
    // beneath the new one.
    bool lastActive;
    // Passed as the fourth argument: whether the old top still takes clicks once it is covered.
    bool lastInteractive;
    // The expected outcome, kept apart from lastActive because a dialog over a dialog replaces it
    // even when lastActive is true.
    bool firstStays;
};

class CoverTest : public WidgetTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoverTest, WhatStaysBeneathANewTopAndWhatAPopBringsBack) {
    const CoverCase& c = GetParam();
    // The wait after this push lets the first widget fade fully in, so a later change in its
    // visibility comes from the second push.
    Ref<Widget> first = manager->Push(c.first);
    Seconds(0.5);
    Ref<Widget> second = manager->Push(c.second, true, c.lastActive, c.lastInteractive);
    Seconds(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(manager->GetTopWidget(), second.get());
    EXPECT_EQ(manager->nowStackSize(), c.firstStays ? 2 : 1);
    EXPECT_EQ(manager->CheckWidget(c.first), c.firstStays);
    // This holds for SettingPanel too, which is not pooled: being replaced only hides it, whereas
    // a Pop would destroy it when its hide ends.
    ASSERT_TRUE(first) << "a widget that a push replaced stays in the instance list";
    EXPECT_EQ(Shown(first), c.firstStays);
    // Clickability follows the argument alone, even for a replaced widget. In the row with
    // DailyPanel first and both flags true, the panel is off the stack and hidden, yet its group
    // is still interactable.
    EXPECT_EQ(Clickable(first), c.lastInteractive);

    manager->Pop();
    Seconds(1);
    if (c.firstStays) {
        EXPECT_EQ(manager->GetTopWidget(), first.get());
        EXPECT_TRUE(Shown(first));
        EXPECT_TRUE(Clickable(first)) << "the widget that becomes the top is clickable again";
    } else {
        EXPECT_EQ(manager->nowStackSize(), 0) << "a replaced widget does not come back";
        EXPECT_FALSE(Shown(first));
    }
}

// Two rules decide the rows: a dialog over a dialog always replaces it, and in the other pairings
// lastActive decides. SettingPanel and DailyPanel are the dialogs, ShopPanle and TopBar are not.
INSTANTIATE_TEST_SUITE_P(
    Stack, CoverTest,
    ::testing::Values(
        CoverCase{"PanelOverPanelKept", WidgetName::ShopPanle, WidgetName::TopBar, true, false, true},
        CoverCase{"DialogOverPanelKept", WidgetName::ShopPanle, WidgetName::SettingPanel, true, false, true},
        CoverCase{"PanelOverDialogKeptClickable", WidgetName::SettingPanel, WidgetName::TopBar, true, true, true},
        CoverCase{"DialogOverDialogReplaces", WidgetName::SettingPanel, WidgetName::DailyPanel, true, false, false},
        CoverCase{"DialogOverDialogReplacesEvenKeptClickable", WidgetName::DailyPanel, WidgetName::SettingPanel,
                  true, true, false},
        CoverCase{"NotKeptReplaces", WidgetName::ShopPanle, WidgetName::TopBar, false, false, false}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- instances: reuse, deferred destruction, the re-push during a hide ----

class WidgetStackTest : public WidgetTest {};

TEST_F(WidgetStackTest, PushingTheTopAgainChangesNothing) {
    Widget* shop = manager->Push(WidgetName::ShopPanle);
    Seconds(0.5);
    // The two false arguments would hide the old top and make it unclickable if this counted as a
    // new push, so the checks below show that they are ignored.
    EXPECT_EQ(manager->Push(WidgetName::ShopPanle, true, false, false), shop);
    EXPECT_EQ(manager->nowStackSize(), 1);
    EXPECT_TRUE(Clickable(shop)) << "no interactable change";
    Seconds(0.5);
    EXPECT_TRUE(Shown(shop)) << "no hide was played";
}

TEST_F(WidgetStackTest, APooledWidgetIsReusedWithoutANewInstance) {
    Ref<Widget> shop = manager->Push(WidgetName::ShopPanle);
    Seconds(0.5);
    manager->Pop();
    // The stack drops the widget within the call, but its object stays on until the fade has
    // ended, hence the wait before the next checks.
    EXPECT_EQ(manager->nowStackSize(), 0);
    Seconds(1);
    ASSERT_TRUE(shop) << "pooled widgets are kept";
    EXPECT_FALSE(shop->gameObject()->activeSelf()) << "switched off when its hide ended";

    EXPECT_EQ(manager->Push(WidgetName::ShopPanle), shop.get());
    Seconds(0.5);
    EXPECT_TRUE(Shown(shop));
}

// SettingPanel is not pooled and hides in 0.5 s. At 0.2 s it has left the stack but still exists;
// 0.5 s later, at 0.7 s, it is gone while its successor is fully shown.
TEST_F(WidgetStackTest, ANonPooledPopIsDestroyedWhenItsHideEnds) {
    Ref<Widget> setting = manager->Push(WidgetName::SettingPanel);
    Seconds(0.5);
    manager->Pop();
    EXPECT_EQ(manager->nowStackSize(), 0);
    Seconds(0.2);
    ASSERT_TRUE(setting) << "still fading out";
    EXPECT_TRUE(setting->gameObject()->activeInHierarchy());

    // Two instances of the same id exist for a while here. The one on its way out must not be
    // handed back, or the new top would be destroyed when the old hide ends.
    Ref<Widget> again = manager->Push(WidgetName::SettingPanel);
    EXPECT_NE(again.get(), setting.get()) << "a dying widget is not reused";
    Seconds(0.5);
    EXPECT_FALSE(setting) << "destroyed at the end of its hide";
    EXPECT_EQ(manager->GetTopWidget(), again.get());
    EXPECT_TRUE(Shown(again));
}

TEST_F(WidgetStackTest, ANonPooledPopWithoutATweenIsDestroyedAtOnce) {
    Ref<Widget> plain = manager->Push(WidgetName::TopBar);
    manager->Pop();
    // TopBar has no tween to wait for, so a single frame is enough for the destruction to take
    // effect.
    Frames(1);
    EXPECT_FALSE(plain);
}

// The second push comes 0.1 s into a hide of 0.6 s. The 1.5 s wait runs well past the point where
// that hide would have ended, so a leftover end step would have switched the shop off by then.
TEST_F(WidgetStackTest, APooledWidgetPushedAgainDuringItsHideStaysVisible) {
    Ref<Widget> shop = manager->Push(WidgetName::ShopPanle);
    Seconds(0.5);
    manager->Pop();
    Seconds(0.1);  // its hide runs for 0.6 s
    EXPECT_EQ(manager->Push(WidgetName::ShopPanle), shop.get());
    Seconds(1.5);
    ASSERT_TRUE(shop);
    EXPECT_EQ(manager->GetTopWidget(), shop.get());
    EXPECT_TRUE(shop->IsActive());
    EXPECT_TRUE(Shown(shop)) << "the end of the earlier hide must not switch it off or fade it out";
    EXPECT_TRUE(Clickable(shop));
}

TEST_F(WidgetStackTest, APooledWidgetPushedAgainFromLowerDownIsStackedOnce) {
    Ref<Widget> shop = manager->Push(WidgetName::ShopPanle);
    Widget* daily = manager->Push(WidgetName::DailyPanel);
    ASSERT_EQ(manager->nowStackSize(), 2);
    // The shop moves from the bottom to the top instead of being added again: index 0 becomes the
    // shop and index 1 the daily panel. A second entry would survive the two pops below and leave
    // the stack at 1.
    EXPECT_EQ(manager->Push(WidgetName::ShopPanle), shop.get());
    EXPECT_EQ(manager->nowStackSize(), 2);
    EXPECT_EQ(manager->GetWidget(1), daily);
    manager->Pop();
    manager->Pop();
    Seconds(1);
    EXPECT_EQ(manager->nowStackSize(), 0);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
}

TEST_F(WidgetStackTest, APopBelowTheTopTakesOnlyThatWidget) {
    Ref<Widget> shop = manager->Push(WidgetName::ShopPanle);
    Ref<Widget> top = manager->Push(WidgetName::TopBar);
    Seconds(0.5);
    // Pop with an id takes a widget from any depth. The one above keeps its place and stays
    // visible.
    manager->Pop(WidgetName::ShopPanle);
    Seconds(1);
    EXPECT_EQ(manager->nowStackSize(), 1);
    EXPECT_EQ(manager->GetTopWidget(), top.get());
    EXPECT_TRUE(Shown(top));
    EXPECT_FALSE(Shown(shop));
}

TEST_F(WidgetStackTest, PushWidgetsStacksThemAllAndShowsTheLastWithoutTween) {
    Widget* last =
        manager->PushWidgets(true, true, {WidgetName::ShopPanle, WidgetName::TopBar, WidgetName::DailyPanel});
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(manager->nowStackSize(), 3);
    EXPECT_EQ(manager->GetTopWidget(), last);
    EXPECT_TRUE(Shown(last)) << "snapped visible";
    // The widgets beneath play their normal fade, so right after the call only the last is fully
    // visible.
    EXPECT_FALSE(Shown(manager->GetWidget(WidgetName::ShopPanle))) << "still fading in";
    Seconds(0.5);
    EXPECT_TRUE(Shown(manager->GetWidget(WidgetName::ShopPanle)));
}

// The three widgets cover the three ways a pop can end: TopBar has no tween and is destroyed at
// once, SettingPanel is destroyed after its fade, and the pooled ShopPanle is only switched off.
TEST_F(WidgetStackTest, PopAllWidgetsEmptiesTheStackInOneCall) {
    Ref<Widget> shop = manager->Push(WidgetName::ShopPanle);
    Ref<Widget> setting = manager->Push(WidgetName::SettingPanel);
    Ref<Widget> plain = manager->Push(WidgetName::TopBar);
    manager->PopAllWidgets();
    EXPECT_EQ(manager->nowStackSize(), 0);
    Seconds(1);
    EXPECT_FALSE(plain);
    EXPECT_FALSE(setting);
    ASSERT_TRUE(shop);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
}

TEST_F(WidgetStackTest, PopAllWidgetsStopsWhenPanelsReopenEachOther) {
    // Both panels are pushed once so that each has an instance to attach a listener to. They are
    // pooled, so the popped daily panel and its listener survive for the next push.
    Widget* shop = manager->Push(WidgetName::ShopPanle);
    Widget* daily = manager->Push(WidgetName::DailyPanel);
    manager->Pop();
    Ref<WidgetManager> m(manager);
    // Hiding the shop pushes the daily panel and hiding that pushes the shop, so each pop is
    // followed by a push and the stack stays at 1. PopAllWidgets has to notice this and give up
    // with an error, or it would loop forever.
    shop->OnHide.AddListener([m] { m->Push(WidgetName::DailyPanel); });
    daily->OnHide.AddListener([m] { m->Push(WidgetName::ShopPanle); });
    Log::Capture log;
    manager->PopAllWidgets();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "did not shrink"));
    EXPECT_EQ(manager->nowStackSize(), 1);
}

TEST_F(WidgetStackTest, AWidgetFadingOutOutlivesItsManagerSafely) {
    Ref<Widget> setting = manager->Push(WidgetName::SettingPanel);
    Seconds(0.5);
    manager->Pop();
    // The manager goes while the fade is running. The widget must still be destroyed at the end of
    // its hide, so that step cannot depend on the manager being alive.
    Destroy(manager->gameObject());
    Seconds(1);
    EXPECT_FALSE(setting);
}

// ---- pushes that cannot be made ----

struct BadPushCase {
    const char* what;
    WidgetName id;
    // Name of the copy to search for afterwards, or null where the push fails before a copy can be
    // made.
    const char* objectLeftBehind;
};

class BadPushTest : public WidgetTest, public ::testing::WithParamInterface<BadPushCase> {};

TEST_P(BadPushTest, LogsAndLeavesTheStackAsItWas) {
    const BadPushCase& c = GetParam();
    Widget* shop = manager->Push(WidgetName::ShopPanle);
    Seconds(0.5);
    Log::Capture log;
    // The last argument asks for the old top to be replaced. A push that hid it before finding out
    // that the new widget cannot be made would leave the player with no panel at all.
    EXPECT_EQ(manager->Push(c.id, true, false), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, Tolvane::Widget::ToString(c.id)));
    // Time for a wrongly started hide to become visible, and for the removal of an unusable copy
    // to take effect.
    Seconds(1);
    EXPECT_EQ(manager->nowStackSize(), 1);
    EXPECT_EQ(manager->GetTopWidget(), shop);
    EXPECT_TRUE(Shown(shop)) << "the old top was not hidden";
    EXPECT_TRUE(Clickable(shop));
    if (c.objectLeftBehind) {
        bool left = false;
        World::Get().ForEachObject([&](GameObject* go) { left = left || go->name == c.objectLeftBehind; }, true);
        EXPECT_FALSE(left) << "the unusable copy was removed";
    }
}

// The rows fail at successive stages: no database row, a row whose template is missing, and a
// template that can be copied but carries no widget. Only the last leaves an object to clean up.
INSTANTIATE_TEST_SUITE_P(Stack, BadPushTest,
                         ::testing::Values(BadPushCase{"NoRow", WidgetName::None, nullptr},
                                           BadPushCase{"MissingTemplate", WidgetName::LevelSelectPanel, nullptr},
                                           BadPushCase{"TemplateWithoutWidget", WidgetName::StuntPanel,
                                                       "NoWidget(Clone)"}),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- the log lines of operations with nothing to act on ----

struct NothingCase {
    const char* what;
    // With TopBar on the stack the lookup by id runs and finds no shop; without it the call stops
    // at the empty stack and logs a different line.
    bool withPlainOnStack;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // manager as their argument.
    void (*act)(WidgetManager*);
    const char* line;
};

class NothingToPopTest : public WidgetTest, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(NothingToPopTest, LogsAndChangesNothing) {
    const NothingCase& c = GetParam();
    if (c.withPlainOnStack) manager->Push(WidgetName::TopBar);
    int before = manager->nowStackSize();
    // Capturing starts after the preparing push, so that the log lines come from the operation
    // under test.
    Log::Capture log;
    c.act(manager);
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
    EXPECT_EQ(manager->nowStackSize(), before);
}

// The texts are matched literally, colour markup included, so rewording a message in the manager
// means changing it here too.
INSTANTIATE_TEST_SUITE_P(
    Stack, NothingToPopTest,
    ::testing::Values(
        NothingCase{"PopOfAnEmptyStack", false, [](WidgetManager* m) { m->Pop(); },
                    "<color=red>There is no more Widget in stack:</color> -> "},
        NothingCase{"PopByIdOfAnEmptyStack", false, [](WidgetManager* m) { m->Pop(WidgetName::ShopPanle); },
                    "<color=red>There is no more item in stack:</color>"},
        NothingCase{"SetPopOverOfAnEmptyStack", false, [](WidgetManager* m) { m->SetPopOver(WidgetName::ShopPanle); },
                    "<color=red>There is no more item in stack:</color>"},
        NothingCase{"PopByIdNotOnTheStack", true, [](WidgetManager* m) { m->Pop(WidgetName::ShopPanle); },
                    "<color=red>There is no Active Widget by this Id:</color> ShopPanle"},
        NothingCase{"SetPopOverNotOnTheStack", true, [](WidgetManager* m) { m->SetPopOver(WidgetName::ShopPanle); },
                    "<color=red>There is no Active Widget by this Id:</color> ShopPanle"}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- the manager itself ----

TEST_F(WidgetStackTest, ASecondManagerRemovesItself) {
    // The newcomer must remove its whole object, not just its component, and must not take over
    // Instance from the first manager.
    GameObject* extra = GameObject::Create("ExtraManager", scene);
    extra->AddComponent<WidgetManager>();
    Frames(1);
    EXPECT_EQ(GameObject::Find("ExtraManager"), nullptr);
    EXPECT_EQ(WidgetManager::Instance(), manager);
}

TEST_F(WidgetStackTest, WithoutAParentCanvasItSaysSoAndStillPushes) {
    // The first manager has to be gone before another is added, or the new one would remove itself
    // as a duplicate. The frame lets the destruction take effect.
    Destroy(manager->gameObject());
    parent->tag = "Untagged";
    Frames(1);
    // The manager looks for its parent canvas as it is added, so the capture has to be in place
    // before that.
    Log::Capture log;
    auto* lone = GameObject::Create("WidgetManager", scene)->AddComponent<WidgetManager>();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "<color=red>Create new tag Parent & assign it to Canvas(parent):</color>"));
    Widget* shop = lone->Push(WidgetName::ShopPanle);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->transform()->parent(), nullptr) << "placed at the root of the scene";
}

TEST_F(WidgetStackTest, NewWidgetsLandUnderTheParentCanvasFirstOrLast) {
    GameObject* backdrop = GameObject::Create("Backdrop", scene);
    backdrop->transform()->SetParent(parent->transform(), false);
    Widget* shop = manager->Push(WidgetName::ShopPanle);
    // The fifth argument is firstChild. The children start as Backdrop and shop; TopBar goes in at
    // index 0 and moves them to 1 and 2, so the shop is still last of three.
    Widget* plain = manager->Push(WidgetName::TopBar, true, true, false, true);
    EXPECT_EQ(shop->transform()->parent(), parent->transform());
    EXPECT_EQ(plain->transform()->GetSiblingIndex(), 0) << "firstChild draws it beneath its siblings";
    EXPECT_EQ(shop->transform()->GetSiblingIndex(), parent->transform()->childCount() - 1);
}

// ---- one widget's show and hide ----

class OneWidgetTest : public WidgetTest {
protected:
    // Copies a template without the manager, so no pooling or destruction interferes with what
    // Show and Hide do themselves. Gives null if no copy was made or the copy has no widget.
    Widget* Make(const char* path) {
        GameObject* go = Instantiate(Resources::Load<Template>(path), parent->transform());
        return go ? go->GetComponent<Widget>() : nullptr;
    }
};

TEST_F(OneWidgetTest, HideWithTweenSwitchesOffWhenTheTweenEnds) {
    Widget* w = Make("Widget/Setting");  // hides in 0.5 s
    ASSERT_NE(w, nullptr);
    w->Show(false);
    w->Hide(true);
    // The widget counts as inactive from the call on, while its object stays on for the 0.5 s of
    // the tween: still on at 0.4 s, off at 0.6 s.
    EXPECT_FALSE(w->IsActive());
    Seconds(0.4);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(w->gameObject()->activeSelf());
}

TEST_F(OneWidgetTest, HideWithoutAnOwnTweenLeavesTheObjectOn) {
    Widget* w = Make("Widget/Plain");
    // A tween is asked for, but this widget has none whose end could switch the object off. Only
    // the active flag changes.
    w->Hide(true);
    Seconds(1);
    EXPECT_FALSE(w->IsActive());
    EXPECT_TRUE(w->gameObject()->activeSelf());
}

TEST_F(OneWidgetTest, ShowWithoutTweenSnapsVisibleAndClickable) {
    Widget* w = Make("Widget/Setting");
    w->Hide(false);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    // Cleared by hand so that the check below proves Show turns it on again, rather than finding
    // it as the template left it.
    w->GetComponent<CanvasGroup>()->interactable = false;
    w->Show(false);
    EXPECT_TRUE(Shown(w));
    EXPECT_TRUE(Clickable(w));
    EXPECT_TRUE(w->IsActive());
}

// ---- the game's own database ----

TEST(WidgetDatabaseGameData, EveryPushedIdMakesAWidgetWithACanvasGroup) {
    // This test has no fixture to prepare or tidy up, so it resets the engine itself before and
    // after.
    GameLoop::ResetAll();
    Resources::SetRoot("data/Resources");
    World::Get().CreateScene("Garage");
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // The tag has to be set before the manager is added, since that is when the manager looks for
    // its parent canvas.
    canvas->tag = "Parent";
    auto* manager = GameObject::Create("WidgetManager")->AddComponent<WidgetManager>();
    for (WidgetName id :
         {WidgetName::ShopPanle, WidgetName::SettingPanel, WidgetName::DailyPanel, WidgetName::StuntPanel}) {
        SCOPED_TRACE(Tolvane::Widget::ToString(id));
        ASSERT_NE(manager->GetWidgetData(id), nullptr);
        // With lastActive false each push replaces the widget before it, so no id depends on what
        // an earlier one left on the stack.
        Widget* w = manager->Push(id, true, false);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Id(), id);
        EXPECT_NE(w->GetComponent<CanvasGroup>(), nullptr);
        EXPECT_EQ(w->transform()->parent(), canvas->transform());
    }
    GameLoop::ResetAll();
}

}  // namespace
