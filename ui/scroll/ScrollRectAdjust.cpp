/*
 * Watches a scroll view and works out layout sizes for its content. Each frame Update fades the
 * scrollbar, then has CheckOutRange compare the content's position with the range given by
 * GetPositionRange; content held past its far end for long enough raises requestMoreContensEvent
 * once. The watching needs the scroll view and both rects, which GetItems can fill in. The layout
 * functions work apart from that state: they add up padding, elements and gaps, and can resize a
 * content rect to the result.
 */
#include "ui/scroll/ScrollRectAdjust.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/GridLayoutGroup.h"
#include "engine/canvas/HorizontalOrVerticalLayoutGroup.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/NumberText.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"

using engine::Log;
using engine::Vector2;

namespace {

// Matches the index order of Vector2, where 0 is x and 1 is y.
int AxisIndex(ScrollRectAdjust::Axis axis) { return axis == ScrollRectAdjust::Axis::Vertical ? 1 : 0; }

// Gaps between n elements: none for an empty list, so an empty list never shrinks below its padding.
float Gaps(int count) { return static_cast<float>(std::max(count - 1, 0)); }

}  // namespace

// ---- per frame ----

void ScrollRectAdjust::InvokeRequestMoreContensEvent() {
    // Set before the listeners run, so they already see the request as sent. Update clears it once
    // the content is back in range.
    hasSendEvent = true;
    requestMoreContensEvent.Invoke();
}

// The interval includes the fade: with an interval of 3 and a fade time of 1, the bar stays full
// for two seconds and fades during the third.
void ScrollRectAdjust::ResetAutoHideTimeLeft() { autoHideScrollIntervalTimeLeft = autoHideScrollInterval; }

// Refreshes the stored sizes, ranges and position, then tells whether the content is past its far
// end on an enabled axis. Pulling it past the near end does not count.
bool ScrollRectAdjust::CheckOutRange() {
    engine::ScrollRect* scroll = scrollRect.get();
    engine::RectTransform* view = scrollRectRectTransform.get();
    engine::RectTransform* content = contentRectTransform.get();
    if (!scroll || !view || !content) {
        // Update calls this every frame; the flag keeps a missing rect from logging each time.
        if (!reportedMissingRects_) {
            reportedMissingRects_ = true;
            Log::Error(gameObject()->name + ": ScrollRectAdjust needs the scroll view and both of its rects",
                       gameObject());
        }
        return false;
    }
    scrollRectSize = view->rect().size();
    contentSize = content->rect().size();
    // May be negative for content smaller than the view. GetPositionRange below overwrites the
    // value with one of at least 0, but only for an enabled axis.
    contentSizeOffset = contentSize - scrollRectSize;
    currentContentPosition = content->anchoredPosition();
    Vector2 anchorMin = content->anchorMin(), anchorMax = content->anchorMax(), pivot = content->pivot();

    bool horizontalOut = false;
    if (scroll->horizontal) {
        GetPositionRange(contentHorizontalPositionRange, contentSizeOffset.x, anchorPositionOffset.x,
                         pivotPositionOffset.x, scrollRectSize.x, contentSize.x, anchorMin.x, anchorMax.x, pivot.x);
        // The right end is reached at the lowest x, so content dragged further left falls below
        // the range's minimum.
        horizontalOut = contentHorizontalPositionRange.x - currentContentPosition.x > minOutRangeOffset;
    }
    bool verticalOut = false;
    if (scroll->vertical) {
        GetPositionRange(contentVerticalPositionRange, contentSizeOffset.y, anchorPositionOffset.y,
                         pivotPositionOffset.y, scrollRectSize.y, contentSize.y, anchorMin.y, anchorMax.y, pivot.y);
        // The bottom end is reached at the highest y, so here the maximum is the limit.
        verticalOut = currentContentPosition.y - contentVerticalPositionRange.y > minOutRangeOffset;
    }
    return horizontalOut || verticalOut;
}

