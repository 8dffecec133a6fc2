/*
 * Settles what an object's layout components ask for into one number per property. Among active
 * elements with a non-negative answer the highest priority wins, and the largest value wins a tie.
 */
#include "engine/canvas/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"

namespace engine {

float LayoutUtility::GetLayoutProperty(const RectTransform* rect, LayoutProperty property, float defaultValue) {
    if (!rect) return defaultValue;
    float best = defaultValue;
    int bestPriority = INT_MIN;
    for (auto& c : rect->gameObject()->components()) {
        auto* e = ComponentCast<ILayoutElement>(c.get());
        if (!e || !c->isActiveAndEnabled()) continue;
        int priority = e->LayoutPriority();
        // Checked before LayoutValue, which for a group means a full calculation.
        if (priority < bestPriority) continue;
        float v = e->LayoutValue(property);
        // Skipped before bestPriority rises, so a priority 1 element answering -1 does not hide a
        // priority 0 element answering 80.
        if (v < 0) continue;
        if (priority > bestPriority) {
            best = v;
            bestPriority = priority;
        } else {
            best = std::max(best, v);
        }
    }
    return best;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return GetLayoutProperty(rect, axis == 0 ? LayoutProperty::MinWidth : LayoutProperty::MinHeight, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float preferred =
        GetLayoutProperty(rect, axis == 0 ? LayoutProperty::PreferredWidth : LayoutProperty::PreferredHeight, 0);
    // A preferred 50 with a minimum of 80 gives 80.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return GetLayoutProperty(rect, axis == 0 ? LayoutProperty::FlexibleWidth : LayoutProperty::FlexibleHeight, 0);
}

}  // namespace engine
