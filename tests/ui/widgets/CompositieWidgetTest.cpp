/*
 * Drives a tabbed shop widget through the widget manager and checks which page, tab button and
 * stack entry result. A test pushes the shop with a tab id, waits half a second for the show
 * tweens, then switches tabs or hides their buttons and looks at the pages again. The manager and
 * the database are shared through the fixture, and the database has to be chosen before the first
 * push. Errors are read from a log capture that must exist before the call that logs them.
 */
#include <gtest/gtest.h>

#include "tests/ui/widgets/WidgetFixture.h"
#include "ui/animators/ThreeStateButton.h"
#include "ui/widgets/CompositieWidget.h"

using namespace engine;
using Tolvane::Widget::CompositieWidget;
using Tolvane::Widget::Widget;
using Tolvane::Widget::WidgetName;

namespace {

// The shop composite of the "Tabs" database: tabs SettingPanel, DailyPanel, StuntPanel.
class CompositieWidgetTest : public widgettest::WidgetTest {
protected:
    // The base SetUp comes first, since the database is chosen on the environment it builds.
    void SetUp() override {
        WidgetTest::SetUp();
        UseDatabase("Tabs");
    }
    // Gives null when the pushed widget is not a composite. Pushing while the shop is already on
    // top returns the same object, which the tests use to switch tabs.
    CompositieWidget* OpenShopOn(WidgetName tab) {
        return dynamic_cast<CompositieWidget*>(manager->Push(WidgetName::ShopPanle, tab));
    }
    // Expects the id to be one of the shop's tabs, as the result of GetTabWidget is used without a
    // check.
    static Widget* Page(CompositieWidget* shop, WidgetName id) { return shop->GetTabWidget(id)->tabWidget.get(); }
    static GameObject* TabButton(CompositieWidget* shop, WidgetName id) {
        return shop->GetTabWidget(id)->tabButton->gameObject();
    }
    // The button's "SelectedImage" child shows the chosen look.
    static bool Chosen(CompositieWidget* shop, WidgetName id) {
        return TabButton(shop, id)->transform()->Find("SelectedImage")->gameObject()->activeSelf();
    }
};

TEST_F(CompositieWidgetTest, PushingATabOpensItsCompositeOnThatTab) {
    CompositieWidget* shop = OpenShopOn(WidgetName::DailyPanel);
    ASSERT_NE(shop, nullptr);
    Seconds(0.5);
    EXPECT_EQ(manager->GetTopWidget(), shop);
    EXPECT_TRUE(Shown(Page(shop, WidgetName::DailyPanel)));
    EXPECT_FALSE(Page(shop, WidgetName::SettingPanel)->gameObject()->activeSelf());
    EXPECT_FALSE(Page(shop, WidgetName::StuntPanel)->gameObject()->activeSelf());
    EXPECT_TRUE(Chosen(shop, WidgetName::DailyPanel));
    EXPECT_FALSE(Chosen(shop, WidgetName::SettingPanel));

    // The top check answers to the composite's own id and to its current tab, but not to a tab
    // that is not open.
    EXPECT_TRUE(manager->CheckTopWidget(WidgetName::DailyPanel));
    EXPECT_TRUE(manager->CheckTopWidget(WidgetName::ShopPanle));
    EXPECT_FALSE(manager->CheckTopWidget(WidgetName::SettingPanel));
}

TEST_F(CompositieWidgetTest, PushingAnotherTabOfTheTopCompositeOnlySwitchesTheTab) {
    CompositieWidget* shop = OpenShopOn(WidgetName::DailyPanel);
    Seconds(0.5);
    EXPECT_EQ(OpenShopOn(WidgetName::SettingPanel), shop);
    // The stack still holds the one shop: the second push changed its tab and added no entry.
    EXPECT_EQ(manager->nowStackSize(), 1);
    Seconds(0.5);
    EXPECT_TRUE(Shown(Page(shop, WidgetName::SettingPanel)));
    EXPECT_FALSE(Page(shop, WidgetName::DailyPanel)->gameObject()->activeSelf());
    EXPECT_TRUE(Chosen(shop, WidgetName::SettingPanel));
    EXPECT_FALSE(Chosen(shop, WidgetName::DailyPanel));
    // Later siblings are drawn on top, so the last child index puts the page above the others.
    EXPECT_EQ(Page(shop, WidgetName::SettingPanel)->transform()->GetSiblingIndex(),
              shop->transform()->childCount() - 1)
        << "the current tab draws over the others";
}

TEST_F(CompositieWidgetTest, ChangingToTheCurrentTabDoesNothing) {
    CompositieWidget* shop = OpenShopOn(WidgetName::DailyPanel);
    Seconds(0.5);
    // No frame runs between this call and the check, so a restarted show would still be caught at
    // its start alpha.
    shop->ChangeToWidget(WidgetName::DailyPanel, true, true);
    EXPECT_TRUE(Shown(Page(shop, WidgetName::DailyPanel))) << "no show was restarted from its start alpha";
    EXPECT_TRUE(Chosen(shop, WidgetName::DailyPanel));
}

TEST_F(CompositieWidgetTest, AnUnknownTabIsLoggedAndTheCurrentOneKept) {
    CompositieWidget* shop = OpenShopOn(WidgetName::DailyPanel);
    Seconds(0.5);
    Log::Capture log;
    // This id exists as a widget name but is not one of the shop's three tabs.
    shop->ChangeToWidget(WidgetName::LevelSelectPanel, true, true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, " -> Didn't contain target widget :LevelSelectPanel -> "));
    EXPECT_EQ(shop->CurrentTabId(), WidgetName::DailyPanel);
    Seconds(0.5);
    EXPECT_TRUE(Shown(Page(shop, WidgetName::DailyPanel)));
}

