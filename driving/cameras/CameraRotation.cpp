/*
 * Turns mouse movement into yaw and pitch and wheel steps into a scale on the object's own
 * transform. OnGUI compares the pointer with the position stored on the previous call and hands
 * the difference to Drag; the rotation is rebuilt from X and Y each time, so values set elsewhere
 * show at the next OnGUI.
 */
#include "driving/cameras/CameraRotation.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"

ENGINE_COMPONENT(CameraRotation)

using engine::Quaternion;
using engine::Vector3;

void CameraRotation::Reflect(engine::TypeInfo<CameraRotation>& t) {
    t.field("X", &CameraRotation::X)
        .field("Y", &CameraRotation::Y)
        .field("Speed", &CameraRotation::Speed)
        .field("MaxY", &CameraRotation::MaxY)
        .field("MinY", &CameraRotation::MinY);
}

Quaternion CameraRotation::Orbit(float x, float y) {
    return Quaternion::AngleAxis(x, Vector3::up()) * Quaternion::AngleAxis(y, Vector3::right());
}

void CameraRotation::Start() { transform()->SetRotation(Orbit(X, Y)); }

void CameraRotation::Drag(float dx, float dy) {
    // Adding 360 before the remainder keeps small leftward turns positive: X 1 with a step of -3
    // gives 358.
    X = std::fmod(X + Speed * dx + 360.0f, 360.0f);
    Y = engine::Mathf::Clamp(Y + Speed * dy, MinY, MaxY);
    transform()->SetRotation(Orbit(X, Y));
}

void CameraRotation::Wheel(float, float sy) {
    // One step of sy = 1 scales by 1 / 0.99, about 1.01, and sy = -1 by 0.99, so opposite steps
    // cancel.
    transform()->SetLocalScale(transform()->localScale() * std::pow(0.99f, -sy));
    transform()->SetRotation(Orbit(X, Y));
}

void CameraRotation::OnGUI() {
    using engine::Input;
    engine::Vector2 pointer(Input::mousePosition().x, Input::mousePosition().y);
    bool held = false, pressedNow = false;
    for (int b = 0; b < 3; ++b) {
        held = held || Input::GetMouseButton(b);
        pressedNow = pressedNow || Input::GetMouseButtonDown(b);
    }
    // A drag is a held button moving after the frame it went down; GUI rows grow downward.
    if (held && !pressedNow && havePointer_ && pointer != lastPointer_)
        Drag(pointer.x - lastPointer_.x, lastPointer_.y - pointer.y);
    // Stored even with no button held, so a drag starts from the press position without a jump.
    lastPointer_ = pointer;
    havePointer_ = true;
    engine::Vector2 scroll = Input::mouseScrollDelta();
    if (scroll.x != 0 || scroll.y != 0) Wheel(scroll.x, -scroll.y);
    transform()->SetRotation(Orbit(X, Y));
}
