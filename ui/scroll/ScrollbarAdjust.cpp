/*
 * Shows a copy of a scrollbar's handle in place of the original and keeps the copy and the
 * scrollbar's value in step. CloneHandle hides the original's image, then makes an invisible,
 * widened touch area and the visible copy. Pointer events move the copy and set the drag flag, and
 * Update reads that flag to choose the direction: while dragging, the copy's position sets the
 * value, otherwise the value places the copy. Both directions measure offsets from the middle of
 * the bar, so their formulas must remain inverses of each other.
 */
#include "ui/scroll/ScrollbarAdjust.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Scrollbar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"

using engine::Log;
using engine::RectTransform;
using engine::Scrollbar;
using engine::Vector2;
using engine::Vector3;

namespace {

const Vector2 kCentre{0.5f, 0.5f};

// Centred in its parent, upright, unscaled.
void Centre(RectTransform* rect) {
    // Anchors and pivot sit at the middle because the offset sums below treat 0 as the centre of
    // the bar, which matches a scrollbar value of 0.5.
    rect->SetAnchorMin(kCentre);
    rect->SetAnchorMax(kCentre);
    rect->SetPivot(kCentre);
    rect->SetLocalRotation(engine::Quaternion::identity());
    rect->SetLocalScale(Vector3::one());
}

// A copy of the handle beside it, keeping its local values, with its image shown.
RectTransform* CopyHandle(RectTransform* handle) {
    engine::GameObject* copy = engine::Instantiate(handle->gameObject(), handle->parent(), false);
    if (!copy) return nullptr;
    // CloneHandle has switched the original's image off by the time it is copied, so the copy
    // needs its own switched on.
    if (auto* image = copy->GetComponent<engine::Image>()) image->SetEnabled(true);
    // Gives null when the copy's transform is not a RectTransform, and the callers check for that.
    return dynamic_cast<RectTransform*>(copy->transform());
}

}  // namespace

// With no scrollbar, this and Reversed both return false, so the bar counts as running left to
// right.
bool ScrollbarAdjust::Vertical() const {
    Scrollbar* bar = scrollbar.get();
    if (!bar) return false;
    return bar->direction() == Scrollbar::Direction::BottomToTop || bar->direction() == Scrollbar::Direction::TopToBottom;
}

// True where a growing value moves the handle down or left. AdjustRect and AdjustScrollValue both
// flip the sign on it, and changing just one of them would make the handle jump when a drag starts
// or ends.
bool ScrollbarAdjust::Reversed() const {
    Scrollbar* bar = scrollbar.get();
    if (!bar) return false;
    return bar->direction() == Scrollbar::Direction::TopToBottom || bar->direction() == Scrollbar::Direction::RightToLeft;
}

// Fills only what is still empty, so assigned references are kept. The scrollbar comes first
// because the handle and the bar's rect are both taken from it.
void ScrollbarAdjust::GetItems() {
    if (!scrollbar) scrollbar = GetComponent<Scrollbar>();
    Scrollbar* bar = scrollbar.get();
    if (!bar) return;
    if (!handle && bar->handleRect) handle = bar->handleRect;
    if (!scrollBarRect) scrollBarRect = dynamic_cast<RectTransform*>(bar->transform());
}

// Does not call GetItems, so the handle must be set by now. Without it nothing is copied, and
// unless a copy was already assigned, the first Update switches the component off through Ready.
void ScrollbarAdjust::Start() { CloneHandle(); }

void ScrollbarAdjust::CloneHandle() {
    RectTransform* h = handle.get();
    if (!h) return;
    if (auto* image = h->gameObject()->GetComponent<engine::Image>()) image->SetEnabled(false);
    SetExpandArea();
    SetAnchor();
}

void ScrollbarAdjust::SetExpandArea() {
    RectTransform* h = handle.get();
    // The copy is made only once. Later calls just centre and resize the existing area.
    if (!expandArea && h) {
        if (RectTransform* copy = CopyHandle(h)) {
            if (auto* image = copy->gameObject()->GetComponent<engine::Image>()) {
                // Invisible, but it still takes touches.
                engine::Color clear = engine::Color::white();
                clear.a = 0;
                image->SetColor(clear);
            }
            copy->gameObject()->name = "ExpandScrollArea";
            expandArea = copy;
        }
    }
    RectTransform* area = expandArea.get();
    RectTransform* bar = scrollBarRect.get();
    if (!area || !bar) return;
    Centre(area);
    area->SetAnchoredPosition(Vector2::zero());
    Vector2 size = bar->rect().size();
    // Only the thickness is scaled, not the length: a vertical bar of 20 by 400 with a factor of 3
    // gets an area of 60 by 400.
    if (Vertical()) area->SetSizeDelta(Vector2(size.x * expandScrollBarAreaValue, size.y));
    else area->SetSizeDelta(Vector2(size.x, size.y * expandScrollBarAreaValue));
}

