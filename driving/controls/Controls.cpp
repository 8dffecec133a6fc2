// The small control components: tutorial override, older choice, pedal, direction switch, tilt.
#include "core/bus/NotificationCenter.h"
#include "driving/controls/AccelerometerAxis.h"
#include "driving/controls/AxisTouchButton.h"
#include "driving/controls/ControlTypeTutorial.h"
#include "driving/controls/CtrlChoose.h"
#include "driving/controls/DirCtrl.h"
#include "driving/controls/ThrottleCtrl1.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"

using namespace engine;

void ControlTypeTutorial::OnEnable() {
    // The stored scheme has to be read before the next line overwrites it, or OnDisable would
    // restore targetType itself.
    oldType = ControlType::GetControlType();
    ControlType::SaveControlType(targetType);
    ControlType::PostFreashCtrl();
}

void ControlTypeTutorial::OnDisable() {
    ControlType::SaveControlType(oldType);
    // The post makes listening ControlType objects reread the preference; saving alone changes
    // nothing on screen.
    ControlType::PostFreashCtrl();
}

void ControlTypeTutorial::Reflect(TypeInfo<ControlTypeTutorial>& t) {
    t.field("targetType", &ControlTypeTutorial::targetType).field("oldType", &ControlTypeTutorial::oldType);
}

ENGINE_COMPONENT(ControlTypeTutorial)

void CtrlChoose::Start() {
    nowChoose = Prefs::GetInt("CtrlType", 0);
    Refresh();
}

// Stores the number at once, so the next Start comes back to the same marker.
void CtrlChoose::Choose(int value) {
    Prefs::SetInt("CtrlType", value);
    nowChoose = value;
    Refresh();
}

void CtrlChoose::Refresh() {
    // Clearing all the markers first leaves at most one shown. A number outside the list, such as
    // 3 with three markers, shows none.
    for (auto& marker : yess)
        if (marker) marker->SetActive(false);
    if (nowChoose >= 0 && nowChoose < static_cast<int>(yess.size()) && yess[nowChoose]) yess[nowChoose]->SetActive(true);
}

void CtrlChoose::Reflect(TypeInfo<CtrlChoose>& t) {
    t.field("yess", &CtrlChoose::yess)
        .field("nowChoose", &CtrlChoose::nowChoose)
        .method("Choose1", &CtrlChoose::Choose1)
        .method("Choose2", &CtrlChoose::Choose2)
        .method("Choose3", &CtrlChoose::Choose3);
}

ENGINE_COMPONENT(CtrlChoose)

void ThrottleCtrl1::OnThrottleDown() { Input::SetAxis(Name, gears && !gears->isOn() ? -1.0f : 1.0f); }

// Writes zero without looking at gears, which OnThrottleDown reads only at the moment of the
// press.
void ThrottleCtrl1::OnThrottleUp() { Input::SetAxis(Name, 0); }

void ThrottleCtrl1::Reflect(TypeInfo<ThrottleCtrl1>& t) {
    t.field("gears", &ThrottleCtrl1::gears)
        .field("Name", &ThrottleCtrl1::Name)
        .method("OnThrottleDown", &ThrottleCtrl1::OnThrottleDown)
        .method("OnThrottleUp", &ThrottleCtrl1::OnThrottleUp);
}

ENGINE_COMPONENT(ThrottleCtrl1)

namespace {
const Color kGrey{0.5f, 0.5f, 0.5f, 1};
}

// Selects forward: later presses of button write 1, and a press already held switches at once
// through SetAxisValue. The chosen image turns white and the other grey. Start calls this too, so
// the switch begins in forward.
void DirCtrl::OnUp() {
    if (button) button->SetAxisValue(1);
    if (dButton) dButton->SetColor(Color::white());
    if (rButton) rButton->SetColor(kGrey);
}

// The mirror of OnUp, with -1 and the two colours swapped.
void DirCtrl::OnDown() {
    if (button) button->SetAxisValue(-1);
    if (rButton) rButton->SetColor(Color::white());
    if (dButton) dButton->SetColor(kGrey);
}

void DirCtrl::Reflect(TypeInfo<DirCtrl>& t) {
    t.field("button", &DirCtrl::button)
        .field("dButton", &DirCtrl::dButton)
        .field("rButton", &DirCtrl::rButton)
        .method("OnUp", &DirCtrl::OnUp)
        .method("OnDown", &DirCtrl::OnDown);
}

ENGINE_COMPONENT(DirCtrl)

float AccelerometerAxis::Reading() const { return Input::acceleration().x; }

// Only the flag is set here; the axis gets its first value in Update.
void AccelerometerAxis::OnEnable() { registered = true; }

void AccelerometerAxis::OnDisable() {
    // With keepRegistered set, the last tilt value is left on the axis while the component is
    // disabled.
    if (keepRegistered) return;
    registered = false;
    valueAxis = 0;
    // Without this zero the axis would keep the last tilt, as Update no longer writes it.
    Input::SetAxis(axisName, 0);
}

void AccelerometerAxis::Update() {
    if (!registered) return;
    // A reading of 0.3 with a multiplier of 2 writes 0.6; the product is not clamped here.
    valueAxis = Reading() * gyroTiltMultiplier;
    Input::SetAxis(axisName, valueAxis);
}

void AccelerometerAxis::Reflect(TypeInfo<AccelerometerAxis>& t) {
    t.field("axisName", &AccelerometerAxis::axisName)
        .field("gyroTiltMultiplier", &AccelerometerAxis::gyroTiltMultiplier)
        .field("valueAxis", &AccelerometerAxis::valueAxis)
        .field("keepRegistered", &AccelerometerAxis::keepRegistered);
}

ENGINE_COMPONENT(AccelerometerAxis)

float AccelerometerAxis_Z::Reading() const { return Input::acceleration().z; }

// Adds no fields of its own: the table is taken from the base.
void AccelerometerAxis_Z::Reflect(TypeInfo<AccelerometerAxis_Z>& t) { t.base<AccelerometerAxis>(); }

ENGINE_COMPONENT(AccelerometerAxis_Z)
