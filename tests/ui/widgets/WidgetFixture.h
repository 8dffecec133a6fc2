#pragma once
// A menu scene for widget tests: a "Parent" canvas, the widget manager, panels from a fixture
// widget database, and a pointer driven the way a player drives it.
#include <cmath>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"
#include "ui/widgets/Widget.h"
#include "ui/widgets/WidgetManager.h"

namespace widgettest {

using Tolvane::Widget::Widget;
using Tolvane::Widget::WidgetManager;
using Tolvane::Widget::WidgetName;

// Fixture databases (tests/ui/widgets/fixtures/<name>):
//   "Stack": ShopPanle pooled, SettingPanel dialog, DailyPanel pooled dialog (all fading in and
//            out with a widget tween), TopBar plain without tween, StuntPanel a template without
//            a widget, LevelSelectPanel a missing template.
//   "Tabs":  ShopPanle a tabbed composite (tabs SettingPanel, DailyPanel, StuntPanel), TopBar plain.
class WidgetTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::Reset();
        UseDatabase("Stack");
        parent = MakeCanvas("Canvas", 0);
        parent->tag = "Parent";
        manager = engine::GameObject::Create("WidgetManager", scene)->AddComponent<WidgetManager>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Screen::Reset();
        engine::Resources::SetRoot("data/Resources");
    }

    static void UseDatabase(const std::string& name) {
        engine::Resources::SetRoot(GAME_SOURCE_DIR "/tests/ui/widgets/fixtures/" + name);
    }

    engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
        auto* go = engine::GameObject::Create(name, scene);
        go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return go;
    }

    // A clickable button centred at a screen point.
    engine::Button* MakeButton(const std::string& name, engine::GameObject* canvas, engine::Vector2 centre) {
        auto* go = engine::GameObject::Create(name, scene);
        go->transform()->SetParent(canvas->transform(), false);
        auto* rt = engine::RectTransform::Ensure(go);
        rt->SetPlacement({0, 0}, {0, 0}, centre, {120, 60});
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }


    // On screen: switched on and faded fully in.
    static bool Shown(Widget* w) {
        if (!w || !w->gameObject()->activeInHierarchy()) return false;
        auto* group = w->GetComponent<engine::CanvasGroup>();
        return !group || std::abs(group->alpha() - 1.0f) < 1e-3f;
    }
    static bool Clickable(Widget* w) {
        auto* group = w ? w->GetComponent<engine::CanvasGroup>() : nullptr;
        return group && group->interactable;
    }

    engine::GameObject* parent = nullptr;
    WidgetManager* manager = nullptr;
};

}  // namespace widgettest