void ScrollRectAdjust::CheckAutoHideScrollBar() {
    engine::CanvasGroup* group = autoHideScrollbarCanvasGroup.get();
    // Once the time is used up the alpha is left alone until ResetAutoHideTimeLeft starts a new
    // countdown.
    if (!group || !(autoHideScrollIntervalTimeLeft > 0)) return;
    autoHideScrollIntervalTimeLeft -= engine::Time::unscaledDeltaTime();
    float left = autoHideScrollIntervalTimeLeft;
    // With a fade time of 0.5 and 0.2 left, the alpha is 0.4. The middle case keeps a fade time of
    // 0 out of the division.
    if (autoHideFadeTime < left) group->SetAlpha(1);
    else if (autoHideFadeTime <= 0) group->SetAlpha(0);
    else group->SetAlpha(engine::Mathf::Clamp01(left / autoHideFadeTime));
}

void ScrollRectAdjust::GetItems() {
    if (!scrollRect) scrollRect = GetComponent<engine::ScrollRect>();
    engine::ScrollRect* scroll = scrollRect.get();
    if (!scroll) return;
    // If either rect is missing both are taken from the scroll view, so they belong together; a
    // pair already set is kept.
    if (!scrollRectRectTransform || !contentRectTransform) {
        scrollRectRectTransform = dynamic_cast<engine::RectTransform*>(scroll->transform());
        contentRectTransform = scroll->content;
    }
}

void ScrollRectAdjust::Update() {
    CheckAutoHideScrollBar();
    if (!scrollRect) return;
    // Done here as well because CheckOutRange returns before reading the position when the view's
    // rect is missing.
    if (engine::RectTransform* content = contentRectTransform.get())
        currentContentPosition = content->anchoredPosition();
    inOutRangeState = CheckOutRange();
    if (inOutRangeState) {
        // Unscaled time lets the wait go on while the game's time scale is 0.
        currentOutRangeRangeTime += engine::Time::unscaledDeltaTime();
        // The flag limits this to one request per stay outside the range, however long it lasts.
        if (!hasSendEvent && currentOutRangeRangeTime > minOutRangeDuration) InvokeRequestMoreContensEvent();
    } else {
        // Coming back into range restarts the wait, so short overshoots do not add up.
        currentOutRangeRangeTime = 0;
        hasSendEvent = false;
    }
}

// ---- layout sums ----

void ScrollRectAdjust::GetPositionRange(Vector2& range, float& freeMoveSizeOffset, float& anchorOffset,
                                        float& pivotOffset, float scrollRectSizeValue, float contentSizeValue,
                                        float contentAnchorMin, float contentAnchorMax, float contentPivot) {
    // Content smaller than the view has no free way, and both ends of the range then coincide.
    freeMoveSizeOffset = std::max(contentSizeValue - scrollRectSizeValue, 0.0f);
    // Distance from the view's centre to the anchor reference point, which lies between the two
    // anchors in proportion to the pivot, with its sign turned round.
    anchorOffset = scrollRectSizeValue *
                   ((1 - contentPivot) * (0.5f - contentAnchorMin) + contentPivot * (0.5f - contentAnchorMax));
    // Distance from the content's centre to its pivot; the anchored position describes the pivot,
    // not the centre.
    pivotOffset = contentSizeValue * (contentPivot - 0.5f);
    float shift = anchorOffset + pivotOffset;
    // With a view of 400, content of 1000, and anchors and pivot at 1, the free way is 600 and the
    // shift is -200 + 500 = 300, so the range runs from 0 to 600.
    range = Vector2(-0.5f * freeMoveSizeOffset + shift, 0.5f * freeMoveSizeOffset + shift);
}

// Reads the sizes, anchors and pivot of one axis from the rects and drops the intermediate
// offsets. With a rect missing, the range is zero and an error is logged.
void ScrollRectAdjust::GetPositionRange(Vector2& range, engine::RectTransform* scrollRect,
                                        engine::RectTransform* scrollContent, Axis axis) {
    range = Vector2::zero();
    if (!scrollRect || !scrollContent) {
        Log::Error("GetPositionRange: the scroll view's rect or its content is missing");
        return;
    }
    int i = AxisIndex(axis);
    float free = 0, anchor = 0, pivot = 0;
    GetPositionRange(range, free, anchor, pivot, scrollRect->rect().size()[i], scrollContent->rect().size()[i],
                     scrollContent->anchorMin()[i], scrollContent->anchorMax()[i], scrollContent->pivot()[i]);
}

