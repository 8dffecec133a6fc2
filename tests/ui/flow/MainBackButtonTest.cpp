#include <gtest/gtest.h>

#include "core/bus/NotificationCenter.h"
#include "core/flow/ChangeScene.h"
#include "engine/core/Registration.h"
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
    static void Reflect(TypeInfo<UnchooseProbe>& t) { t.method("SetAllUnchoosed", &UnchooseProbe::SetAllUnchoosed); }
};

ENGINE_COMPONENT(UnchooseProbe)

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
    ChangeScene* Changer() {
        GameObject* go = GameObject::Find("changer");
        return go ? go->GetComponent<ChangeScene>() : nullptr;
    }
    MainBackButton* back = nullptr;
    LevelAndScenePanelControl* panel = nullptr;
    UnchooseProbe* probe = nullptr;
};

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

    panel->Show();
    Frames(1);
    EXPECT_FLOAT_EQ(back->transform()->localScale().x, 1);
    EXPECT_FALSE(standIn->activeSelf());
}

}  // namespace
