/*
 * Measures and places children in a row or a column, isVertical telling which. CalcAlongAxis
 * totals the minimum, preferred and flexible sizes; along the line SetChildrenAlongAxis calls it
 * again to share out the real size, then moves a running position from child to child. Both take a
 * child's sizes from GetChildSizes, so measuring and placing agree. Across the line each child is
 * fitted on its own.
 */
#include "engine/canvas/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/canvas/LayoutUtility.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Registration.h"

namespace engine {

// Reverses a local copy. Only placing uses it, since the sums and maxima of measuring do not
// depend on order.
std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::OrderedChildren() const {
    auto children = rectChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    return children;
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
    if (controlSize) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // A child whose size is not controlled asks for exactly the size it has, so it does not
        // shrink.
        min = preferred = child->sizeDelta()[axis];
        flexible = 0;
    }
    // Raises the share to at least 1, even for a child that is not controlled: its cell then grows
    // around it.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical, float& totalMin, float& totalPreferred,
                                                    float& totalFlexible) const {
    float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    totalMin = totalPreferred = combinedPadding;
    totalFlexible = 0;
    // Across the row (heights of a horizontal group) the largest child counts; along it they add up.
    bool across = isVertical != (axis == 1);
    auto children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        // The scaled size is the room the child takes up; SetChildrenAlongAxis advances its
        // position by the same scaled amount.
        if (useScale) {
            float s = child->localScale()[axis];
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (across) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added one gap too many: 3 children with spacing 10 added 30 where 20 is wanted.
    // Without children there is no gap to take back.
    if (!across && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Preferred never ends up below the minimum, so the divisor of the interpolation in
    // SetChildrenAlongAxis cannot be negative.
    totalPreferred = std::max(totalMin, totalPreferred);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    Rect r = rectTransform()->rect();
    float size = axis == 0 ? r.width : r.height;
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    float paddingOnAxis = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool across = isVertical != (axis == 1);
    auto children = OrderedChildren();
    auto scaleOf = [&](RectTransform* c) { return useScale ? c->localScale()[axis] : 1.0f; };

    if (across) {
        float inner = size - paddingOnAxis;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            float scale = scaleOf(child);
            float required = std::clamp(inner, min, flexible > 0 ? size : preferred);
            float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is shifted inside its cell: required 150, child 100
                // and alignment 0.5 give 25.
                float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell * scale);
            }
        }
        return;
    }

    float totalMin, totalPreferred, totalFlexible;
    CalcAlongAxis(axis, isVertical, totalMin, totalPreferred, totalFlexible);
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0;
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        // With no flexible child the surplus goes to nobody, and the whole block is aligned
        // instead. Otherwise a surplus of 200 over a total flexible of 2 gives 100 for each unit
        // of flexible.
        if (totalFlexible == 0)
            pos = GetStartOffset(axis, totalPreferred - paddingOnAxis);
        else
            flexibleMultiplier = surplus / totalFlexible;
    }
    float minMaxLerp = 0;
    // Short of the preferred total, children move towards their minimum by one common fraction:
    // size 200 between totals of 100 and 300 gives 0.5. Below the minimum total it stays 0 and the
    // children run past the edge. Equal totals are left out because they would divide by zero.
    if (totalMin != totalPreferred)
        minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float scale = scaleOf(child);
        // The last term counts only when there is surplus: minimum 50, preferred 100, fraction 1,
        // flexible 1 and multiplier 100 give 200.
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell * scale);
        }
        pos += childSize * scale + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Reflect(TypeInfo<HorizontalOrVerticalLayoutGroup>& t) {
    t.base<LayoutGroup>()
        .field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .field("childScaleWidth", &HorizontalOrVerticalLayoutGroup::childScaleWidth)
        .field("childScaleHeight", &HorizontalOrVerticalLayoutGroup::childScaleHeight)
        .field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::HorizontalOrVerticalLayoutGroup, "HorizontalOrVerticalLayoutGroup")
