/*
 * Checks the video button with its ten-minute wait, the top bar over the widget stack, and the
 * item buttons and lists. The wait is held in the saved keys CanWatch and LastReTime, so tests
 * move the fixed clock and run a frame to let the button notice. The top bar follows the daily
 * rewards through the static OnGetReward event, and the tests save the reward flags before they
 * raise it. Item tests take the game's own records and change them to get known colours and
 * ownership.
 */
#include <gtest/gtest.h>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"
#include "garage/daily/DailyBonusControl.h"
#include "garage/shop/ItemShop.h"
#include "garage/shop/TopBar.h"
#include "tests/garage/RewardsTestSupport.h"
#include "ui/animators/ThreeStateButton.h"
#include "ui/widgets/WidgetManager.h"

using namespace engine;
using Tolvane::Widget::WidgetManager;
using Tolvane::Widget::WidgetName;

namespace {

class ShopTest : public rewardstest::RewardsTest {
protected:
    ShopWacthAd* MakeShopButton() {
        GameObject* go = Node("WatchForCoins");
        auto* shop = go->AddComponent<ShopWacthAd>();
        shop->text = MakeText("Minutes", go);
        // The text is bound before this frame, in which a new button picks up a wait saved by an
        // earlier one.
        Frames(1);
        return shop;
    }
    // The end of the wait is stored as text, in seconds since the epoch. std::stod throws when the
    // text does not start with a number, so call this only after a valid end was written.
    static double StoredEnd() { return std::stod(Prefs::GetString("LastReTime")); }
    static double Epoch(Clock::time_point t) {
        return std::chrono::duration<double>(t.time_since_epoch()).count();
    }
};

TEST_F(ShopTest, AVideoPaysAThousandCoinsAndTheWaitCountsDownInMinutes) {
    SetMoney(0);
    Clock::SetFixed(At(2026, 2, 19, 10, 0, 0));  // day 50 of the year
    ShopWacthAd* shop = MakeShopButton();
    shop->OnRewardAdCompleted();
    EXPECT_EQ(Money(), 1000);
    EXPECT_EQ(Prefs::GetInt("CanWatch"), 0);
    EXPECT_DOUBLE_EQ(StoredEnd(), Epoch(At(2026, 2, 19, 10, 10, 0)));
    Frames(1);
    EXPECT_EQ(shop->text->text(), "10");
    struct Step {
        int second;  // since 10:00:00
        const char* label;
        bool waiting;
    } steps[] = {{539, "2", true}, {540, "1", true}, {599, "1", true}, {600, "1", false}};
    // Minutes are rounded up: at 539 s there are 61 s left, shown as 2; at 540 s exactly 60, shown
    // as 1. At 600 s the wait is over and the label is not compared.
    for (const Step& s : steps) {
        Clock::SetFixed(At(2026, 2, 19, 10, 0, 0) + std::chrono::seconds(s.second));
        Frames(1);
        EXPECT_EQ(shop->wait, s.waiting) << s.second;
        if (s.waiting) {
            EXPECT_EQ(shop->text->text(), s.label) << s.second;
        }
    }
    EXPECT_EQ(Prefs::GetInt("CanWatch"), 1);
}

TEST_F(ShopTest, TheWaitOutlivesTheScreenAndNeverStretchesPastItsLength) {
    // The wait ends at 00:08 in the next year, so at 00:03 five minutes remain; an end kept
    // without its year would break here.
    Clock::SetFixed(At(2026, 12, 31, 23, 58, 0));
    MakeShopButton()->OnRewardAdCompleted();
    // Back after New Year, still inside the wait: it is restored.
    Clock::SetFixed(At(2027, 1, 1, 0, 3, 0));
    ShopWacthAd* shop = MakeShopButton();
    EXPECT_TRUE(shop->wait);
    EXPECT_EQ(shop->text->text(), "5");
    // The clock set back a day: the wait still ends within its own length.
    const Clock::time_point setBack = At(2026, 12, 31, 0, 3, 0);
    // Seen from 00:03 on 31 December, the stored end is 24 hours and 5 minutes away. It is cut to
    // now + 600 s and saved again.
    Clock::SetFixed(setBack);
    Frames(1);
    EXPECT_EQ(shop->text->text(), "10");
    EXPECT_DOUBLE_EQ(StoredEnd(), Epoch(setBack) + 600);
    Clock::SetFixed(setBack + std::chrono::seconds(600));
    Frames(1);
    EXPECT_FALSE(shop->wait);
    // A stored end that is not a number ends the wait.
    Prefs::SetInt("CanWatch", 0);
    Prefs::SetString("LastReTime", "soon");
    EXPECT_FALSE(MakeShopButton()->wait);
    EXPECT_EQ(Prefs::GetInt("CanWatch"), 1);
}

// The top bar over the widget stack of the test panels.
class TopBarTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        Resources::SetRoot(GAME_SOURCE_DIR "/tests/ui/widgets/fixtures/Stack");
        GameObject* canvas = Node("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->tag = "Parent";
        stack = Node("Widgets")->AddComponent<WidgetManager>();
        GameObject* barGo = Node("TopBar", canvas);
        // Inactive while its fields are filled, so the bar first becomes active with all three
        // buttons bound.
        barGo->SetActive(false);
        bar = barGo->AddComponent<TopBarW>();
        bar->dailyButton = Tab("Daily", barGo);
        bar->settingButton = Tab("Setting", barGo);
        bar->cashButton = Node("Cash", barGo)->AddComponent<Button>();
        barGo->SetActive(true);
        Frames(1);
    }
    ThreeStateButton* Tab(const std::string& name, GameObject* parent) {
        GameObject* go = Node(name, parent);
        go->AddComponent<Button>();
        auto* tab = go->AddComponent<ThreeStateButton>();
        tab->selectedObj = Node("SelectedImage", go);
        tab->redPoint = MakeImage("RedPoint", go);
        return tab;
    }
    bool RedPoint() const { return bar->dailyButton->redPoint->gameObject()->activeSelf(); }
    WidgetManager* stack = nullptr;
    TopBarW* bar = nullptr;
};

