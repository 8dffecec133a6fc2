/*
 * Gives canvas tests a fresh engine and screen, helpers that place rects and images, and
 * components that record pointer events. Recorders attached through the fixture append to one
 * shared list, so a test can compare the order of events across several objects. Pointer input
 * itself comes from the base fixture, which steps a frame after each press, move or release.
 */
#pragma once
// Builds small canvases in code and drives the pointer the way a player would.
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace canvastest {

// Writes the press and hover events it gets as "<event> <object>".
class PointerLog : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler {
public:
    // Not owned. While it is null, events are dropped; the fixture points it at its own list,
    // which must outlive the component.
    std::vector<std::string>* log = nullptr;

    void OnPointerDown(engine::PointerEventData&) override { Write("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Write("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Write("click"); }
    void OnPointerEnter(engine::PointerEventData&) override { Write("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Write("exit"); }

protected:
    // Objects are told apart by name alone, so those recorded in one test need different names.
    void Write(const std::string& what) {
        if (log) log->push_back(what + " " + gameObject()->name);
    }
};

// The same, and drags.
class DragLog : public PointerLog,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
public:
    std::vector<engine::Vector2> dragDeltas;
    // Overwritten on each drag event, so it holds what the last one reported.
    bool draggingSeenInDrag = false;

    void OnBeginDrag(engine::PointerEventData&) override { Write("begin-drag"); }
    void OnDrag(engine::PointerEventData& e) override {
        Write("drag");
        dragDeltas.push_back(e.delta);
        draggingSeenInDrag = e.dragging;
    }
    void OnEndDrag(engine::PointerEventData&) override { Write("end-drag"); }
};

class CanvasTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::Reset();  // 1280 x 720
    }
    // Undoes any screen size a test has set, so it does not carry over into the next test.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Screen::Reset();
    }

    engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* go = engine::GameObject::Create(name, scene);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        return go;
    }

    // A rect under parent (a root without one); with equal anchors sizeDelta is the size.
    engine::RectTransform* MakeRect(const std::string& name, engine::GameObject* parent, engine::Vector2 anchorMin,
                                    engine::Vector2 anchorMax, engine::Vector2 anchoredPosition,
                                    engine::Vector2 sizeDelta, engine::Vector2 pivot = {0.5f, 0.5f}) {
        auto* go = engine::GameObject::Create(name, scene);
        // With false, the child keeps its local values instead of being adjusted to hold its world
        // position.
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
    // Corners 0 and 2 are diagonal, so their midpoint is the centre whatever the pivot: (100, 50)
    // and (300, 150) give (200, 100).
    static engine::Vector2 CentreOnScreen(const engine::RectTransform* rect) {
        engine::Vector3 c[4];
        rect->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }

    // A raycast target of the given size centred at a point of a full-screen canvas.
    engine::Image* MakeImageAt(const std::string& name, engine::GameObject* parent, engine::Vector2 centre,
                               engine::Vector2 size) {
        // Both anchors sit at the parent's (0, 0) corner, so the position counts from there: on a
        // 1280 x 720 canvas the middle is {640, 360}, where MakeCentred would take {0, 0}.
        auto* rt = MakeRect(name, parent, {0, 0}, {0, 0}, centre, size);
        return rt->gameObject()->AddComponent<engine::Image>();
    }

    PointerLog* Log(engine::GameObject* go) {
        auto* l = go->AddComponent<PointerLog>();
        l->log = &events;
        return l;
    }
    // Attach this instead of Log, not as well: it already records presses and hovers, so both on
    // one object would write those twice.
    DragLog* LogDrags(engine::GameObject* go) {
        auto* l = go->AddComponent<DragLog>();
        l->log = &events;
        return l;
    }

    // Needs a current event system, since the result is used without a null check.
    engine::GameObject* TopAt(engine::Vector2 p) { return engine::EventSystem::current()->RaycastTop(p); }

    std::vector<std::string> events;
};

}  // namespace canvastest
