#pragma once
// A screen with a canvas and the FWindow anchor, a receiver for dialog answers, and clicks
// through the pointer the way a player makes them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/ScriptHooks.h"
#include "tests/support/CanvasFixture.h"
#include "ui/dialogs/FinalPosition.h"

namespace dialogtest {

// Writes down the answers it is sent.
class DialogAnswerLog : public engine::Behaviour {
public:
    std::vector<std::string> answers;
    void OnBuy() { answers.push_back("OnBuy"); }
    void OnCancel() { answers.push_back("OnCancel"); }
    void OnOther() { answers.push_back("OnOther"); }
    static void Reflect(engine::TypeInfo<DialogAnswerLog>& t);
};

class DialogTest : public canvastest::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        canvas = MakeCanvas("Canvas");
        fwindow = MakeAnchor("FWindow", canvas, FinalPosition::PositionType::FWindow);
    }
    // A full-size rect under parent, registered as an anchor of the given type.
    engine::GameObject* MakeAnchor(const std::string& name, engine::GameObject* parent,
                                   FinalPosition::PositionType type) {
        auto* go = engine::GameObject::Create(name, scene);
        go->transform()->SetParent(parent->transform(), false);
        engine::RectTransform::Ensure(go)->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
        go->AddComponent<FinalPosition>()->positionType = type;
        return go;
    }
    DialogAnswerLog* MakeReceiver(const std::string& name = "Shop") {
        return engine::GameObject::Create(name, scene)->AddComponent<DialogAnswerLog>();
    }

    // Press and release on the middle of the object, one frame each.
    void Click(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        Frames(1);  // lay the canvas out first
        std::optional<engine::Vector2> p = engine::ScriptHooks::screenPoint(go);
        ASSERT_TRUE(p) << go->name << " is not on screen";
        ClickAt(*p);
    }
    void ClickAt(engine::Vector2 p) {
        engine::Input::SetMousePosition(p);
        engine::Input::SetMouseButton(0, true);
        Frames(1);
        engine::Input::SetMouseButton(0, false);
        Frames(1);
    }
    static std::string TextOf(engine::GameObject* go) {
        auto* text = go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
        return text ? text->text() : "<no text>";
    }

    engine::GameObject* canvas = nullptr;
    engine::GameObject* fwindow = nullptr;
    engine::Log::Capture log;
};

}  // namespace dialogtest
