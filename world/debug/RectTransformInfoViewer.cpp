/*
 * Reads a canvas element's layout each frame and works out where its pivot lies in the parent, as
 * a fraction per axis. The three Set methods use that fraction as the new anchor, so the element
 * stays where it is but follows that point when the parent resizes. They take the fraction that
 * the last Update left in valueInfo, while the static helpers work on the element and fraction
 * passed in. CaculateInParentAnchor gathers the inputs and CaculateAnchorPosition does the
 * arithmetic for one axis.
 */
#include "world/debug/RectTransformInfoViewer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"

using engine::RectTransform;
using engine::Vector2;

void RectTransformInfoViewer::RectValueInfo::GetValueInfo(RectTransform* item) {
    // With no element the old values stay.
    if (!item) return;
    anchoredPosition = item->anchoredPosition();
    anchoredPosition3D = item->anchoredPosition3D();
    anchorMax = item->anchorMax();
    anchorMin = item->anchorMin();
    offsetMax = item->offsetMax();
    offsetMin = item->offsetMin();
    pivot = item->pivot();
    rect = item->rect();
    rectSize = {rect.width, rect.height};
    sizeDelta = item->sizeDelta();
    inParentAnchor = CaculateInParentAnchor(item);
}

void RectTransformInfoViewer::RectValueInfo::Reflect(engine::TypeInfo<RectValueInfo>& t) {
    t.field("anchoredPosition", &RectValueInfo::anchoredPosition)
        .field("anchoredPosition3D", &RectValueInfo::anchoredPosition3D)
        .field("anchorMax", &RectValueInfo::anchorMax)
        .field("anchorMin", &RectValueInfo::anchorMin)
        .field("offsetMax", &RectValueInfo::offsetMax)
        .field("offsetMin", &RectValueInfo::offsetMin)
        .field("pivot", &RectValueInfo::pivot)
        .field("rect", &RectValueInfo::rect)
        .field("rectSize", &RectValueInfo::rectSize)
        .field("sizeDelta", &RectValueInfo::sizeDelta)
        .field("inParentAnchor", &RectValueInfo::inParentAnchor);
}

void RectTransformInfoViewer::Reset() { targetRect = gameObject()->GetComponent<RectTransform>(); }

void RectTransformInfoViewer::Update() {
    if (targetRect) valueInfo.GetValueInfo(targetRect.get());
}

void RectTransformInfoViewer::SetHorizontalToParentAnchor() {
    SetToParentAnchorByAxis(targetRect.get(), valueInfo.inParentAnchor, RectTransform::Axis::Horizontal);
}
void RectTransformInfoViewer::SetVerticalToParentAnchor() {
    SetToParentAnchorByAxis(targetRect.get(), valueInfo.inParentAnchor, RectTransform::Axis::Vertical);
}
void RectTransformInfoViewer::SetAllAnchorToParentAnchor() {
    SetToParentAnchorBothAxis(targetRect.get(), valueInfo.inParentAnchor);
}

void RectTransformInfoViewer::SetToParentAnchorByAxis(RectTransform* rect, Vector2 inParentAnchor,
                                                      RectTransform::Axis axis) {
    if (!rect) {
        engine::Log::Error("SetToParentAnchorByAxis Null targetRect value");
        return;
    }
    bool horizontal = axis == RectTransform::Axis::Horizontal;
    // The size is read before the anchors move, because a stretched element's size depends on
    // them; the last call puts it back.
    float size = horizontal ? rect->rect().width : rect->rect().height;
    Vector2 aMin = rect->anchorMin(), aMax = rect->anchorMax(), pos = rect->anchoredPosition();
    if (horizontal) {
        aMin.x = aMax.x = inParentAnchor.x;
        // With both anchors on the pivot's own point, an offset of zero leaves the pivot where it
        // was.
        pos.x = 0;
    } else {
        aMin.y = aMax.y = inParentAnchor.y;
        pos.y = 0;
    }
    rect->SetAnchorMin(aMin);
    rect->SetAnchorMax(aMax);
    rect->SetAnchoredPosition(pos);
    rect->SetSizeWithCurrentAnchors(axis, size);
}

void RectTransformInfoViewer::SetToParentAnchorBothAxis(RectTransform* rect, Vector2 inParentAnchor) {
    if (!rect) {
        engine::Log::Error("SetToParentAnchorByAxis Null targetRect value");
        return;
    }
    // Both sizes are saved first, as in the one-axis version, since changing the anchors can
    // change the rect.
    float width = rect->rect().width, height = rect->rect().height;
    rect->SetAnchorMin(inParentAnchor);
    rect->SetAnchorMax(inParentAnchor);
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
}

Vector2 RectTransformInfoViewer::CaculateInParentAnchor(RectTransform* item) {
    auto* parent = item && item->parent() ? dynamic_cast<RectTransform*>(item->parent()) : nullptr;
    // With no parent that is a RectTransform there is nothing to measure against, so the centre is
    // returned.
    if (!parent) return {0.5f, 0.5f};
    Vector2 size{parent->rect().width, parent->rect().height};
    Vector2 pos = item->anchoredPosition(), aMin = item->anchorMin(), aMax = item->anchorMax(), pivot = item->pivot();
    return {CaculateAnchorPosition(pos.x, size.x, aMin.x, aMax.x, pivot.x),
            CaculateAnchorPosition(pos.y, size.y, aMin.y, aMax.y, pivot.y)};
}

float RectTransformInfoViewer::CaculateAnchorPosition(float currentPosition, float parentSizeValue,
                                                      float contentAnchorMin, float contentAnchorMax,
                                                      float contentPivot) {
    // Guards the division below, as high - low shrinks to zero with the parent.
    if (std::fabs(parentSizeValue) <= 1.401298e-45f) return 0.5f;
    // k is the offset from the anchors' reference point to the parent's centre; the pivot blends
    // the two anchors, 0 taking the min and 1 the max.
    float k = ((0.5f - contentAnchorMax) * contentPivot + (0.5f - contentAnchorMin) * (1 - contentPivot)) *
              parentSizeValue;
    // low and high are the parent's two edges, measured from the same reference point as the
    // position. Size 200, both anchors 0, pivot 0.5 and position 50 give k = 100, low = 0, high =
    // 200 and a result of 0.25.
    float low = k - parentSizeValue * 0.5f;
    float high = parentSizeValue * 0.5f + k;
    // The result isn't clamped: a pivot outside the parent gives less than 0 or more than 1.
    return (currentPosition - low) / (high - low);
}

void RectTransformInfoViewer::Reflect(engine::TypeInfo<RectTransformInfoViewer>& t) {
    t.field("targetRect", &RectTransformInfoViewer::targetRect)
        .field("valueInfo", &RectTransformInfoViewer::valueInfo)
        .method("Reset", &RectTransformInfoViewer::Reset)
        .method("SetHorizontalToParentAnchor", &RectTransformInfoViewer::SetHorizontalToParentAnchor)
        .method("SetVerticalToParentAnchor", &RectTransformInfoViewer::SetVerticalToParentAnchor)
        .method("SetAllAnchorToParentAnchor", &RectTransformInfoViewer::SetAllAnchorToParentAnchor);
}

ENGINE_COMPONENT(RectTransformInfoViewer)
