/*
 * Moves a content rect inside a view by drag, wheel, scrollbar and inertia, and keeps it within
 * the view's edges as movementType asks. UpdateBounds measures both rects in the view's space, and
 * CalculateOffset and NormalizedOn work from those stored bounds, so it has to run again after
 * anything has moved. The pointer handlers place the content at once, while LateUpdate does the
 * rest: layout, spring and glide, the velocity of a running drag, and finally scrollbars and
 * onValueChanged when something differs from the last frame.
 */
#include "engine/canvas/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/LayoutRebuilder.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/RectTransformUtility.h"
#include "engine/canvas/Scrollbar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// How far content pulled `overStretching` past an edge actually moves: less and less.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // Approaches the view size without reaching it: in a view of 100, a pull of 100 moves the
    // content about 35.5 and a pull of 1000 about 84.6. The sign of the pull is kept.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

Bounds BoundsOf(Vector2 center, Vector2 size) {
    return Bounds(Vector3(center.x, center.y, 0), Vector3(size.x, size.y, 0));
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return ComponentCast<RectTransform>(transform());
}

// Content and view bounds in the view's space. The content is a child of the view (the
// viewport), so a shift in view space is a shift of its anchoredPosition.
void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view) return;
    Rect vr = view->rect();
    viewBounds_ = BoundsOf(vr.center(), vr.size());
    if (!c) {
        contentBounds_ = Bounds();
        return;
    }
    // Going through world space brings the content's own scale and rotation into the bounds.
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Vector3 first = view->InverseTransformPoint(corners[0]);
    // Starts at a real corner: an empty box at the origin would always keep the origin inside the
    // bounds.
    Bounds b(first, Vector3::zero());
    for (int i = 1; i < 4; ++i) b.Encapsulate(view->InverseTransformPoint(corners[i]));
    Vector3 size = b.size();
    Vector3 centre = b.center;
    // Content smaller than the view keeps to the side its pivot names.
    Vector2 pivot = c->pivot();
    // The bounds are widened to the view's size, so that CalculateOffset finds no gap once the
    // content rests on its pivot's side. Content 40 wide at 0 to 40 with pivot 0, in a view from 0
    // to 100, has its centre moved from 20 to 50 and counts as 0 to 100.
    Vector3 excess = viewBounds_.size() - size;
    if (excess.x > 0) {
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = viewBounds_.size().x;
    }
    if (excess.y > 0) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = viewBounds_.size().y;
    }
    contentBounds_ = Bounds(Vector3(centre.x, centre.y, 0), Vector3(size.x, size.y, 0));
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector3 cmin = contentBounds_.min(), cmax = contentBounds_.max();
    Vector3 vmin = viewBounds_.min(), vmax = viewBounds_.max();
    if (horizontal) {
        // Negative when the content's left edge has come inside the view, and then it is the way
        // back. For a view from 0 to 100 and content from -50 to 150, a delta of 80 puts the left
        // edge at 30 and gives -30.
        float minOffset = vmin.x - (cmin.x + delta.x);
        float maxOffset = vmax.x - (cmax.x + delta.x);
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = vmin.y - (cmin.y + delta.y);
        float maxOffset = vmax.y - (cmax.y + delta.y);
        // The upper edge is looked at first here, as the left one is above, so it wins if both
        // sides show a gap.
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) {
        c->SetAnchoredPosition(position);
        // The stored bounds describe the old place until this runs, and callers go on using them.
        UpdateBounds();
    }
}

float ScrollRect::NormalizedOn(int axis) const {
    float contentSize = contentBounds_.size()[axis], viewSize = viewBounds_.size()[axis];
    float viewMin = viewBounds_.min()[axis], contentMin = contentBounds_.min()[axis];
    // Content that fits has no range to divide by, so the answer is one end or the other.
    if (contentSize <= viewSize || std::fabs(contentSize - viewSize) < 1e-4f) return viewMin > contentMin ? 1.0f : 0.0f;
    // For a view from 0 to 100 and content from -50 to 250, 50 of the 200 hidden lie to the left:
    // 0.25.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

float ScrollRect::horizontalNormalizedPosition() const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    return NormalizedOn(0);
}

