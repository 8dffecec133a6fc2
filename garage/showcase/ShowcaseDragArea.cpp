#include "garage/showcase/ShowcaseDragArea.h"

#include "engine/core/Registration.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

using namespace engine;

// The axes exist from the start, so the camera reads zero rather than an unknown axis.
void ShowcaseDragArea::Awake() {
    Input::SetAxisZero(horizontalAxis);
    Input::SetAxisZero(verticalAxis);
}

void ShowcaseDragArea::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    moved_ = {};
}

void ShowcaseDragArea::OnDrag(PointerEventData& e) { moved_ += e.delta; }

void ShowcaseDragArea::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    moved_ = {};
    Input::SetAxisZero(horizontalAxis);
    Input::SetAxisZero(verticalAxis);
}

void ShowcaseDragArea::OnDisable() {
    if (!dragging_) return;
    dragging_ = false;
    Input::SetAxisZero(horizontalAxis);
    Input::SetAxisZero(verticalAxis);
}

void ShowcaseDragArea::Update() {
    if (!dragging_) return;
    const float dt = Time::unscaledDeltaTime();
    const float width = static_cast<float>(Screen::width() > 0 ? Screen::width() : 1280);
    // The movement since the last frame, as a speed: a finger held still reads zero.
    const float k = dt > 0 ? sensitivity / (width * dt) : 0.0f;
    Input::SetAxis(horizontalAxis, moved_.x * k);
    Input::SetAxis(verticalAxis, moved_.y * k);
    moved_ = {};
}

void ShowcaseDragArea::Reflect(TypeInfo<ShowcaseDragArea>& t) {
    t.field("horizontalAxis", &ShowcaseDragArea::horizontalAxis)
        .field("verticalAxis", &ShowcaseDragArea::verticalAxis)
        .field("sensitivity", &ShowcaseDragArea::sensitivity);
}

ENGINE_COMPONENT(ShowcaseDragArea)
