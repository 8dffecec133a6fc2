/*
 * Presses a back button by click, by Escape and by direct call, and checks what each press closes.
 * One accepted press takes off one layer: the top widget first, then the level panel, then a shown
 * screen panel, and with none of these left it starts the change to the back scene. The tests see
 * that last step as an object named "changer" turning up in the world. A probe counts the
 * notification sent along the way, which tells accepted presses from dropped ones.
 */
#include <gtest/gtest.h>

#include "core/bus/NotificationCenter.h"
#include "core/flow/ChangeScene.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "tests/ui/widgets/WidgetFixture.h"
#include "ui/flow/MainBackButton.h"
#include "ui/levels/LevelAndScenePanelControl.h"

using namespace engine;
using namespace widgettest;

// Hears the back button's notification.
class UnchooseProbe : public Behaviour {
public:
    int heard = 0;
    void SetAllUnchoosed() { ++heard; }
    // The fixture subscribes the probe by this string, so the two spellings have to agree.
    static void Reflect(TypeInfo<UnchooseProbe>& t) { t.method("SetAllUnchoosed", &UnchooseProbe::SetAllUnchoosed); }
};

ENGINE_COMPONENT(UnchooseProbe)

// A screen panel outside the widget stack, closed by its "Close" message.
class ClosingPanel : public Behaviour {
public:
    int closed = 0;
    void Close() {
        ++closed;
        // The scale is the only outward sign that the panel has closed, so it is what lets the
        // next press pass over it.
        transform()->SetLocalScale({0, 0, 1});
    }
    static void Reflect(TypeInfo<ClosingPanel>& t) { t.method("Close", &ClosingPanel::Close); }
};

ENGINE_COMPONENT(ClosingPanel)

namespace {


class MainBackButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Resources::SetRoot(GAME_SOURCE_DIR "/data/Resources");  // the game's panels and its "changer"
        back = MakeButton("Back", parent, {100, 100})->gameObject()->AddComponent<MainBackButton>();
        panel = GameObject::Create("LevelPanel", scene)->AddComponent<LevelAndScenePanelControl>();
        probe = GameObject::Create("Probe", scene)->AddComponent<UnchooseProbe>();
        Frames(1);
        NotificationCenter::DefaultCenter()->AddObserver(probe, "SetAllUnchoosed");
    }
    // Null means no scene change has been asked for yet. The lookup is repeated on each call
    // because the object appears only partway through a test.
    ChangeScene* Changer() {
        GameObject* go = GameObject::Find("changer");
        return go ? go->GetComponent<ChangeScene>() : nullptr;
    }
    MainBackButton* back = nullptr;
    LevelAndScenePanelControl* panel = nullptr;
    UnchooseProbe* probe = nullptr;
};

// Of four clicks three count: the first closes the shop and leaves the level panel up, the second
// falls inside the guard, the third hides the panel, the fourth asks for "Cover".
TEST_F(MainBackButtonTest, InnermostLayerFirstThenTheBackSceneWithTheDoublePressGuard) {
    manager->Push(WidgetName::ShopPanle);
    panel->Show();
    Frames(30);
    ASSERT_EQ(manager->nowStackSize(), 1);

    Click({100, 100});
    EXPECT_EQ(manager->nowStackSize(), 0);
    EXPECT_TRUE(panel->isShow);

    Log::Capture log;
    Click({100, 100});  // too soon: dropped
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Ignore Double Click"));
    EXPECT_TRUE(panel->isShow);

    Seconds(1.1);
    Click({100, 100});
    EXPECT_FALSE(panel->isShow);
    EXPECT_EQ(Changer(), nullptr);

    Seconds(1.1);
    Click({100, 100});
    ASSERT_NE(Changer(), nullptr);
    EXPECT_EQ(Changer()->loadName, "Cover");
    EXPECT_EQ(probe->heard, 3);  // every accepted press, none of the dropped one
}

// With the back key on, Escape presses the button; a shown screen panel is told to close after the
// widgets and the level panel, before the back scene.
TEST_F(MainBackButtonTest, TheBackKeyClosesTheScreenPanelsBeforeTheBackScene) {
    auto* dialog = GameObject::Create("BuyDialog", scene)->AddComponent<ClosingPanel>();
    back->backKey = true;
    back->screenPanels = {dialog->gameObject()};
    manager->Push(WidgetName::ShopPanle);
    Frames(30);
    auto press = [&] {
        Seconds(1.1);  // past the double-press guard
        Input::PressKey(KeyCode::Escape);
        // Down and up both happen before the frame runs, so a tap shorter than a frame must still
        // count as a press.
        Input::ReleaseKey(KeyCode::Escape);
        Frames(1);
    };
    press();
    EXPECT_EQ(manager->nowStackSize(), 0) << "the shop first";
    EXPECT_EQ(dialog->closed, 0);
    press();
    EXPECT_EQ(dialog->closed, 1) << "then the dialog";
    EXPECT_EQ(Changer(), nullptr);
    press();
    EXPECT_EQ(dialog->closed, 1) << "a closed panel is not closed again";
    ASSERT_NE(Changer(), nullptr);
    EXPECT_EQ(Changer()->loadName, "Cover");
    EXPECT_EQ(probe->heard, 3);
}

// An empty scene name with no layer open makes the action return false, yet the notification still
// goes out once.
TEST_F(MainBackButtonTest, NothingToDoWithoutABackSceneButStillClearsTheChoice) {
    EXPECT_FALSE(MainBackButton::OnBackAction(back, ""));
    EXPECT_EQ(probe->heard, 1);
    EXPECT_EQ(Changer(), nullptr);
    EXPECT_FALSE(MainBackButton::NeedBackButton(""));
    EXPECT_TRUE(MainBackButton::NeedBackButton("Cover"));
}

TEST_F(MainBackButtonTest, HiddenWhenNeededNotAndItsStandInsShown) {
    GameObject* standIn = GameObject::Create("StandIn", scene);
    standIn->SetActive(false);
    back->backSceneName = "";
    back->checkifNeedItem = true;
    back->conflitItems = {Ref<GameObject>(standIn)};
    Frames(1);
    EXPECT_FLOAT_EQ(back->transform()->localScale().x, 0);
    EXPECT_TRUE(standIn->activeSelf());

    // An open level panel gives the button something to close even without a back scene, so the
    // two swap places again.
    panel->Show();
    Frames(1);
    EXPECT_FLOAT_EQ(back->transform()->localScale().x, 1);
    EXPECT_FALSE(standIn->activeSelf());
}

}  // namespace
