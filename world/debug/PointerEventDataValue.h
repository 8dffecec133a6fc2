#pragma once
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/PointerEvents.h"

namespace engine {
class GameObject;
}

// A copy of one pointer event, to look at after the event has moved on. Values the event
// system does not track (cameras, ray-cast results, scrolling) stay at their defaults.
struct PointerEventDataValue {
    int button = 0;
    int clickCount = 0;
    float clickTime = 0;
    engine::Vector2 delta;
    bool dragging = false;
    bool eligibleForClick = false;
    engine::Ref<engine::GameObject> lastPress;
    engine::Ref<engine::GameObject> pointerDrag;
    engine::Ref<engine::GameObject> pointerEnter;
    int pointerId = 0;
    engine::Ref<engine::GameObject> pointerPress;
    engine::Vector2 position;
    engine::Vector2 pressPosition;
    engine::Ref<engine::GameObject> rawPointerPress;
    engine::Vector2 scrollDelta;
    bool useDragThreshold = true;
    engine::Vector3 worldNormal;
    engine::Vector3 worldPosition;
    bool IsPointerMoving = false;
    bool IsScrolling = false;

    void SetData(const engine::PointerEventData& data);
};