// Runs again on each AdjustRect or AdjustScrollValue, so the copy's length follows the scrollbar's
// size as the content changes. The handle itself is cloned just the first time.
void ScrollbarAdjust::SetAnchor() {
    RectTransform* h = handle.get();
    if (!targetCloneHandle && h) {
        if (RectTransform* copy = CopyHandle(h)) {
            // The scrollbar's pressed and hover tints show on the copy.
            if (Scrollbar* bar = scrollbar.get()) bar->targetGraphic = copy->gameObject()->GetComponent<engine::Image>();
            targetCloneHandle = copy;
        }
    }
    RectTransform* copy = targetCloneHandle.get();
    RectTransform* bar = scrollBarRect.get();
    Scrollbar* sb = scrollbar.get();
    if (!copy || !bar || !sb) return;
    Centre(copy);
    Vector2 size = bar->rect().size();
    // The copy covers the visible share of the bar: 20 by 400 with a size of 0.25 gives 20 by 100.
    if (Vertical()) copy->SetSizeDelta(Vector2(size.x, size.y * sb->size()));
    else copy->SetSizeDelta(Vector2(size.x * sb->size(), size.y));
}

// Guards the two methods Update calls. Switching the component off also keeps the error from being
// logged again every frame.
bool ScrollbarAdjust::Ready() {
    if (targetCloneHandle && scrollbar && scrollBarRect) return true;
    Log::Error(gameObject()->name + ": ScrollbarAdjust has no handle copy, scrollbar or bar; switching off",
               gameObject());
    SetEnabled(false);
    return false;
}

void ScrollbarAdjust::AdjustRect() {
    if (!Ready()) return;
    SetAnchor();
    RectTransform* copy = targetCloneHandle.get();
    Vector2 size = scrollBarRect->rect().size();
    // Starts from the current position, so the coordinate across the bar is left as it is.
    targetAnchorPosition = copy->anchoredPosition();
    // For a value of 1, a size of 0.25 and a length of 400 this is 0.5 * 0.75 * 400 = 150. The
    // handle is 100 long, so its end lies at 200, exactly the end of the bar.
    float along = OffsetPercent() * (Vertical() ? size.y : size.x);
    if (Reversed()) along = -along;
    if (Vertical()) targetAnchorPosition.y = along;
    else targetAnchorPosition.x = along;
    copy->SetAnchoredPosition(targetAnchorPosition);
}

// The inverse of AdjustRect: reads where the pointer left the copy and writes the matching value
// to the scrollbar.
void ScrollbarAdjust::AdjustScrollValue() {
    if (!Ready()) return;
    SetAnchor();
    targetAnchorPosition = targetCloneHandle->anchoredPosition();
    Vector2 size = scrollBarRect->rect().size();
    float offset = Vertical() ? targetAnchorPosition.y : targetAnchorPosition.x;
    if (Reversed()) offset = -offset;
    float length = Vertical() ? size.y : size.x;
    // A handle that fills the bar has nowhere to go: the value stays what it is.
    if (!(1 - scrollbar->size() > 0) || !(length > 0)) return;
    // With a length of 400 and a size of 0.25, an offset of -75 gives -0.1875 / 0.75 + 0.5 = 0.25.
    scrollbar->SetValue(OffsetValue(offset, length));
}

// Holds the copy on the bar's centre line and within its travel. A size of 0.25 on a length of 400
// allows 150 either way, and a size of 1 pins the copy to the middle.
void ScrollbarAdjust::ClampHandle() {
    RectTransform* copy = targetCloneHandle.get();
    RectTransform* bar = scrollBarRect.get();
    if (!copy || !bar) return;
    targetAnchorPosition = copy->anchoredPosition();
    Vector2 size = bar->rect().size();
    float travel = MaxOffsetValue();
    if (Vertical()) {
        targetAnchorPosition.x = 0;
        targetAnchorPosition.y = engine::Mathf::Clamp(targetAnchorPosition.y, -size.y * travel, size.y * travel);
    } else {
        targetAnchorPosition.x = engine::Mathf::Clamp(targetAnchorPosition.x, -size.x * travel, size.x * travel);
        targetAnchorPosition.y = 0;
    }
    copy->SetAnchoredPosition(targetAnchorPosition);
}

