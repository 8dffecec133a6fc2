#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

// Poses a toy bystander's arms from its animator's gesture flags ("CrossArm", "Wave",
// "HandOnHips"): the figures are built from primitives and carry no clips.
class BystanderPose : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> leftArm, rightArm;
    float blendSpeed = 6;

    void Update() override;

    // Arm angles (about the forward axis, then the right axis) for a gesture name.
    struct ArmPose {
        engine::Vector3 left, right;
    };
    static ArmPose PoseFor(const engine::Animator* a, float time);

    static void Reflect(engine::TypeInfo<BystanderPose>& t);

private:
    engine::Vector3 left_, right_;
};
