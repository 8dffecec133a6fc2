/*
 * Turns an animator's gesture flags into target arm angles every frame and eases both arms towards
 * them.
 */
#include "garage/showcase/BystanderPose.h"

#include <cmath>

#include "engine/core/Registration.h"
#include "engine/time/Time.h"

using namespace engine;

// The first flag set wins, in the order Wave, CrossArm, HandOnHips; with none, or no animator, the
// arms hang. Waving swings the right arm between 130 and 170 degrees.
BystanderPose::ArmPose BystanderPose::PoseFor(const Animator* a, float time) {
    if (a && a->GetBool("Wave")) return {{0, 0, -10}, {0, 0, 150 + 20 * std::sin(time * 8)}};
    if (a && a->GetBool("CrossArm")) return {{-80, 0, -55}, {-80, 0, 55}};
    if (a && a->GetBool("HandOnHips")) return {{0, 0, -40}, {0, 0, 40}};
    return {{0, 0, -8}, {0, 0, 8}};
}

void BystanderPose::Update() {
    if (!animator) animator = GetComponent<Animator>();
    ArmPose want = PoseFor(animator.get(), Time::time());
    // At 60 frames a second this covers a tenth of the gap; the cap stops a long frame from
    // overshooting.
    const float k = std::fmin(1.0f, blendSpeed * Time::deltaTime());
    left_ = Vector3::Lerp(left_, want.left, k);
    right_ = Vector3::Lerp(right_, want.right, k);
    if (leftArm) leftArm->SetLocalEulerAngles(left_);
    if (rightArm) rightArm->SetLocalEulerAngles(right_);
}

void BystanderPose::Reflect(TypeInfo<BystanderPose>& t) {
    t.field("animator", &BystanderPose::animator)
        .field("leftArm", &BystanderPose::leftArm)
        .field("rightArm", &BystanderPose::rightArm)
        .field("blendSpeed", &BystanderPose::blendSpeed);
}

ENGINE_COMPONENT(BystanderPose)
