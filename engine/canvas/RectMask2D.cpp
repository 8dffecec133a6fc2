/*
 * Limits pointer hits to the object's rect less its padding, and marks the canvas structure when
 * switched on or off.
 */
#include "engine/canvas/RectMask2D.h"

#include "engine/canvas/Canvas.h"

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/RectTransformUtility.h"
#include "engine/core/Registration.h"

namespace engine {

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint) const {
    if (!isActiveAndEnabled()) return true;
    auto* rt = ComponentCast<RectTransform>(transform());
    if (!rt) return true;
    Vector2 local;
    // A point that cannot be mapped into the rect's plane counts as outside.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, local)) return false;
    Rect r = rt->rect();
    // An x range of 0 to 100 with padding.x 10 and padding.z 20 leaves 10 to 80; negative padding
    // widens it.
    Rect inner =
        Rect::MinMaxRect(r.xMin() + padding.x, r.yMin() + padding.y, r.xMax() - padding.z, r.yMax() - padding.w);
    return inner.Contains(local);
}

void RectMask2D::OnEnable() { Canvas::MarkStructure(transform()); }

void RectMask2D::OnDisable() { Canvas::MarkStructure(transform()); }

void RectMask2D::Reflect(TypeInfo<RectMask2D>& t) { t.field("padding", &RectMask2D::padding); }

}  // namespace engine

ENGINE_COMPONENT_AS(engine::RectMask2D, "RectMask2D")
