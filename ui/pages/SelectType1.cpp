/*
 * Pages content by dragging. Pointer down notes the page, each drag event moves the content and
 * derives nowPage from its offset, and the end of the drag may add a flick. While draging is
 * false, Update glides the content to the place of nowPage. Offsets are measured from
 * oldAnchoredPosition, which Awake takes as the place of page 0.
 */
#include "ui/pages/SelectType1.h"

#include <algorithm>

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/device/Screen.h"
#include "engine/time/Time.h"

using engine::Vector2;

namespace {
// Drags are measured against a layout 800 units wide.
constexpr float kReferenceWidth = 800;
}  // namespace

void SelectType1::Awake() {
    int width = engine::Screen::width();
    if (width > 0) {
        // A screen 1600 pixels wide gives 0.5, so a swipe over the same share of the screen moves
        // the content equally far on any width.
        screenScale = kReferenceWidth / static_cast<float>(width);
    } else {
        engine::Log::Error(gameObject()->name + ": the screen has no width; drags move 1:1", gameObject());
        screenScale = 1;
    }
    if (engine::RectTransform* content = rectTransfrom.get()) oldAnchoredPosition = content->anchoredPosition();
}

int SelectType1::PageAt(float offset) const {
    // No spacing between pages: every offset is page 0.
    if (pageDistance == 0) return 0;
    // Content moves in the negative direction as pages go up: with pageDistance 1280, an offset of
    // -2560 is page 2.
    return -engine::Mathf::RoundToInt(offset / pageDistance);
}

Vector2 SelectType1::PagePosition(int page) const {
    Vector2 p = oldAnchoredPosition;
    float shift = static_cast<float>(page) * pageDistance;
    if (moveX) p.x -= shift;
    if (moveY) p.y -= shift;
    return p;
}

// OnEndDrag compares against this page to tell whether the drag itself already turned one.
void SelectType1::OnPointerDown(engine::PointerEventData&) { oldPage = nowPage; }

void SelectType1::OnDrag(engine::PointerEventData& e) {
    if (!canDrag) return;
    engine::RectTransform* content = rectTransfrom.get();
    if (!content) return;
    Vector2 position = content->anchoredPosition();
    Vector2 offset = position - oldAnchoredPosition;
    // The page comes from the position before this event's step. With both axes on, the result for
    // y replaces the one for x.
    if (moveX) nowPage = PageAt(offset.x);
    if (moveY) nowPage = PageAt(offset.y);
    nowPage = ClampPage(nowPage);

    // With moveScale 3 and screenScale 0.5, a delta of 10 becomes 15 units.
    Vector2 step = e.delta * (moveScale * screenScale);
    if (moveX) position.x += step.x;
    if (moveY) position.y += step.y;
    if (fixLimit) {
        // With 5 pages 1280 apart, the offset is held between -5120 and 0.
        Vector2 last = PagePosition(std::max(maxPage - 1, 0));
        float lastOffset = -pageDistance * static_cast<float>(std::max(maxPage - 1, 0));
        for (int axis = 0; axis < 2; ++axis) {
            if ((axis == 0 && !moveX) || (axis == 1 && !moveY)) continue;
            float off = position[axis] - oldAnchoredPosition[axis];
            if (off < lastOffset) position[axis] = last[axis];
            else if (off > 0) position[axis] = oldAnchoredPosition[axis];
        }
    }
    content->SetAnchoredPosition(position);
    draging = e.dragging;
    // Kept unscaled, so movePageByDragSpeed is compared with the raw delta of the last drag event.
    vec = e.delta;
}

void SelectType1::OnEndDrag(engine::PointerEventData&) {
    draging = false;
    // A drag that already changed the page does not get a flick's turn on top.
    if (nowPage != oldPage) return;
    if (moveX) {
        // A flick towards positive x pulls the previous page in, hence the minus.
        if (vec.x > movePageByDragSpeed) --nowPage;
        else if (vec.x < -movePageByDragSpeed) ++nowPage;
    }
    if (moveY) {
        if (vec.y > movePageByDragSpeed) --nowPage;
        else if (vec.y < -movePageByDragSpeed) ++nowPage;
    }
    nowPage = ClampPage(nowPage);
}

void SelectType1::OnPointerUp(engine::PointerEventData&) {}

void SelectType1::Update() {
    if (draging) return;
    engine::RectTransform* content = rectTransfrom.get();
    if (!content) return;
    Vector2 target = PagePosition(nowPage);
    // Capped at 1 so that a long frame lands on the target instead of overshooting it.
    float share = std::clamp(moveSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
    Vector2 position = content->anchoredPosition();
    Vector2 next = position + (target - position) * share;
    if (next != position) content->SetAnchoredPosition(next);
}

void SelectType1::Reflect(engine::TypeInfo<SelectType1>& t) {
    t.base<PageSelect>()
        .field("draging", &SelectType1::draging)
        .field("moveScale", &SelectType1::moveScale)
        .field("moveSpeed", &SelectType1::moveSpeed)
        .field("movePageByDragSpeed", &SelectType1::movePageByDragSpeed)
        .field("rectTransfrom", &SelectType1::rectTransfrom)
        .field("moveX", &SelectType1::moveX)
        .field("moveY", &SelectType1::moveY)
        .field("fixLimit", &SelectType1::fixLimit)
        .field("pageDistance", &SelectType1::pageDistance)
        .field("vec", &SelectType1::vec)
        .field("oldPosition", &SelectType1::oldPosition)
        .field("oldAnchoredPosition", &SelectType1::oldAnchoredPosition)
        .field("oldPage", &SelectType1::oldPage)
        .field("screenScale", &SelectType1::screenScale)
        .field("canDrag", &SelectType1::canDrag);
}

ENGINE_COMPONENT(SelectType1)