bool ScrollRectAdjust::CheckAnchorPositionRange(Vector2& range, float& freeMoveSizeOffset, float& anchorOffset,
                                                float& pivotOffset, float currentPosition, float maxOffset,
                                                bool checkMinRange, float scrollRectSizeValue, float contentSizeValue,
                                                float contentAnchorMin, float contentAnchorMax, float contentPivot) {
    // The range and the three offsets are written whatever the result of the check.
    GetPositionRange(range, freeMoveSizeOffset, anchorOffset, pivotOffset, scrollRectSizeValue, contentSizeValue,
                     contentAnchorMin, contentAnchorMax, contentPivot);
    // Only the chosen end is tested, and a position exactly maxOffset beyond it still counts as
    // inside.
    if (checkMinRange) return maxOffset < range.x - currentPosition;
    return maxOffset < currentPosition - range.y;
}

float ScrollRectAdjust::GetVectorAxisValue(Axis axis, Vector2 vector) {
    return axis == Axis::Vertical ? vector.y : vector.x;
}

// Gives a definite axis only when exactly one direction is enabled. Otherwise it logs an error and
// falls back to horizontal if both are on, to vertical if neither is or the scroll view is null.
ScrollRectAdjust::Axis ScrollRectAdjust::GetScrollRectDirectionAxis(engine::ScrollRect* scrollRect) {
    if (!scrollRect) {
        Log::Error("GetScrollRectDirectionAxis: no scroll view given");
        return Axis::Vertical;
    }
    if (scrollRect->horizontal && !scrollRect->vertical) return Axis::Horizontal;
    if (scrollRect->vertical && !scrollRect->horizontal) return Axis::Vertical;
    Log::Error(scrollRect->gameObject()->name + "-> Unknow scroll Direction " +
                   engine::NumberText(engine::Time::realtimeSinceStartup()),
               scrollRect->gameObject());
    return scrollRect->horizontal ? Axis::Horizontal : Axis::Vertical;
}

float ScrollRectAdjust::CaculateLayoutSize(int elementCount, engine::LayoutGroup* layoutGroup,
                                           engine::LayoutElement* layoutElementPreset, engine::ScrollRect* scrollRect,
                                           float additionLayoutSize) {
    Axis axis = GetScrollRectDirectionAxis(scrollRect);
    // The fallback axis is not used for a size: without one clear direction the result is 0 and
    // the content keeps its size. The axis lookup has already logged the reason.
    if (!scrollRect || scrollRect->horizontal == scrollRect->vertical) return 0;
    // The scroll view's own rect serves as the lower limit, so the content is made at least as
    // long as the view.
    return CaculateLayoutSize(elementCount, layoutGroup, layoutElementPreset, axis, scrollRect->content.get(),
                              additionLayoutSize, dynamic_cast<engine::RectTransform*>(scrollRect->transform()));
}

