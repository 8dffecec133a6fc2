/*
 * Counts down while the screen is untouched and, each time the countdown runs out, moves a paged
 * view or a scroll view one step. Update() drives it: a touch refills the countdown, and
 * AutoAction() restarts it with the shorter rhythm before calling StepPage() and StepScroll().
 * Both steps share moveDirection and moveLoopType, so a turn made by the pages also holds for the
 * scroll step that follows. CheckPageSelectOrScrollItemInfo() finds the view and measures the
 * step.
 */
#include "services/testing/EmptyTouchAutoActionDeal.h"

#include <algorithm>
#include <cstdio>

#include "engine/canvas/GridLayoutGroup.h"
#include "engine/canvas/HorizontalOrVerticalLayoutGroup.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Text.h"
#include "engine/canvastween/CanvasTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "promotion/views/PromotScrollListPageSelect.h"
#include "ui/scroll/ScrollRectAdjust.h"

using Axis = engine::RectTransform::Axis;

void EmptyTouchAutoActionDeal::Start() {
    detectTouchDelayLeft = detectTouchDelay;
    nextActionTimeLeft = IdleWait();
}

// Fingers are returned without looking at the mouse, so a touch that also reports as a mouse
// button isn't counted twice.
int EmptyTouchAutoActionDeal::TouchCount() {
    int n = engine::Input::touchCount();
    if (n > 0) return n;
    return (engine::Input::GetMouseButton(0) ? 1 : 0) + (engine::Input::GetMouseButton(1) ? 1 : 0);
}

void EmptyTouchAutoActionDeal::Update() {
    // The same switch also sets the clock of the scroll tween, so that countdown and movement
    // agree when the game is paused.
    float dt = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (detectTouchDelayLeft > 0) detectTouchDelayLeft -= dt;
    int touches = TouchCount();
    if (touches == 0) {
        nextActionTimeLeft -= dt;
        if (nextActionTimeLeft < 0) AutoAction();
    } else {
        // Refilled on each touched frame, so the wait runs from release: 2 s with the defaults,
        // then 1 s between steps.
        nextActionTimeLeft = IdleWait();
    }
    RefreshInfo(touches);
}

void EmptyTouchAutoActionDeal::AutoAction() {
    // Must come before StepScroll(), which limits its tween to this value. It is assigned and not
    // added, so the overshoot of a late frame is dropped.
    nextActionTimeLeft = actionIntervalAfterPreAction;
    StepPage();
    StepScroll();
    addtionActionAfterAutoAction.Invoke();
}

// With five pages and moveDirection 1, page 3 steps to 4. At page 4 Yoyo turns round and steps
// back to 3, while Restart jumps to page 0; going backwards, Restart jumps from page 0 to page 4.
void EmptyTouchAutoActionDeal::StepPage() {
    PromotSystem::PromotScrollListPageSelect* pages = pageSelect.get();
    if (!pages) return;
    int page = pages->nowPage(), count = pages->maxPage();
    bool atEnd = (moveDirection == 1 && page >= count - 1) || (moveDirection == -1 && page == 0);
    if (!atEnd) {
        pages->PageStep(moveDirection);
    } else if (moveLoopType == LoopType::Yoyo) {
        moveDirection = -moveDirection;
        pages->PageStep(moveDirection);
    } else {
        pages->SetAndClampNowPageIndex(page != 0 ? 0 : count - 1);
    }
}

// Moves the content by elementOffset along its axis and keeps the target inside the range. With a
// range of -300 to 0, a step of 100 and moveDirection 1, -250 goes to -150 and -50 is clamped to
// 0. From 0, Restart then goes to -300 and Yoyo to -100.
void EmptyTouchAutoActionDeal::StepScroll() {
    engine::ScrollRect* view = scrollRect.get();
    if (!view || !view->content) return;
    engine::RectTransform* content = view->content.get();
    // A range of (0, 0) counts as not yet measured. Once measured it is kept, so content that
    // changes size needs alwayCaculatePositionRange.
    if (alwayCaculatePositionRange || (contentPositionRange.x == 0 && contentPositionRange.y == 0)) {
        scrollAxis = ScrollRectAdjust::GetScrollRectDirectionAxis(view);
        ScrollRectAdjust::GetPositionRange(contentPositionRange, view->gameObject()->GetComponent<engine::RectTransform>(),
                                           content, scrollAxis);
    }
    // Finishing the old tween puts the content on its target before the position is read;
    // otherwise the next step would start from a point in between.
    if (preTweener) {
        preTweener->Complete();
        preTweener.reset();
    }
    // The two ends may come in either order, and std::clamp needs the lower one first.
    float lo = std::min(contentPositionRange.x, contentPositionRange.y);
    float hi = std::max(contentPositionRange.x, contentPositionRange.y);
    bool horizontal = scrollAxis == Axis::Horizontal;
    float v = horizontal ? content->anchoredPosition().x : content->anchoredPosition().y;
    bool atEnd = (moveDirection == -1 && v <= lo) || (moveDirection == 1 && v >= hi);
    float target;
    if (!atEnd) {
        target = v + static_cast<float>(moveDirection * elementOffset);
    } else if (moveLoopType == LoopType::Yoyo) {
        moveDirection = -moveDirection;
        target = v + static_cast<float>(moveDirection * elementOffset);
    } else {
        // At the low end it jumps to the high one, otherwise to the low one.
        target = v <= lo ? hi : lo;
    }
    target = std::clamp(target, lo, hi);
    // Never longer than the wait to the next step, so two steps never overlap.
    float duration = std::max(0.0f, std::min(scrollContentTweenDuration, nextActionTimeLeft));
    preTweener = horizontal ? engine::CanvasTweens::AnchorPosX(content, target, duration)
                            : engine::CanvasTweens::AnchorPosY(content, target, duration);
    if (preTweener) preTweener->SetUpdate(ignoreTimeScale);
}

