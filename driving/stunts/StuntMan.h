#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Blackboard;
class Rigidbody;
}  // namespace engine

// Tuning of the rider's sway.
class StuntManPerformanceConfigure : public engine::Behaviour {
public:
    float positionLerpSpeed = 50;
    float rotationLerpSpeed = 50;
    float collisionForwardRatio = 0.5f;
    float collisionMinRelativeVelocity = 2;
    float collisionForwardMoveBackSpeed = 0.5f;
    float collisionForwardMaxDistance = 0.5f;
    float collisionUpMaxDistance = 0.5f;
    float angleInputDirMoveSpeed = 4;
    static void Reflect(engine::TypeInfo<StuntManPerformanceConfigure>& t);
};

// Outside stunts the rider's pelvis sways: thrown by jolts of the body's speed, leaning with the
// steering input ("Save XAs") between its forward, normal and backward poses.
class StuntMan : public engine::Behaviour {
public:
    float backwardPelvisDegree = 0;
    bool useSeperatedRotation = true;
    engine::Quaternion pelvisTargetSeperatedRotation = engine::Quaternion::identity();
    engine::Vector3 pelvisTargetRotation;
    engine::Ref<engine::Transform> pelvisTargetBaseRotation, pelvisPosition, normalPosition, forwardPosition,
        backwardPosition, collisionForward;
    engine::Vector3 pelvisTargetPosition, collisionForwardLocalPosition, preVelocity, localVelocity, springVector;
    engine::Ref<engine::Rigidbody> targetRigidBody;
    engine::Ref<StuntManPerformanceConfigure> collisionConfigure;
    engine::Ref<engine::Blackboard> carBlackBoard;
    engine::Ref<engine::Transform> dollPelvis;
    float angleInputDir = 0;

    float positionLerpSpeed() const;
    float rotationLerpSpeed() const;
    float angleInputDirMoveSpeed() const;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<StuntMan>& t);
};
