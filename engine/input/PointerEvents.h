#pragma once
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"

namespace engine {

class GameObject;

// One pointer's state as handed to the handlers below.
struct PointerEventData {
    int pointerId = 0;  // touch finger id; -1 for the primary mouse button
    int button = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    Ref<GameObject> pointerPress;  // the object that took the press
    Ref<GameObject> pointerEnter;  // the object under the pointer
    Ref<GameObject> pointerDrag;   // the object receiving drags
    bool used = false;
    void Use() { used = true; }
};

// Components implement these to answer the event system.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace engine
