/*
 * Turns presses, drags and direct calls into a value from 0 to 1, and shows it by setting the
 * handle's anchors within its parent. Pointer input and the value setters meet in Set, which
 * clamps, stores, moves the handle and then notifies. Steps are applied on reading, in value(), so
 * the stored number stays unsnapped. A press records where on the handle it landed, and the drag
 * that follows depends on that offset.
 */
#include "engine/canvas/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/RectTransformUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"

namespace engine {

int Scrollbar::axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Scrollbar::reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

// The handle's parent is the bar it slides along. Null without a handle, so callers check before
// measuring.
RectTransform* Scrollbar::Container() const {
    RectTransform* h = handleRect.get();
    return h ? ComponentCast<RectTransform>(h->parent()) : nullptr;
}

// Snaps on reading: with 5 steps a stored 0.3 becomes round(1.2) / 4 = 0.25. The test for more
// than one step also keeps the divisor above zero.
float Scrollbar::value() const {
    float v = value_;
    if (numberOfSteps_ > 1) v = std::round(v * (numberOfSteps_ - 1)) / (numberOfSteps_ - 1);
    return v;
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::Set(float v, bool sendCallback) {
    // Values read from a file while it is being built tell nobody.
    if (gameObject()->IsDormant()) sendCallback = false;
    // Compares snapped values, so movement within one step tells nobody: with 5 steps, 0.26 and
    // 0.3 both read as 0.25. The handle is placed before listeners run, so they see it where the
    // new value puts it.
    float before = value();
    value_ = std::clamp(v, 0.0f, 1.0f);
    UpdateVisuals();
    if (before != value() && sendCallback) onValueChanged.Invoke(value());
}

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    numberOfSteps_ = std::max(0, n);
    Set(value_, true);
}

void Scrollbar::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    Vector2 anchorMin = Vector2::zero(), anchorMax = Vector2::one();
    // The handle can only travel over the part of the bar it doesn't cover. Value 0.5 with size
    // 0.2 gives movement 0.4, so the anchors run from 0.4 to 0.6. At value 0.25 movement is 0.2,
    // and a reversed bar measures it from the far end: 0.6 to 0.8.
    float movement = std::clamp(value(), 0.0f, 1.0f) * (1 - size_);
    int a = axis();
    if (reversed()) {
        anchorMin[a] = 1 - movement - size_;
        anchorMax[a] = 1 - movement;
    } else {
        anchorMin[a] = movement;
        anchorMax[a] = movement + size_;
    }
    if (h->anchorMin() != anchorMin || h->anchorMax() != anchorMax)
        h->SetPlacement(anchorMin, anchorMax, h->anchoredPosition(), h->sizeDelta());
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != 0 || !IsInteractable()) return;
    // Cleared first, so a drag that starts beside the handle centres the handle on the pointer
    // instead of reusing an earlier grip.
    dragOffset_ = Vector2::zero();
    RectTransform* h = handleRect.get();
    RectTransform* c = Container();
    if (!h || !c) return;
    Vector2 local;
    if (RectTransformUtility::RectangleContainsScreenPoint(h, e.position) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(h, e.position, local)) {
        dragOffset_ = local - h->rect().center();
        return;
    }
    // A press beside the handle moves it one handle length towards the press.
    Vector2 inContainer;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(c, e.position, inContainer)) return;
    // The handle's centre is brought into the container's space, because the two points can only
    // be compared in the same coordinates.
    Vector3 hc = c->InverseTransformPoint(h->TransformPoint(Vector3(h->rect().center())));
    float towards = inContainer[axis()] > hc[axis()] ? 1.0f : -1.0f;
    if (reversed()) towards = -towards;
    // The floor of 0.1 keeps a very small handle moving on each press; Set clamps a step past
    // either end.
    Set(value() + towards * std::max(size_, 0.1f), true);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData&) {}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    UpdateDrag(e);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    UpdateDrag(e);
}

// Works back from the pointer to a value. On a bar 100 wide with size 0.2, 80 units of travel
// remain; a pointer 50 from the left edge with no offset puts the handle's near edge at 40, which
// gives 0.5.
void Scrollbar::UpdateDrag(const PointerEventData& e) {
    RectTransform* c = Container();
    if (!c) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(c, e.position, local)) return;
    Rect r = c->rect();
    int a = axis();
    float length = a == 0 ? r.width : r.height;
    float remaining = length * (1 - size_);
    // A handle that fills the bar has no travel, so the value stays as it is and the division
    // below never sees zero.
    if (remaining <= 0) return;
    float centre = (local - dragOffset_)[a] - r.min()[a];
    float corner = centre - length * size_ * 0.5f;
    float v = corner / remaining;
    Set(reversed() ? 1 - v : v, true);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

// The value property uses the setter that doesn't notify, so writing it through reflection leaves
// listeners uncalled.
void Scrollbar::Reflect(TypeInfo<Scrollbar>& t) {
    t.base<Selectable>()
        .field("handleRect", &Scrollbar::handleRect)
        .property("direction", &Scrollbar::direction, &Scrollbar::SetDirection)
        .property("value", &Scrollbar::value, &Scrollbar::SetValueWithoutNotify)
        .property("size", &Scrollbar::size, &Scrollbar::SetSize)
        .property("numberOfSteps", &Scrollbar::numberOfSteps, &Scrollbar::SetNumberOfSteps)
        .field("onValueChanged", &Scrollbar::onValueChanged)
        .method("SetValue", &Scrollbar::SetValue);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Scrollbar, "Scrollbar")