float ScrollRect::verticalNormalizedPosition() const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    return NormalizedOn(1);
}

Vector2 ScrollRect::normalizedPosition() const {
    return Vector2(horizontalNormalizedPosition(), verticalNormalizedPosition());
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalized(v.x, 0);
    SetNormalized(v.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // Where the content's lower edge belongs: with a view from 0 to 100 and content 300 long, a
    // value of 0.5 asks for -100, so content starting at -50 is shifted by -50. Values outside 0
    // to 1 are not clamped and lead past the edge.
    float wantMin = viewBounds_.min()[axis] - value * hidden;
    Vector2 position = c->anchoredPosition();
    float next = position[axis] + wantMin - contentBounds_.min()[axis];
    // A difference this small changes nothing and leaves the velocity alone.
    if (std::fabs(position[axis] - next) > 0.01f) {
        position[axis] = next;
        c->SetAnchoredPosition(position);
        velocity_[axis] = 0;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != 0) return;
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // Stays zero if the pointer cannot be converted by the next call.
    pointerStartLocal_ = Vector2::zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, pointerStartLocal_);
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != 0 || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, local)) return;
    UpdateBounds();
    // Measured from where the drag began and not from the last event, so corrections at the edge
    // do not add up and the content returns as the pointer does.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The offset has put the content back on the edge; this lets part of the pull through again.
    // Pulled 100 past the left edge of a view 100 wide, the offset is -100, RubberDelta gives
    // about -35.5, and the content ends 35.5 past the edge.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != 0) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 delta = e.delta;
    // Wheel up shows what lies above: the content moves down.
    delta.y = -delta.y;
    // With one free axis, the stronger of the two wheel directions drives it, so an ordinary
    // vertical wheel also scrolls a horizontal list.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may overshoot here; the spring in LateUpdate brings it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
    scrolling_ = true;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    // While this is set the listeners from WireScrollbars do nothing, so a bar being updated
    // cannot move the content in return.
    settingScrollbars_ = true;
    if (Scrollbar* h = horizontalScrollbar.get()) {
        float cs = contentBounds_.size().x;
        // The handle shows the visible share and shrinks while the content is pulled past an edge:
        // view 100 and content 400 give 0.25, and 20 past the edge gives 0.2.
        h->SetSize(cs > 0 ? std::clamp((viewBounds_.size().x - std::fabs(offset.x)) / cs, 0.0f, 1.0f) : 1.0f);
        h->SetValueWithoutNotify(NormalizedOn(0));
        if (horizontalScrollbarVisibility != ScrollbarVisibility::Permanent) {
            bool needed = cs > viewBounds_.size().x + 0.01f;
            if (h->gameObject()->activeSelf() != needed) h->gameObject()->SetActive(needed);
        }
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        float cs = contentBounds_.size().y;
        v->SetSize(cs > 0 ? std::clamp((viewBounds_.size().y - std::fabs(offset.y)) / cs, 0.0f, 1.0f) : 1.0f);
        v->SetValueWithoutNotify(NormalizedOn(1));
        if (verticalScrollbarVisibility != ScrollbarVisibility::Permanent) {
            bool needed = cs > viewBounds_.size().y + 0.01f;
            if (v->gameObject()->activeSelf() != needed) v->gameObject()->SetActive(needed);
        }
    }
    settingScrollbars_ = false;
}

