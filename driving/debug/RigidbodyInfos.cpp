/*
 * Samples the speeds each frame and prints them as text while the display is on. Reset finds the
 * controller and body on the same object, Update copies their figures into the float fields, and
 * OnGUI formats those fields without touching the vehicle. A missing target leaves its figures at
 * their last value.
 */
#include "driving/debug/RigidbodyInfos.h"

#include <cstdio>
#include <string>

#include "driving/vehicles/CarControllerV2.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/gui/GUI.h"
#include "engine/physics/Rigidbody.h"

namespace {
std::string F1(float v) {
    char buf[32];
    // snprintf cuts the text to the buffer and still ends it with a zero, so a huge float shows
    // fewer digits instead of writing past the end.
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}
}  // namespace

void RigidbodyInfos::Reset() {
    targetCar = gameObject()->GetComponent<CarControllerV2>();
    targetRigidbody = gameObject()->GetComponent<engine::Rigidbody>();
}

void RigidbodyInfos::Update() {
    if (targetCar) {
        controlv2Speed = targetCar->speed();
        controlv2MaxSpeed = targetCar->maxspeed;
    }
    // Velocity is in metres per second and 3.6 makes it km/h, so 10 m/s shows as 36.0.
    if (targetRigidbody) tempSpeed = targetRigidbody->velocity().magnitude() * 3.6f;
}

void RigidbodyInfos::OnGUI() {
    if (!showGUIInfo) return;
    // Laid out downwards from the top left, a line each, with blank lines between the groups.
    constexpr float kLine = 22, kWidth = 240, kLeft = 8;
    float y = 0;
    // Both helpers move y down a line after drawing, so the order of calls is the layout: three
    // blanks put the first text at y = 66.
    auto blank = [&] { engine::GUI::Label({kLeft, y, kWidth, kLine}, ""), y += kLine; };
    auto area = [&](const std::string& text) { engine::GUI::TextArea({kLeft, y, kWidth, kLine}, text), y += kLine; };
    blank(), blank(), blank();
    area("V2 Speed:" + F1(controlv2Speed));
    area("V2 Max Speed:" + F1(controlv2MaxSpeed));
    blank(), blank();
    area("Real Speed:" + F1(tempSpeed));
}

void RigidbodyInfos::Reflect(engine::TypeInfo<RigidbodyInfos>& t) {
    t.field("targetCar", &RigidbodyInfos::targetCar)
        .field("controlv2Speed", &RigidbodyInfos::controlv2Speed)
        .field("controlv2MaxSpeed", &RigidbodyInfos::controlv2MaxSpeed)
        .field("targetRigidbody", &RigidbodyInfos::targetRigidbody)
        .field("tempSpeed", &RigidbodyInfos::tempSpeed)
        .field("showGUIInfo", &RigidbodyInfos::showGUIInfo)
        .method("Reset", &RigidbodyInfos::Reset)
        .method("SetShowGUIInfo", &RigidbodyInfos::SetShowGUIInfo);
}

ENGINE_COMPONENT(RigidbodyInfos)
