#include "engine/canvas/RectTransformUtility.h"

#include <cmath>

#include "engine/canvas/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector3& worldPoint) {
    if (!rect) return false;
    // The screen looks along +z: intersect that ray with the rect's plane.
    Vector3 origin = rect->position();
    Vector3 n = rect->forward();
    if (std::fabs(n.z) < 1e-6f) return false;
    float z = origin.z + ((origin.x - screenPoint.x) * n.x + (origin.y - screenPoint.y) * n.y) / n.z;
    worldPoint = Vector3(screenPoint.x, screenPoint.y, z);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
    // A rect scaled flat has no inside: inverting it would map every point onto its pivot.
    Vector3 scale = rect->lossyScale();
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
    Vector3 local = rect->InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    return rect->rect().Contains(local);
}

}  // namespace engine