void ScrollRect::WireScrollbars() {
    Ref<ScrollRect> self(this);
    // Compared with the bar that was wired last, so a scrollbar replaced at run time loses its
    // listener and the new one gets it.
    if (horizontalScrollbar.get() != wiredH_.get()) {
        hasPrev_ = false;  // size and place the new bar at once
        if (wiredH_) wiredH_->onValueChanged.RemoveListener(listenerH_);
        wiredH_ = horizontalScrollbar;
        listenerH_ = 0;
        if (wiredH_)
            listenerH_ = wiredH_->onValueChanged.AddListener([self](float v) {
                if (self && !self->settingScrollbars_) self->SetHorizontalNormalizedPosition(v);
            });
    }
    if (verticalScrollbar.get() != wiredV_.get()) {
        hasPrev_ = false;
        if (wiredV_) wiredV_->onValueChanged.RemoveListener(listenerV_);
        wiredV_ = verticalScrollbar;
        listenerV_ = 0;
        if (wiredV_)
            listenerV_ = wiredV_->onValueChanged.AddListener([self](float v) {
                if (self && !self->settingScrollbars_) self->SetVerticalNormalizedPosition(v);
            });
    }
}

void ScrollRect::UnwireScrollbars() {
    if (wiredH_) wiredH_->onValueChanged.RemoveListener(listenerH_);
    if (wiredV_) wiredV_->onValueChanged.RemoveListener(listenerV_);
    // Forgetting the bars makes the next WireScrollbars add the listeners again.
    wiredH_ = nullptr;
    wiredV_ = nullptr;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    WireScrollbars();
    // Items added this frame count before the content is moved (nothing to do when no canvas
    // changed since the last look).
    if (Canvas::changeVersion() != contentLaidOutAt_) {
        LayoutRebuilder::Rebuild(c, false);
        // Read again after the rebuild, so that changes the rebuild itself made do not cause
        // another one next frame.
        contentLaidOutAt_ = Canvas::changeVersion();
    }
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero());
    // A view scaled flat (a closed panel) has no bounds to keep the content in: it stays put
    // instead of being pulled about every frame.
    Vector3 viewScale = viewRect() ? viewRect()->lossyScale() : Vector3::one();
    bool flat = viewScale.x == 0 || viewScale.y == 0;
    if (!dragging_ && !flat && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                // A wheel step since the last frame gets a softer spring, three times as slow.
                float smoothTime = scrolling_ ? elasticity * 3 : elasticity;
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smoothTime,
                                                   Mathf::Infinity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[axis] = speed;
            } else if (inertia) {
                // The rate is what remains after one second, whatever the number of frames: at a
                // rate of 0.1, a velocity of 500 falls to 50 in a second. Below 1 it is set to
                // zero so that the glide ends.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Blends in the speed since the last stored position, so release carries on the recent
        // motion and not one jerky frame: 10 units in 0.02 s are 500, of which a fifth is taken,
        // turning 0 into 100. It has to come before prevPosition_ is renewed.
        Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10);
    }
    Vector2 now = c->anchoredPosition();
    bool changed = viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ || now != prevPosition_;
    if (!hasPrev_ || changed) {
        UpdateScrollbars(offset);
        // Skipped on the first pass after enabling or after a bar was replaced: that pass sets up
        // the bars without reporting a change.
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        // `now` was read before the event, so a move made by a listener shows up as a change next
        // frame.
        prevPosition_ = now;
        hasPrev_ = true;
    }
    scrolling_ = false;
}

// viewRect falls back to this object's own transform when no viewport is set, which needs a rect
// transform there.
void ScrollRect::Awake() { RectTransform::Ensure(gameObject()); }

void ScrollRect::OnEnable() {
    WireScrollbars();
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    UnwireScrollbars();
    // A drag cut off by disabling must not go on, nor an old glide resume, when the object is
    // enabled again.
    dragging_ = false;
    scrolling_ = false;
    velocity_ = Vector2::zero();
}

void ScrollRect::Reflect(TypeInfo<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .field("horizontalScrollbarVisibility", &ScrollRect::horizontalScrollbarVisibility)
        .field("verticalScrollbarVisibility", &ScrollRect::verticalScrollbarVisibility)
        .field("onValueChanged", &ScrollRect::onValueChanged)
        .method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
        .method("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::ScrollRect, "ScrollRect")
