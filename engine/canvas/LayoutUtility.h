/*
 * Offers layout size queries by axis, with named width and height shortcuts that forward to them
 * with axis 0 or 1. The axis queries rest on GetLayoutProperty and fall back to 0.
 */
#pragma once
#include "engine/canvas/ILayoutElement.h"

namespace engine {

class RectTransform;

// What the enabled layout elements of an object ask for (axis 0 horizontal, 1 vertical).
struct LayoutUtility {
    // Returns defaultValue for a null rect or when no active element gives a non-negative answer;
    // otherwise the default plays no part, even if larger.
    static float GetLayoutProperty(const RectTransform* rect, LayoutProperty property, float defaultValue);
    static float GetMinSize(const RectTransform* rect, int axis);
    // Never below the minimum.
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }
};

}  // namespace engine