float ScrollbarAdjust::OffsetValue(float offset, float length) const {
    float free = scrollbar ? 1 - scrollbar->size() : 1;
    // Avoids a division by zero when there is no travel or no length. AdjustScrollValue tests the
    // same conditions first, so this 0.5 is not written to the scrollbar.
    if (!(free > 0) || !(length > 0)) return 0.5f;
    return offset / length / free + 0.5f;
}

// Offset from the middle as a fraction of the bar's length, before any sign flip. Values 0 and 1
// give minus and plus MaxOffsetValue.
float ScrollbarAdjust::OffsetPercent() const {
    if (!scrollbar) return 0;
    return (scrollbar->value() - 0.5f) * (1 - scrollbar->size());
}

float ScrollbarAdjust::MaxOffsetValue() const {
    if (!scrollbar) return 0;
    return (1 - scrollbar->size()) * 0.5f;
}

// The copy is first put right under the pointer, then ClampHandle reads back the resulting
// anchored position and limits it. The order matters, since clamping first would let the copy
// leave the bar.
void ScrollbarAdjust::FollowPointer(const engine::PointerEventData& e) {
    // The bar lies on a screen-space canvas: world coordinates are screen pixels.
    if (RectTransform* copy = targetCloneHandle.get()) copy->SetPosition(Vector3(e.position.x, e.position.y, 0));
    ClampHandle();
}

void ScrollbarAdjust::OnPointerDown(engine::PointerEventData& e) {
    // From here on Update takes the value from the copy, so AdjustRect no longer moves the copy
    // back.
    drag = true;
    FollowPointer(e);
}

void ScrollbarAdjust::OnDrag(engine::PointerEventData& e) { FollowPointer(e); }

// Leaves the drag flag alone; OnPointerUp is what clears it.
void ScrollbarAdjust::OnEndDrag(engine::PointerEventData& e) { FollowPointer(e); }

void ScrollbarAdjust::OnPointerUp(engine::PointerEventData& e) {
    // Hands control back to the scrollbar: the next Update places the copy from the value.
    drag = false;
    FollowPointer(e);
}

void ScrollbarAdjust::Update() {
    // Only one direction runs per frame. Running both would let the value and the position
    // overwrite each other.
    if (drag) AdjustScrollValue();
    else AdjustRect();
}

void ScrollbarAdjust::Reflect(engine::TypeInfo<ScrollbarAdjust>& t) {
    // The name strings are separate from the member pointers, so renaming a member does not change
    // the name it is registered under.
    t.field("scrollbar", &ScrollbarAdjust::scrollbar)
        .field("scrollRect", &ScrollbarAdjust::scrollRect)
        .field("scrollBarRect", &ScrollbarAdjust::scrollBarRect)
        .field("handle", &ScrollbarAdjust::handle)
        .field("targetCloneHandle", &ScrollbarAdjust::targetCloneHandle)
        .field("targetAnchorPosition", &ScrollbarAdjust::targetAnchorPosition)
        .field("expandArea", &ScrollbarAdjust::expandArea)
        .field("expandScrollBarAreaValue", &ScrollbarAdjust::expandScrollBarAreaValue)
        .field("drag", &ScrollbarAdjust::drag)
        .method("CloneHandle", &ScrollbarAdjust::CloneHandle)
        .method("SetExpandArea", &ScrollbarAdjust::SetExpandArea)
        .method("SetAnchor", &ScrollbarAdjust::SetAnchor)
        .method("AdjustRect", &ScrollbarAdjust::AdjustRect)
        .method("AdjustScrollValue", &ScrollbarAdjust::AdjustScrollValue)
        .method("ClampHandle", &ScrollbarAdjust::ClampHandle)
        .method("UpDateScrollRect", &ScrollbarAdjust::UpDateScrollRect)
        .method("GetItems", &ScrollbarAdjust::GetItems);
}

ENGINE_COMPONENT(ScrollbarAdjust)