TEST_F(CompositieWidgetTest, HidingTheCurrentTabButtonMovesToTheFirstTabStillShown) {
    CompositieWidget* shop = OpenShopOn(WidgetName::SettingPanel);
    Seconds(0.5);
    // The tabs stand in the order Setting, Daily, Stunt. With the first button gone, Daily is the
    // first one left and becomes current.
    shop->ToggleTabWidget(Page(shop, WidgetName::SettingPanel), false);
    EXPECT_FALSE(TabButton(shop, WidgetName::SettingPanel)->activeSelf());
    EXPECT_EQ(shop->CurrentTabId(), WidgetName::DailyPanel);

    shop->ToggleTabWidget(Page(shop, WidgetName::StuntPanel), false);
    EXPECT_EQ(shop->CurrentTabId(), WidgetName::DailyPanel) << "hiding another tab's button keeps the current tab";
    // Stunt's button is already hidden, so there is nowhere to move to and the current tab must
    // stay valid rather than become empty.
    shop->ToggleTabWidget(Page(shop, WidgetName::DailyPanel), false);
    EXPECT_EQ(shop->CurrentTabId(), WidgetName::DailyPanel) << "no tab button is left: the hidden tab stays current";

    shop->ToggleTabWidget(Page(shop, WidgetName::StuntPanel), true);
    EXPECT_TRUE(TabButton(shop, WidgetName::StuntPanel)->activeSelf());
}

TEST_F(CompositieWidgetTest, ATabIdPushedThroughAPlainWidgetIsLogged) {
    Log::Capture log;
    // The widget is still pushed and ends up on top. Just the tab id is dropped, with an error,
    // because a plain widget has no tabs to open.
    Widget* plain = manager->Push(WidgetName::TopBar, WidgetName::DailyPanel);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(manager->GetTopWidget(), plain);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a tabbed composite"));
}

TEST_F(CompositieWidgetTest, ACompositeThatRefreshesItselfDoesNotRecurse) {
    CompositieWidget* shop = OpenShopOn(WidgetName::DailyPanel);
    // The shop now refreshes itself whenever it refreshes its list, which would go on without end
    // if the nested call were let through. The null entry after it has to be passed over.
    shop->autoUpdateWidgets.emplace_back(shop);
    shop->autoUpdateWidgets.emplace_back(nullptr);
    Frames(3);
    EXPECT_EQ(manager->GetTopWidget(), shop);
}

}  // namespace
