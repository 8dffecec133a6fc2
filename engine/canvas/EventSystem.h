#pragma once
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/input/PointerEvents.h"

namespace engine {

class GameObject;

// Turns pointer input into canvas events, once per frame after input (no scene object needed).
// The pointer is mouse button 0 (pointerId -1), or, while Input::touchSupported, each finger
// (pointerId = fingerId). The object under a pointer is the topmost graphic that takes hits:
// canvases by sorting order, later siblings over earlier ones; raycastTarget false and canvas
// groups with blocksRaycasts false let the pointer through, masks clip. Each event goes to the
// first object from the hit upwards with a handler for it. A click needs press and release on
// the same handler; a drag starts once the pointer has moved pixelDragThreshold pixels, and then
// a pressed control other than the dragged object is released without a click (the dragged
// object itself still gets its click, with `dragging` set). Scroll events carry the wheel in
// `delta`.
class EventSystem {
public:
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);
    bool alreadySelecting() const { return selecting_; }
    // -1: the mouse pointer; while touches are in use, any finger.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The state of a pointer last frame, or null.
    const PointerEventData* GetPointerData(int pointerId) const;

    // The objects under a screen point, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    GameObject* RaycastTop(Vector2 screenPoint) const;

    int pixelDragThreshold = 10;
    bool sendEvents = true;

    // Hit tests run by the frame's pointer handling: a pointer that has not moved over a UI
    // that has not changed keeps its last hit. For diagnostics and tests.
    long pointerRaycasts() const { return pointerRaycasts_; }

    // One frame of pointer handling.
    void Process();
    void Reset();

private:
    struct Pointer {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;
        Ref<GameObject> lastPress;
        float lastPressTime = -1;
        bool held = false;
        bool seen = false;
        bool useThreshold = true;
        // The last hit and what it was found with.
        Ref<GameObject> hit;
        Vector2 hitPosition;
        uint64_t hitVersion = 0;
    };
    void ProcessPointer(Pointer& p, int id, Vector2 position, bool pressed, bool released, Vector2 scroll);
    void Press(Pointer& p, GameObject* hit);
    void Drag(Pointer& p);
    void Release(Pointer& p, GameObject* hit);
    void HandleEnterExit(Pointer& p, GameObject* newEnter);
    void ForgetPointer(Pointer& p);

    std::map<int, Pointer> pointers_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    long pointerRaycasts_ = 0;
    bool fieldsChecked_ = false;
};

}  // namespace engine