TEST_F(TopBarTest, TheDailyButtonTogglesThePanelAndItsRedPointFollowsTheVideoReward) {
    EXPECT_TRUE(RedPoint());
    bar->dailyButton->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(stack->CheckTopWidget(WidgetName::DailyPanel));
    EXPECT_TRUE(bar->dailyButton->choosed);
    // Gives the panel time to open before the second click. The stack is likewise read only a
    // second after closing, while the tab's own state changes at once.
    Seconds(1);
    bar->dailyButton->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(bar->dailyButton->choosed);
    Seconds(1);
    EXPECT_EQ(stack->nowStackSize(), 0);

    bar->cashButton->onClick.Invoke();
    EXPECT_TRUE(stack->CheckTopWidget(WidgetName::ShopPanle));
    EXPECT_FALSE(bar->dailyButton->choosed || bar->settingButton->choosed);

    // Only the normal reward taken: still lit; the video reward: off 3 s later.
    Prefs::SetInt("HasGotReward", 1);
    DailyBonusControl::OnGetReward.Invoke();
    Seconds(3.2);
    EXPECT_TRUE(RedPoint());
    Prefs::SetInt("HasGotADsReward", 1);
    DailyBonusControl::OnGetReward.Invoke();
    // 2.5 s is still inside the 3 s delay; 0.7 s more makes 3.2 s and passes it.
    Seconds(2.5);
    EXPECT_TRUE(RedPoint());
    Seconds(0.7);
    EXPECT_FALSE(RedPoint());
}

struct LookCase {
    ItemBuyButton::ItemType type;
    bool owned;
    Color want;
    bool lockShown;
};

TEST_F(ShopTest, ItemButtonsShowTheirLookAndSellForExactlyThePrice) {
    auto item = RecordDataExtensions::TryGetCustom<ItemRecord>("car2_Paint2");
    ASSERT_TRUE(item && item->unLockItem());
    item->set_paintcolor({0.8f, 0.2f, 0.2f, 1});
    // Without ownership the colour channels are halved, 0.8 to 0.4 and 0.2 to 0.1, while alpha
    // stays 1. The unowned case comes last, which leaves the item locked for the purchase below.
    const LookCase cases[] = {
        {ItemBuyButton::ItemType::paint, true, {0.8f, 0.2f, 0.2f, 1}, false},
        {ItemBuyButton::ItemType::paint, false, {0.4f, 0.1f, 0.1f, 1}, true},
    };
    GameObject* go = Node("ItemButton");
    auto* b = go->AddComponent<ItemBuyButton>();
    b->paintColor = MakeImage("Swatch", go);
    b->carlock = MakeImage("Lock", go);
    b->needmoney = MakeText("Price", go);
    for (const LookCase& c : cases) {
        b->type = c.type;
        item->set_isunlcok(c.owned);
        b->LoadData(item);
        EXPECT_NEAR(b->paintColor->color().r, c.want.r, 1e-5);
        EXPECT_NEAR(b->paintColor->color().g, c.want.g, 1e-5);
        EXPECT_NEAR(b->paintColor->color().a, c.want.a, 1e-5);
        EXPECT_EQ(b->carlock->gameObject()->activeSelf(), c.lockShown);
    }
    const int price = item->unLockItem()->coin();
    EXPECT_EQ(b->needmoney->text(), std::to_string(price));
    // One coin short must refuse and leave the record locked; the exact price must succeed and
    // leave 0.
    SetMoney(price - 1);
    EXPECT_FALSE(b->BuyYes());
    EXPECT_FALSE(item->isunlcok());
    SetMoney(price);
    EXPECT_TRUE(b->BuyYes());
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(item->isunlcok());
    EXPECT_FALSE(b->carlock->gameObject()->activeSelf());
}

TEST_F(ShopTest, AScrollingListSizesItsPlaneAndBuildsOnce) {
    GameObject* plane = Node("Plane");
    auto* list = Node("List")->AddComponent<ItemListCtrl>();
    list->plane = RectTransform::Ensure(plane);
    list->copyobj = Node("Template", plane);
    list->copyobj->AddComponent<ItemBuyButton>();
    list->isScroll = true;
    list->offectDistance = {0, -150};
    Frames(1);
    auto car = RecordDataExtensions::TryGetCustom<CarRecord>("car2");
    ASSERT_GE(car->paint_list.size(), 5u);
    std::vector<std::shared_ptr<ItemRecord>> five(car->paint_list.begin(), car->paint_list.begin() + 5);
    // The second call must not add cells, so the count stays 5. Positions follow the step of -150:
    // the plane is 5 x 150 = 750 high and cell 4 sits at 4 x -150 = -600.
    list->CreatList(five);
    list->CreatList(five);
    EXPECT_EQ(list->list.size(), 5u);
    EXPECT_EQ(list->plane->sizeDelta().x, 140);
    EXPECT_EQ(list->plane->sizeDelta().y, 750);
    EXPECT_EQ(list->list[4]->name, "ItemListInfo_[4]");
    EXPECT_EQ(dynamic_cast<RectTransform*>(list->list[4]->transform())->anchoredPosition().y, -600);
}

}  // namespace
