/*
 * Resizes its own rect to the minimum or preferred size that LayoutUtility reports, one axis per
 * SetLayout call. Switching the fitter on or off marks the canvas structure, so the next pass lays
 * out again.
 */
#include "engine/canvas/ContentSizeFitter.h"

#include "engine/canvas/Canvas.h"

#include "engine/canvas/LayoutUtility.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"

namespace engine {

void ContentSizeFitter::SetLayout(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    auto* rt = ComponentCast<RectTransform>(transform());
    if (mode == FitMode::Unconstrained || !rt) return;
    float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    Rect r = rt->rect();
    // Writes only a size that differs, since rect setters mark the layout as changed and an
    // unchanged write would ask for another pass.
    if ((axis == 0 ? r.width : r.height) != size)
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                      size);
}

// SetLayout does nothing on an object whose transform is not a RectTransform.
void ContentSizeFitter::Awake() { RectTransform::Ensure(gameObject()); }

void ContentSizeFitter::OnEnable() { Canvas::MarkStructure(transform()); }

void ContentSizeFitter::OnDisable() { Canvas::MarkStructure(transform()); }

void ContentSizeFitter::Reflect(TypeInfo<ContentSizeFitter>& t) {
    t.field("horizontalFit", &ContentSizeFitter::horizontalFit).field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::ContentSizeFitter, "ContentSizeFitter")
