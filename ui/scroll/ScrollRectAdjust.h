/*
 * Declares a component that holds the state of one scroll view in public fields and keeps the list
 * arithmetic in static functions. The instance methods take no arguments, so they work from the
 * fields, while the statics receive what they need as arguments and can be called without an
 * instance. Several statics come in two forms, one taking plain numbers or an axis and one taking
 * engine objects.
 */
#pragma once
#include "engine/canvas/Event.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"

namespace engine {
// Only pointers and Ref handles to these types appear below, so declarations are enough here. Code
// that calls into them has to include their own headers.
class CanvasGroup;
class GridLayoutGroup;
class LayoutElement;
class LayoutGroup;
class ScrollRect;
}  // namespace engine

// Watches a scroll view: a list pulled past its far end asks for more content (once per pull),
// an idle scrollbar fades out, and the statics do the layout sums of lists built by layout groups.
class ScrollRectAdjust : public engine::Behaviour {
public:
    using Axis = engine::RectTransform::Axis;

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> scrollRectRectTransform;
    engine::Ref<engine::RectTransform> contentRectTransform;
    bool hasSendEvent = false;
    engine::Event<> requestMoreContensEvent;
    bool inOutRangeState = false;
    float minOutRangeDuration = 0.5f;
    float currentOutRangeRangeTime = 0;
    float minOutRangeOffset = 10;
    // These vectors are members and not locals, so their values stay between calls and other code
    // can read them.
    engine::Vector2 scrollRectSize;
    engine::Vector2 contentSize;
    engine::Vector2 contentSizeOffset;
    engine::Vector2 contentHorizontalPositionRange;
    engine::Vector2 contentVerticalPositionRange;
    engine::Vector2 currentContentPosition;
    engine::Vector2 anchorPositionOffset;
    engine::Vector2 pivotPositionOffset;
    float autoHideFadeTime = 1;
    float autoHideScrollInterval = 5;
    // Starts at 0 and not at the 5 of autoHideScrollInterval, so a fresh object has no time left
    // until some code sets it.
    float autoHideScrollIntervalTimeLeft = 0;
    engine::Ref<engine::CanvasGroup> autoHideScrollbarCanvasGroup;

    void InvokeRequestMoreContensEvent();
    void ResetAutoHideTimeLeft();
    bool CheckOutRange();
    void CheckAutoHideScrollBar();
    // Fills the scroll view and its two rects from this object where they are missing.
    void GetItems();

    void Update() override;

    // ---- layout sums ----
    // Allowed anchored positions of a content on one axis; the free travel and the two shifts
    // come back through the out arguments.
    static void GetPositionRange(engine::Vector2& range, float& freeMoveSizeOffset, float& anchorPositionOffset,
                                 float& pivotPositionOffset, float scrollRectSizeValue, float contentSizeValue,
                                 float contentAnchorMin, float contentAnchorMax, float contentPivot);
    // Takes the two rects and an axis in place of the numbers, and hands back the range alone. A
    // caller that also needs the free travel or the shifts has to use the numeric form.
    static void GetPositionRange(engine::Vector2& range, engine::RectTransform* scrollRect,
                                 engine::RectTransform* scrollContent, Axis axis);
    // The first four parameters are non-const references, so the caller must supply real variables
    // even when it wants only the bool.
    static bool CheckAnchorPositionRange(engine::Vector2& range, float& freeMoveSizeOffset,
                                         float& anchorPositionOffset, float& pivotPositionOffset,
                                         float currentPosition, float maxOffset, bool checkMinRange,
                                         float scrollRectSizeValue, float contentSizeValue, float contentAnchorMin,
                                         float contentAnchorMax, float contentPivot);
    static float GetVectorAxisValue(Axis axis, engine::Vector2 vector);
    static Axis GetScrollRectDirectionAxis(engine::ScrollRect* scrollRect);
    static float CaculateLayoutSize(int elementCount, engine::LayoutGroup* layoutGroup,
                                    engine::LayoutElement* layoutElementPreset, engine::ScrollRect* scrollRect,
                                    float additionLayoutSize);
    // Takes the axis and the content rect directly, where the form above takes a ScrollRect.
    static float CaculateLayoutSize(int elementCount, engine::LayoutGroup* layoutGroup,
                                    engine::LayoutElement* layoutElementPreset, Axis axis,
                                    engine::RectTransform* contentRect, float additionLayoutSize,
                                    engine::RectTransform* limitShowAreaRect);
    static float GetMinLayoutSize(int elementCount, engine::Vector2 cellSize, engine::GridLayoutGroup* gridLayoutGroup,
                                  Axis axis, float additionLayoutSize);
    static float GetMinLayoutSize(int elementCount, float elementSize, float elementSpace, float layoutPadding);
    // Takes a length where the plain GetMinLayoutSize takes a count, and returns a count. The
    // other three arguments have the same order and types in both.
    static int GetMaxElementCount(float layoutSize, float elementSize, float elementSpace, float layoutPadding);
    static float GetPaddingValue(engine::LayoutGroup* layoutGroup, Axis axis);
    static float GetElementSizeValue(Axis axis, engine::LayoutElement* layoutElementPreset);
    static float CacualteNormalizedPosition(int elementIndex, int totalElementCount, int singleLineElementCount);

    static void Reflect(engine::TypeInfo<ScrollRectAdjust>& t);

private:
    // Held per object, so each instance starts with nothing reported.
    bool reportedMissingRects_ = false;
};
