// The tween components built from a scene file, wired to each other the way screens wire them.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectBuilder.h"
#include "tests/ui/tween/UiTestFixture.h"
#include "ui/tween/UITBtnTrigger.h"
#include "ui/tween/UITween.h"
#include "ui/tween/UITweenList.h"
#include "ui/tween/WidgetUITween.h"

using namespace engine;

namespace {

// Four objects under one canvas, wired by id. ShopButton plays the name "Shop", and the end event
// of that tween calls ShowUIByName on the component whose id is "title". That reference stands
// before the object it points to, so the builder must cope with ids that come later in the text.
// The type string picks the component: "Tolvane.Widget.UITween" gives the widget tween, plain
// "UITween" the scene tween.
const char* kScreen = R"([
  {"name": "Screen", "components": [{"type": "Canvas"}], "children": [
    {"name": "ShopPanel",
     "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [640, 360]},
     "components": [{"type": "Tolvane.Widget.UITween", "id": "shopTween", "tweenName": "Shop", "tweenType": "uiScale",
                     "showStartScale": [0, 0, 0], "showTargetScale": [1, 1, 1], "hideScale": [0, 0, 0],
                     "showTime": 0.4, "showEase": "OutBack", "showLoopType": "Yoyo",
                     "TweenOverEvent": [{"target": {"$ref": "title"}, "method": "ShowUIByName"}]}]},
    {"name": "Title",
     "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [640, 600]},
     "components": [{"type": "UITween", "id": "title", "tweenName": "Title", "tweenType": "uiPosition",
                     "showStartPosition": [640, 800, 0], "showTargetPosition": [640, 600, 0]},
                    {"type": "TweenSaver", "tween": {"$ref": "title"}}]},
    {"name": "Steps", "components": [{"type": "Tolvane.Widget.UITweenList", "showInterval": 0.25,
                                      "elementList": [{"delayTime": 0.5, "items": [{"$ref": "shopTween"}]}]}]},
    {"name": "ShopButton",
     "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 100]},
     "components": [{"type": "Image"},
                    {"type": "Tolvane.Widget.UITBtnTrigger", "eventType": "OnDown", "ids": ["Shop"]}]}
  ]}
])";

class SceneFileTest : public uitest::UiTest {};

TEST_F(SceneFileTest, PressingTheShopButtonPlaysTheShopAndItsEndShowsTheTitle) {
    // Capturing starts before the build, so that warnings raised while the fields are read are
    // counted below.
    engine::Log::Capture log;
    std::vector<GameObject*> roots = ObjectBuilder::BuildAll(Json::parse(kScreen), scene, nullptr);
    ASSERT_EQ(roots.size(), 1u);
    World::Get().Activate(roots[0]);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << "every field is known";

    auto* shop = GameObject::Find("Screen/ShopPanel")->GetComponent<Tolvane::Widget::UITween>();
    auto* title = GameObject::Find("Screen/Title")->GetComponent<UITween>();
    auto* button = GameObject::Find("Screen/ShopButton")->GetComponent<Tolvane::Widget::UITBtnTrigger>();
    auto* steps = GameObject::Find("Screen/Steps")->GetComponent<Tolvane::Widget::UITweenList>();
    // The test stops here if a component is missing, because the lines below dereference all four
    // pointers.
    ASSERT_TRUE(shop && title && button && steps);
    EXPECT_EQ(shop->showEase, Ease::OutBack);
    EXPECT_EQ(shop->showLoopType, LoopType::Yoyo);
    EXPECT_EQ(button->type, Tolvane::Widget::UITBtnTrigger::UITweenButtonEventType::OnDown);
    EXPECT_EQ(GameObject::Find("Screen/Title")->GetComponent<TweenSaver>()->tween.get(), title);
    ASSERT_EQ(steps->elementList.size(), 1u);
    EXPECT_EQ(steps->elementList[0].items[0].get(), shop);

    // This is the anchored position of ShopButton, measured from the corner that its anchors name.
    // The trigger reacts to OnDown, so the press alone is enough and no Release follows.
    Press({100, 100});
    EXPECT_TRUE(shop->isShow);
    EXPECT_LT(shop->transform()->localScale().x, 0.5f) << "it has only begun to grow";
    // The showTime in the scene is 0.4 s, so the tween has ended and its end event has run when
    // this returns.
    Seconds(0.4);
    EXPECT_EQ(shop->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(title->isShow) << "the shop's end event called the title by name";
    Seconds(0.5);
    EXPECT_EQ(title->GetRectTrandform()->anchoredPosition3D(), Vector3(640, 600, 0));

    // The element's delay of 0.5 s plus the interval of 0.25 s gives the 0.75 s returned. The call
    // also resets the listed tweens at once, as the next two checks show.
    EXPECT_NEAR(steps->ShowTweens(), 0.75f, 1e-5f);
    EXPECT_EQ(shop->transform()->localScale(), Vector3(0, 0, 0)) << "snapped to its start";
    // Start and hide scale are both zero in this scene, so the scale cannot tell the two states
    // apart; the flag can.
    EXPECT_TRUE(shop->isHide);
}

}  // namespace