// Sums the length of the content along the axis, for a grid or for a single row or column. An
// unusable layout returns 0 before the content rect is touched.
float ScrollRectAdjust::CaculateLayoutSize(int elementCount, engine::LayoutGroup* layoutGroup,
                                           engine::LayoutElement* layoutElementPreset, Axis axis,
                                           engine::RectTransform* contentRect, float additionLayoutSize,
                                           engine::RectTransform* limitShowAreaRect) {
    if (!layoutGroup) {
        Log::Error("target layoutGroup is null.  " + engine::NumberText(engine::Time::realtimeSinceStartup()));
        return 0;
    }
    elementCount = std::max(elementCount, 0);
    float size = 0;
    if (auto* grid = dynamic_cast<engine::GridLayoutGroup*>(layoutGroup)) {
        // For a grid the preset is optional and its minimum sizes replace the cell size; a row or
        // column cannot do without it.
        Vector2 cell = layoutElementPreset ? Vector2(layoutElementPreset->minWidth, layoutElementPreset->minHeight)
                                           : grid->cellSize;
        size = GetMinLayoutSize(elementCount, cell, grid, axis, additionLayoutSize);
    } else {
        if (!layoutElementPreset) {
            Log::Error("target layoutElementPreset is null.  " + engine::NumberText(engine::Time::realtimeSinceStartup()));
            return 0;
        }
        auto* line = dynamic_cast<engine::HorizontalOrVerticalLayoutGroup*>(layoutGroup);
        if (!line) {
            Log::Error(layoutGroup->gameObject()->name + ": CaculateLayoutSize knows grids, rows and columns only",
                       layoutGroup->gameObject());
            return 0;
        }
        float element = GetElementSizeValue(axis, layoutElementPreset);
        // Five elements of 100 with spacing 10 and padding 20 give 20 + 500 + 40 = 560.
        size = GetPaddingValue(layoutGroup, axis) + additionLayoutSize +
               (element * static_cast<float>(elementCount) + line->spacing * Gaps(elementCount));
    }
    // The limit comes before the resize, so both the content and the returned value respect it.
    if (limitShowAreaRect) size = std::max(size, limitShowAreaRect->rect().size()[AxisIndex(axis)]);
    if (contentRect) contentRect->SetSizeWithCurrentAnchors(axis, size);
    return size;
}

// Finds how many cells fit across the axis, then adds up the lines along it. The grid must already
// have its final extent across the axis, since that decides the cells per line.
float ScrollRectAdjust::GetMinLayoutSize(int elementCount, Vector2 cellSize, engine::GridLayoutGroup* grid, Axis axis,
                                         float additionLayoutSize) {
    if (!grid) {
        Log::Error("GetMinLayoutSize: no grid layout group given");
        return 0;
    }
    // Without a rect the extent is 0, and the minimum of one cell per line below applies.
    Vector2 gridSize = grid->rectTransform() ? grid->rectTransform()->rect().size() : Vector2::zero();
    // Changes the grid itself, so that it lays its cells out at the size this sum assumes.
    grid->cellSize = cellSize;
    int along = AxisIndex(axis);
    int across = 1 - along;
    Axis acrossAxis = across == 1 ? Axis::Vertical : Axis::Horizontal;
    // A grid narrower than one cell still lays out one cell per line.
    int perLine = std::max(GetMaxElementCount(gridSize[across], cellSize[across], grid->spacing[across],
                                              GetPaddingValue(grid, acrossAxis)),
                           1);
    int count = std::max(elementCount, 0);
    // A partly filled line counts in full: 7 cells at 3 per line need 3 lines. The division is in
    // floats because an integer one would drop the remainder.
    float lines = std::ceil(static_cast<float>(count) / static_cast<float>(perLine));
    // Three lines of 100 with spacing 10 take 320 before padding and addition. The cap at 0 keeps
    // an empty grid from subtracting a gap.
    return GetPaddingValue(grid, axis) + additionLayoutSize +
           (cellSize[along] * lines + grid->spacing[along] * std::max(lines - 1, 0.0f));
}

// The same sum from plain numbers for a single row or column: 3 elements of 100, spacing 10 and
// padding 20 give 340.
float ScrollRectAdjust::GetMinLayoutSize(int elementCount, float elementSize, float elementSpace, float layoutPadding) {
    return static_cast<float>(elementCount) * elementSize + Gaps(elementCount) * elementSpace + layoutPadding;
}

int ScrollRectAdjust::GetMaxElementCount(float layoutSize, float elementSize, float elementSpace, float layoutPadding) {
    float step = elementSize + elementSpace;
    // Written as a negation so that NaN is refused too, along with a zero or negative step.
    if (!(step > 0)) {
        Log::Error("GetMaxElementCount: element size plus spacing must be above 0");
        return 0;
    }
    // One spacing is added because n elements have only n - 1 gaps: in a width of 320, cells of
    // 100 with spacing 10 fit (320 + 10) / 110 = 3 times. Padding larger than the layout gives 0.
    return std::max(engine::Mathf::FloorToInt((layoutSize - layoutPadding + elementSpace) / step), 0);
}

