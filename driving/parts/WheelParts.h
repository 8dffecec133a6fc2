#pragma once
// Small parts of the vehicle models: axles and struts that point at a target, wheel models
// that follow their colliders, tail lights that glow while turning, and the wheel contact
// reporter that tells ground objects when a wheel touches them.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/SpriteRenderer.h"

class AxisForward : public engine::Behaviour {
public:
    enum class TargetRotaitonOption { InverseRotation = -1, None = 0, SameRotation = 1 };

    engine::Ref<engine::Transform> targetTransform;
    TargetRotaitonOption targetRotaitonOption = TargetRotaitonOption::None;
    float rotationAdjust = 0;  // degrees about the own z axis

    void LookForwardWithAxis();
    // Finds the child named after this object + "Target", else such a child of the parent.
    void Reset();
    void RenameTarget();
    void Update() override;
    static void Reflect(engine::TypeInfo<AxisForward>& t);
};

class WheelFollow : public engine::Behaviour {
public:
    engine::Ref<engine::WheelCollider> wheel;
    void Update() override;
    static void Reflect(engine::TypeInfo<WheelFollow>& t);
};

class BackLight : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> sprender;
    bool isRight = false;
    void Update() override;
    static void Reflect(engine::TypeInfo<BackLight>& t);
};

class WheelColiiderEnter : public engine::Behaviour {
public:
    engine::Ref<engine::WheelCollider> wheel;
    bool hasHit = false;
    engine::Ref<engine::GameObject> target;  // the object last reported
    engine::WheelHit hit;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<WheelColiiderEnter>& t);
};
