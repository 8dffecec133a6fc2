/*
 * Builds small UI scenes in code for tests and feeds pointer input to the engine one frame at a
 * time. SetUp and TearDown reset the screen around the base fixture's work, so a size changed by
 * one test does not carry into the next. The pointer helpers share one stored position: Press and
 * MoveTo set it, MoveBy adds to it and Release lets go there. A drag is therefore a Press, some
 * moves and a Release, in that order.
 */
#pragma once
// Small canvases built in code, and a pointer driven the way a player's finger moves.
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace uitest {

class UiCanvasTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::Reset();  // 1280 x 720
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Screen::Reset();
    }

    engine::GameObject* MakeCanvas(const std::string& name = "Canvas") {
        auto* go = engine::GameObject::Create(name, scene);
        go->AddComponent<engine::Canvas>();
        return go;
    }

    // With equal anchors sizeDelta is the size.
    engine::RectTransform* MakeRect(const std::string& name, engine::GameObject* parent, engine::Vector2 anchorMin,
                                    engine::Vector2 anchorMax, engine::Vector2 anchoredPosition,
                                    engine::Vector2 sizeDelta, engine::Vector2 pivot = {0.5f, 0.5f}) {
        auto* go = engine::GameObject::Create(name, scene);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        auto* rt = engine::RectTransform::Ensure(go);
        rt->SetPlacement(anchorMin, anchorMax, anchoredPosition, sizeDelta);
        rt->SetPivot(pivot);
        return rt;
    }
    // A rect of the given size centred at a point of its parent's rect (measured from the centre).
    engine::RectTransform* MakeCentred(const std::string& name, engine::GameObject* parent,
                                       engine::Vector2 position, engine::Vector2 size) {
        return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }

    static engine::Vector2 CentreOnScreen(const engine::RectTransform* rect) {
        // Corners 0 and 2 are diagonal opposites, so their mean is the centre wherever the pivot
        // lies.
        engine::Vector3 c[4];
        rect->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }

    void Press(engine::Vector2 p) {
        // The position is set before the button, so the frame that sees the press already has the
        // pointer at p.
        engine::Input::SetMousePosition(p);
        engine::Input::SetMouseButton(0, true);
        Frames(1);
        pointer = p;
    }
    void MoveTo(engine::Vector2 p) {
        engine::Input::SetMousePosition(p);
        Frames(1);
        pointer = p;
    }
    // Steps add up: a Press at (100, 100) and two moves by (0, 50) end at (100, 200).
    void MoveBy(engine::Vector2 d) { MoveTo(pointer + d); }
    void Release() {
        engine::Input::SetMousePosition(pointer);
        engine::Input::SetMouseButton(0, false);
        Frames(1);
    }
    void Click(engine::Vector2 p) {
        Press(p);
        Release();
    }

    engine::Vector2 pointer;
};

}  // namespace uitest
