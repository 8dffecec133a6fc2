/*
 * Copies a pointer event into plain fields, so a reader sees the values as they were when SetData
 * ran.
 */
#include "world/debug/PointerEventDataValue.h"

#include "engine/core/GameObject.h"

void PointerEventDataValue::SetData(const engine::PointerEventData& data) {
    button = data.button;
    clickCount = data.clickCount;
    delta = data.delta;
    dragging = data.dragging;
    eligibleForClick = data.eligibleForClick;
    pointerDrag = data.pointerDrag;
    pointerEnter = data.pointerEnter;
    pointerId = data.pointerId;
    pointerPress = data.pointerPress;
    rawPointerPress = data.pointerPress;
    // An event without a pressed object leaves the previous one in place.
    if (data.pointerPress) lastPress = data.pointerPress;
    position = data.position;
    pressPosition = data.pressPosition;
    IsPointerMoving = data.delta.sqrMagnitude() > 0;
    IsScrolling = scrollDelta.sqrMagnitude() > 0;
}
