/*
 * Turns the camera rig from two virtual input axes. Update moves a target angle, keeps it within
 * its limits and lets the shown angle trail behind it, while the turntable spins. The angle set at
 * the start is kept for ResetCamera.
 */
#include "garage/showcase/CameraTouchCtrl.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

using namespace engine;

void CameraTouchCtrl::Start() {
    nowAngle = oldAngle = angle;
    if (auto* bus = NotificationCenter::DefaultCenter()) bus->AddObserver(this, "ResetCamera");
    // A drag across the whole screen turns the same on every screen width.
    if (int w = Screen::width(); w > 0) speed = speed * 1280.0f / static_cast<float>(w);
}

void CameraTouchCtrl::ResetCamera(NotificationCenter::Notification*) {
    // Both the target and the shown angle are set, so the view jumps back with no easing.
    angle = nowAngle = oldAngle;
    transform()->SetLocalEulerAngles(nowAngle);
}

void CameraTouchCtrl::Update() {
    const float dt = Time::deltaTime();
    xInput = Input::GetAxis("TX");
    angle.y += xInput * speed * dt;
    angle.x -= Input::GetAxis("TY") * speed * dt;
    angle.x = Mathf::Clamp(angle.x, verticalLimit.x, verticalLimit.y);
    // The turntable pauses while the player is dragging sideways.
    if (std::fabs(xInput) <= 0.1f && lunPan) lunPan->transform()->Rotate(Vector3::up(), autoRotationSpeed * dt);
    // A range of 360 or more, such as the default, means free turning with no clamp. In a narrower
    // one, passing a limit reverses the spin; this is tested before the clamp, which would hide
    // the overshoot.
    if (horizontalAngleLimit.y - horizontalAngleLimit.x < 360) {
        if ((autoRotationSpeed < 0 && angle.y < horizontalAngleLimit.x) ||
            (autoRotationSpeed > 0 && angle.y > horizontalAngleLimit.y))
            autoRotationSpeed = -autoRotationSpeed;
        angle.y = Mathf::Clamp(angle.y, horizontalAngleLimit.x, horizontalAngleLimit.y);
    }
    nowAngle = Vector3::Lerp(nowAngle, angle, dt * 5);
    transform()->SetLocalEulerAngles(nowAngle);
}

void CameraTouchCtrl::Reflect(TypeInfo<CameraTouchCtrl>& t) {
    t.field("lunPan", &CameraTouchCtrl::lunPan)
        .field("speed", &CameraTouchCtrl::speed)
        .field("angle", &CameraTouchCtrl::angle)
        .field("nowAngle", &CameraTouchCtrl::nowAngle)
        .field("oldAngle", &CameraTouchCtrl::oldAngle)
        .field("verticalLimit", &CameraTouchCtrl::verticalLimit)
        .field("horizontalAngleLimit", &CameraTouchCtrl::horizontalAngleLimit)
        .field("autoRotationSpeed", &CameraTouchCtrl::autoRotationSpeed)
        .field("xInput", &CameraTouchCtrl::xInput)
        .method("ResetCamera", &CameraTouchCtrl::ResetCamera);
}

ENGINE_COMPONENT(CameraTouchCtrl)
