/*
 * Limits pointer hits to the object's rect and marks the canvas structure when the mask is
 * switched on or off.
 */
#include "engine/canvas/Mask.h"

#include "engine/canvas/Canvas.h"

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/RectTransformUtility.h"
#include "engine/core/Registration.h"

namespace engine {

bool Mask::IsRaycastLocationValid(Vector2 screenPoint) const {
    // A mask that is off, or has no rect to test, lets every point through.
    if (!isActiveAndEnabled()) return true;
    auto* rt = ComponentCast<RectTransform>(transform());
    return !rt || RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint);
}

void Mask::OnEnable() { Canvas::MarkStructure(transform()); }

void Mask::OnDisable() { Canvas::MarkStructure(transform()); }

void Mask::Reflect(TypeInfo<Mask>& t) { t.field("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Mask, "Mask")
