/*
 * Updates small vehicle parts frame by frame, each component working in Update on the references
 * it holds. One aims a part at a target and can pass its rotation on, one copies a wheel
 * collider's world pose to a model, and one fades a light sprite with the steering input. The last
 * compares this frame's ground contact with the target and hasHit it kept, and turns changes into
 * enter and exit messages.
 */
#include "driving/parts/WheelParts.h"

#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"

using namespace engine;

ENGINE_ENUM_NAMES(AxisForward::TargetRotaitonOption, {"InverseRotation", AxisForward::TargetRotaitonOption::InverseRotation},
                  {"None", AxisForward::TargetRotaitonOption::None},
                  {"SameRotation", AxisForward::TargetRotaitonOption::SameRotation})

void AxisForward::LookForwardWithAxis() {
    if (!targetTransform) return;
    Transform* me = transform();
    // Up comes from the root, so the part rolls with the vehicle instead of staying level with the
    // world.
    me->LookAt(targetTransform.get(), me->root()->up());
    // LookAt replaces the whole rotation, so the adjustment has to be added after it on each call.
    me->Rotate(Vector3::forward(), rotationAdjust, Space::Self);
    if (targetRotaitonOption == TargetRotaitonOption::SameRotation) {
        targetTransform->SetRotation(me->rotation());
    } else if (targetRotaitonOption == TargetRotaitonOption::InverseRotation) {
        targetTransform->SetRotation(me->rotation());
        // Half a turn about its own up axis leaves the target facing back along this part.
        targetTransform->Rotate(Vector3::up(), 180, Space::Self);
    }
}

void AxisForward::Reset() {
    std::string want = gameObject()->name + "Target";
    Transform* found = transform()->Find(want);
    if (!found && transform()->parent()) found = transform()->parent()->Find(want);
    // A failed search keeps the target already set. For an object named Rod the name sought is
    // RodTarget, the one RenameTarget gives.
    if (found) targetTransform = found;
}

void AxisForward::RenameTarget() {
    if (targetTransform) targetTransform->gameObject()->name = gameObject()->name + "Target";
}

void AxisForward::Update() { LookForwardWithAxis(); }

void AxisForward::Reflect(TypeInfo<AxisForward>& t) {
    t.field("targetTransform", &AxisForward::targetTransform)
        .field("targetRotaitonOption", &AxisForward::targetRotaitonOption)
        .field("rotationAdjust", &AxisForward::rotationAdjust)
        .method("LookForwardWithAxis", &AxisForward::LookForwardWithAxis)
        .method("Reset", &AxisForward::Reset)
        .method("RenameTarget", &AxisForward::RenameTarget);
}

void WheelFollow::Update() {
    if (!wheel) return;
    Vector3 pos;
    Quaternion rot;
    wheel->GetWorldPose(pos, rot);
    transform()->SetPosition(pos);
    transform()->SetRotation(rot);
}

void WheelFollow::Reflect(TypeInfo<WheelFollow>& t) { t.field("wheel", &WheelFollow::wheel); }

void BackLight::Update() {
    if (!sprender) return;
    float h = Input::GetAxis("Horizontal");
    bool turning = Input::GetAxis("Vertical") != 0 && (isRight ? h > 0 : h < 0);
    Color c = sprender->color();
    // Closes a share of the remaining gap: with a 0.02 s frame that is 0.1, so alpha goes from 0
    // to 0.1, then 0.19.
    c.a = Mathf::Lerp(c.a, turning ? 1.f : 0.f, Time::deltaTime() * 5);
    sprender->SetColor(c);
}

void BackLight::Reflect(TypeInfo<BackLight>& t) {
    t.field("sprender", &BackLight::sprender).field("isRight", &BackLight::isRight);
}

void WheelColiiderEnter::Start() {
    wheel = GetComponent<WheelCollider>();
    if (!wheel) {
        SetEnabled(false);
        return;
    }
    // Its own object stands for no ground, so the first real contact differs from target and is
    // reported.
    target = gameObject();
}

void WheelColiiderEnter::Update() {
    if (!wheel) return;
    auto send = [](GameObject* to, const char* message) {
        if (to) to->SendMessage(message, {}, SendMessageOptions::DontRequireReceiver);
    };
    WheelHit now;
    if (!wheel->GetGroundHit(now) || !now.collider) {
        if (hasHit) send(target.get(), "OnWheelHitExit");
        target = gameObject();
        hasHit = false;
        return;
    }
    GameObject* ground = now.collider->gameObject();
    hit = now;
    if (ground != target.get()) {
        // Rolling straight from one object to another closes the old contact before opening the
        // new one.
        send(target.get(), "OnWheelHitExit");
        target = ground;
        send(ground, "OnWheelHitEnter");
    } else if (!hasHit) {
        send(ground, "OnWheelHitEnter");
    }
    hasHit = true;
}

void WheelColiiderEnter::Reflect(TypeInfo<WheelColiiderEnter>& t) {
    t.field("wheel", &WheelColiiderEnter::wheel).field("hasHit", &WheelColiiderEnter::hasHit).field("target", &WheelColiiderEnter::target);
}

ENGINE_COMPONENT(AxisForward)
ENGINE_COMPONENT(WheelFollow)
ENGINE_COMPONENT(BackLight)
ENGINE_COMPONENT(WheelColiiderEnter)
