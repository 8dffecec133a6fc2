#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"

// On a figure's animator object: keeps its head (and, unless onlyHead, its body) turned toward a
// target in every IK pass.
class ManIkControl : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> lookTargetPosition;
    bool onlyHead = false;

    void Start() override;
    void OnAnimatorIK(int layer) override;
    static void Reflect(engine::TypeInfo<ManIkControl>& t);
};
