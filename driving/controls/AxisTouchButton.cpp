/*
 * Drives a virtual input axis from a touch: a press writes axisValue, and a release or being
 * disabled writes 0. The pressed flag links these paths, so one press yields at most one
 * onRelease.
 */
#include "driving/controls/AxisTouchButton.h"

#include "engine/core/Registration.h"
#include "engine/input/Input.h"

using namespace engine;

void AxisTouchButton::SetAxisValue(float value) {
    axisValue = value;
    // While the button is up, the new value waits for the next press.
    if (pressed && !axisName.empty()) Input::SetAxis(axisName, axisValue);
}

void AxisTouchButton::OnPointerDown(PointerEventData&) {
    pressed = true;
    if (!axisName.empty()) Input::SetAxis(axisName, axisValue);
    onPress.Invoke();
}

void AxisTouchButton::OnPointerUp(PointerEventData&) {
    // A pointer-up that arrives after OnDisable has let go stops here.
    if (!pressed) return;
    pressed = false;
    if (!axisName.empty()) Input::SetAxis(axisName, 0);
    onRelease.Invoke();
}

void AxisTouchButton::OnDisable() {
    // A control hidden under a finger (scheme change, pause) must not leave its axis held.
    if (!pressed) return;
    // Cleared before onRelease, so a listener that lifts or disables the button again causes no
    // second release.
    pressed = false;
    if (!axisName.empty()) Input::SetAxis(axisName, 0);
    onRelease.Invoke();
}

void AxisTouchButton::Reflect(TypeInfo<AxisTouchButton>& t) {
    t.field("axisName", &AxisTouchButton::axisName)
        .field("axisValue", &AxisTouchButton::axisValue)
        .field("onPress", &AxisTouchButton::onPress)
        .field("onRelease", &AxisTouchButton::onRelease)
        .method("SetAxisValue", &AxisTouchButton::SetAxisValue);
}

ENGINE_COMPONENT(AxisTouchButton)
