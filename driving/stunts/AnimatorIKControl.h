#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"

// One IK goal: which hand or foot, the transform it follows and how strongly.
struct IKConfigure {
    bool ikActive = false;
    engine::AvatarIKGoal targetIk = engine::AvatarIKGoal::LeftFoot;
    engine::Ref<engine::Transform> targetTransform;
    float weight = 1;
    static void Reflect(engine::TypeInfo<IKConfigure>& t);
};

// One IK hint: which knee or elbow, the transform it bends toward and how strongly.
struct IKHintConfigure {
    bool ikActive = false;
    engine::AvatarIKHint targetIkHint = engine::AvatarIKHint::LeftKnee;
    engine::Ref<engine::Transform> targetTransform;
    float weight = 1;
    static void Reflect(engine::TypeInfo<IKHintConfigure>& t);
};

// On the rider's animator object: hands it the goals and hints in every IK pass, so the rider's
// hands and feet stay on the vehicle's grips and pegs (or wherever a stunt's timeline moved them).
class AnimatorIKControl : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    std::vector<IKConfigure> iKConfigures;
    std::vector<IKHintConfigure> iKHintConfigures;

    void Start() override;
    void OnAnimatorIK(int layer) override;
    void DisableRender() { ToggleTargetTransformRender(false); }
    void EnableRender() { ToggleTargetTransformRender(true); }
    void ToggleTargetTransformRender(bool flag);
    void SetIkControlWeight(float w);
    void SetTargetIkControlWeight(engine::AvatarIKGoal goal, float w);
    void SetIkHintControlWeight(float w);
    void SetTargetIkHintControlWeight(engine::AvatarIKHint hint, float w);

    static void Reflect(engine::TypeInfo<AnimatorIKControl>& t);
};
