/*
 * Turns setter calls and pointer positions into one stored number within a range, and mirrors it
 * in the anchors of a fill and a handle rect. Each change of the value ends in Set, which clamps,
 * stores, redraws and then, if asked, raises onValueChanged. Pointer input runs through
 * UpdateDrag, which converts a screen point to a share of the track, then SetNormalizedValue and
 * SetValue. OnPointerDown leaves the grab offset that the following OnDrag calls subtract, so a
 * press has to come first.
 */
#include "engine/canvas/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/RectTransformUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"

namespace engine {

int Slider::axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

// The ends are sorted first because std::clamp needs lo <= hi, while minValue may lie above
// maxValue.
float Slider::Clamped(float v) const {
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

float Slider::value() const { return wholeNumbers_ ? std::round(value_) : value_; }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // A range with almost no length would divide by zero, so it reads as 0. Otherwise the signed
    // range also handles swapped ends: min 10, max 0 and value 7 give -3 / -10 = 0.3.
    if (std::fabs(maxValue_ - minValue_) < 1e-6f) return 0;
    return std::clamp((value() - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * v); }

void Slider::SetMinValue(float v) {
    minValue_ = v;
    // The old value goes through the clamp again: raising the minimum from 0 to 5 moves a value of
    // 3 to 5 and notifies. A value that stays put still takes up another share of the range, so
    // the rects need redrawing.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool w) {
    wholeNumbers_ = w;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::Set(float v, bool sendCallback) {
    // Values read from a file while it is being built tell nobody.
    if (gameObject()->IsDormant()) sendCallback = false;
    float next = Clamped(v);
    // An unchanged value raises no event, but its picture may be stale after a change of range.
    if (next == value_) {
        UpdateVisuals();
        return;
    }
    // Stored before the event, so a listener that reads value() sees the new number, and one that
    // sets the same number again stops at the equality test above.
    value_ = next;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    int a = axis();
    float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        auto* image = fill->gameObject()->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            image->SetFillAmount(n);
        } else {
            // The rect spans the whole area across the axis and only a share along it: n = 0.3
            // gives anchors 0 to 0.3, or 0.7 to 1 when reversed.
            Vector2 anchorMin = Vector2::zero(), anchorMax = Vector2::one();
            if (reversed())
                anchorMin[a] = 1 - n;
            else
                anchorMax[a] = n;
            if (fill->anchorMin() != anchorMin || fill->anchorMax() != anchorMax)
                fill->SetPlacement(anchorMin, anchorMax, fill->anchoredPosition(), fill->sizeDelta());
        }
    }
    if (RectTransform* h = handleRect.get()) {
        Vector2 anchorMin = Vector2::zero(), anchorMax = Vector2::one();
        // Equal anchors on the slide axis pin the handle to one point of its parent; position
        // offset and size are passed on unchanged.
        anchorMin[a] = anchorMax[a] = reversed() ? 1 - n : n;
        if (h->anchorMin() != anchorMin || h->anchorMax() != anchorMax)
            h->SetPlacement(anchorMin, anchorMax, h->anchoredPosition(), h->sizeDelta());
    }
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != 0 || !IsInteractable()) return;
    // Clears the offset of an earlier grab, which would otherwise shift a press beside the handle.
    dragOffset_ = Vector2::zero();
    RectTransform* h = handleRect.get();
    Vector2 local;
    if (h && RectTransformUtility::RectangleContainsScreenPoint(h, e.position) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(h, e.position, local)) {
        // Keeps the distance between pointer and handle centre, so a handle grabbed off-centre
        // does not jump on the first drag.
        dragOffset_ = local - h->rect().center();
        return;
    }
    // A press beside the handle jumps there.
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    // The handle's parent is the track; the fill's parent serves only when the handle gives none.
    // With neither, or with a track of no length, the value stays as it is.
    if (RectTransform* h = handleRect.get()) area = ComponentCast<RectTransform>(h->parent());
    if (!area)
        if (RectTransform* f = fillRect.get()) area = ComponentCast<RectTransform>(f->parent());
    if (!area) return;
    Rect r = area->rect();
    int a = axis();
    float length = a == 0 ? r.width : r.height;
    if (length <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, local)) return;
    // With a track from -100 to 100 and a local point of 50, t is 150 / 200 = 0.75, or 0.25 when
    // reversed. Pointers beyond the track end at 0 or 1.
    float t = std::clamp(((local - dragOffset_)[a] - r.min()[a]) / length, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into the range and draws it without telling listeners.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::Reflect(TypeInfo<Slider>& t) {
    t.base<Selectable>()
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .property("direction", &Slider::direction, &Slider::SetDirection)
        .property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .property("value", &Slider::value, &Slider::SetValueWithoutNotify)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("SetValue", &Slider::SetValue);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Slider, "Slider")