// Rewrites the status text on each update; snprintf cuts a long object name off at the buffer's
// size.
void EmptyTouchAutoActionDeal::RefreshInfo(int touches) {
    if (!testInfo) return;
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%s -> TouchDelay %g -> DelayLeft %.1f -> AfterPointUp %g\n-> actionInterval %g -> nextTimeLeft %.1f, Count1 %d",
                  gameObject()->name.c_str(), detectTouchDelay, detectTouchDelayLeft, actionIntervalAfterPointUp,
                  actionIntervalAfterPreAction, nextActionTimeLeft, touches);
    testInfo->SetText(buf);
}

// A paged view takes precedence and ends the search, leaving the scroll settings as they were.
// Otherwise the step is worked out from the scroll view's content, and elementOffset keeps its
// value if there is no content or no child to measure.
void EmptyTouchAutoActionDeal::CheckPageSelectOrScrollItemInfo() {
    pageSelect = gameObject()->GetComponentInChildren<PromotSystem::PromotScrollListPageSelect>(true);
    if (pageSelect) return;
    scrollRect = gameObject()->GetComponentInChildren<engine::ScrollRect>(true);
    engine::ScrollRect* view = scrollRect.get();
    if (!view) return;
    scrollAxis = ScrollRectAdjust::GetScrollRectDirectionAxis(view);
    bool horizontal = scrollAxis == Axis::Horizontal;
    engine::RectTransform* content = view->content.get();
    if (!content) return;
    // A grid gives the step directly: a cell of 200 with a spacing of 10 makes 210.
    if (auto* grid = content->gameObject()->GetComponent<engine::GridLayoutGroup>()) {
        elementOffset = static_cast<int>(horizontal ? grid->cellSize.x + grid->spacing.x : grid->cellSize.y + grid->spacing.y);
        return;
    }
    // A content without a layout group steps by its first child's size alone.
    if (content->childCount() == 0) return;
    auto* layout = content->gameObject()->GetComponent<engine::HorizontalOrVerticalLayoutGroup>();
    float spacing = layout ? layout->spacing : 0;
    engine::Transform* first = content->GetChild(0);
    float size = 0;
    // A layout element's minimum size is used ahead of the child's current rectangle.
    if (auto* element = first->gameObject()->GetComponent<engine::LayoutElement>()) {
        size = horizontal ? element->minWidth : element->minHeight;
    } else if (auto* rect = dynamic_cast<engine::RectTransform*>(first)) {
        size = horizontal ? rect->rect().width : rect->rect().height;
    }
    // The cast drops the fraction, so 120.5 plus a spacing of 10 steps by 130.
    elementOffset = static_cast<int>(spacing + size);
}

// The countdown and the measured range are listed along with the settings; preTweener is left out,
// being a handle to a running tween.
void EmptyTouchAutoActionDeal::Reflect(engine::TypeInfo<EmptyTouchAutoActionDeal>& t) {
    t.field("testInfo", &EmptyTouchAutoActionDeal::testInfo)
        .field("ignoreTimeScale", &EmptyTouchAutoActionDeal::ignoreTimeScale)
        .field("detectTouchDelay", &EmptyTouchAutoActionDeal::detectTouchDelay)
        .field("detectTouchDelayLeft", &EmptyTouchAutoActionDeal::detectTouchDelayLeft)
        .field("actionIntervalAfterPointUp", &EmptyTouchAutoActionDeal::actionIntervalAfterPointUp)
        .field("actionIntervalAfterPreAction", &EmptyTouchAutoActionDeal::actionIntervalAfterPreAction)
        .field("nextActionTimeLeft", &EmptyTouchAutoActionDeal::nextActionTimeLeft)
        .field("addtionActionAfterAutoAction", &EmptyTouchAutoActionDeal::addtionActionAfterAutoAction)
        .field("moveDirection", &EmptyTouchAutoActionDeal::moveDirection)
        .field("moveLoopType", &EmptyTouchAutoActionDeal::moveLoopType)
        .field("pageSelect", &EmptyTouchAutoActionDeal::pageSelect)
        .field("scrollRect", &EmptyTouchAutoActionDeal::scrollRect)
        .field("elementOffset", &EmptyTouchAutoActionDeal::elementOffset)
        .field("scrollContentTweenDuration", &EmptyTouchAutoActionDeal::scrollContentTweenDuration)
        .field("alwayCaculatePositionRange", &EmptyTouchAutoActionDeal::alwayCaculatePositionRange)
        .field("scrollAxis", &EmptyTouchAutoActionDeal::scrollAxis)
        .field("contentPositionRange", &EmptyTouchAutoActionDeal::contentPositionRange)
        .method("CheckPageSelectOrScrollItemInfo", &EmptyTouchAutoActionDeal::CheckPageSelectOrScrollItemInfo);
}

ENGINE_COMPONENT(EmptyTouchAutoActionDeal)