// Both sides of the axis together; a null group counts as no padding.
float ScrollRectAdjust::GetPaddingValue(engine::LayoutGroup* layoutGroup, Axis axis) {
    if (!layoutGroup) return 0;
    const engine::RectOffset& p = layoutGroup->padding;
    return static_cast<float>(axis == Axis::Vertical ? p.top + p.bottom : p.left + p.right);
}

// Uses the preset's minimum size, not its preferred one; without a preset the size is 0.
float ScrollRectAdjust::GetElementSizeValue(Axis axis, engine::LayoutElement* layoutElementPreset) {
    if (!layoutElementPreset) return 0;
    return axis == Axis::Horizontal ? layoutElementPreset->minWidth : layoutElementPreset->minHeight;
}

// Turns an element's zero-based index into a scroll share from 0 to 1 that grows with the index,
// counted in whole lines.
float ScrollRectAdjust::CacualteNormalizedPosition(int elementIndex, int totalElementCount,
                                                   int singleLineElementCount) {
    if (totalElementCount < 1 || singleLineElementCount < 1) {
        Log::Error("CacualteNormalizedPosition needs at least one element and one element per line");
        return 0;
    }
    float perLine = static_cast<float>(singleLineElementCount);
    float lines = std::ceil(static_cast<float>(totalElementCount) / perLine);
    float line = std::ceil(static_cast<float>(elementIndex + 1) / perLine);
    int half = static_cast<int>(lines) / 2;
    if (line < static_cast<float>(half)) line -= 1;
    return engine::Mathf::Clamp01(line / lines);
}

void ScrollRectAdjust::Reflect(engine::TypeInfo<ScrollRectAdjust>& t) {
    t.field("scrollRect", &ScrollRectAdjust::scrollRect)
        .field("scrollRectRectTransform", &ScrollRectAdjust::scrollRectRectTransform)
        .field("contentRectTransform", &ScrollRectAdjust::contentRectTransform)
        .field("hasSendEvent", &ScrollRectAdjust::hasSendEvent)
        .field("requestMoreContensEvent", &ScrollRectAdjust::requestMoreContensEvent)
        .field("inOutRangeState", &ScrollRectAdjust::inOutRangeState)
        .field("minOutRangeDuration", &ScrollRectAdjust::minOutRangeDuration)
        .field("currentOutRangeRangeTime", &ScrollRectAdjust::currentOutRangeRangeTime)
        .field("minOutRangeOffset", &ScrollRectAdjust::minOutRangeOffset)
        .field("scrollRectSize", &ScrollRectAdjust::scrollRectSize)
        .field("contentSize", &ScrollRectAdjust::contentSize)
        .field("contentSizeOffset", &ScrollRectAdjust::contentSizeOffset)
        .field("contentHorizontalPositionRange", &ScrollRectAdjust::contentHorizontalPositionRange)
        .field("contentVerticalPositionRange", &ScrollRectAdjust::contentVerticalPositionRange)
        .field("currentContentPosition", &ScrollRectAdjust::currentContentPosition)
        .field("anchorPositionOffset", &ScrollRectAdjust::anchorPositionOffset)
        .field("pivotPositionOffset", &ScrollRectAdjust::pivotPositionOffset)
        .field("autoHideFadeTime", &ScrollRectAdjust::autoHideFadeTime)
        .field("autoHideScrollInterval", &ScrollRectAdjust::autoHideScrollInterval)
        .field("autoHideScrollIntervalTimeLeft", &ScrollRectAdjust::autoHideScrollIntervalTimeLeft)
        .field("autoHideScrollbarCanvasGroup", &ScrollRectAdjust::autoHideScrollbarCanvasGroup)
        .method("InvokeRequestMoreContensEvent", &ScrollRectAdjust::InvokeRequestMoreContensEvent)
        .method("ResetAutoHideTimeLeft", &ScrollRectAdjust::ResetAutoHideTimeLeft)
        .method("CheckOutRange", &ScrollRectAdjust::CheckOutRange)
        .method("CheckAutoHideScrollBar", &ScrollRectAdjust::CheckAutoHideScrollBar)
        .method("GetItems", &ScrollRectAdjust::GetItems);
}

ENGINE_COMPONENT(ScrollRectAdjust)
