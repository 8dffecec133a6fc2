#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class RectTransform;

// Screen points and rect transforms on screen-space canvases (world coordinates are pixels).
struct RectTransformUtility {
    // The point of the rect's plane under a screen point, in the rect's local space. False when
    // the plane is edge-on to the screen.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
    static Vector2 WorldToScreenPoint(const Vector3& worldPoint) { return Vector2(worldPoint.x, worldPoint.y); }
};

}  // namespace engine
