#pragma once
#include "engine/core/GameObject.h"

// Keeps a follower's position and rotation in step with a target, per axis.
class TransformTrack : public engine::Behaviour {
public:
    engine::Vector3 tempValue;

    engine::Ref<engine::Transform> targetTrackPositionTransform;  // null: no position following
    engine::Ref<engine::Transform> currentPositionTransform;
    engine::Vector3 targetPositionValue;
    engine::Vector3 trackPositionFlag = engine::Vector3::one();  // per axis: > 0 follows, times the factor
    bool trackPositionUseLocalSpace = false;

    engine::Ref<engine::Transform> targetTrackRotationTransform;  // null: no rotation following
    engine::Ref<engine::Transform> currentRotationTransform;
    engine::Vector3 targetRotaitionValue;
    engine::Vector3 trackRotationFlag = engine::Vector3::one();
    bool trackRotationUseLocalSpace = false;

    void Update() override { TrackInfo(); }
    // One pass: position, then rotation (Euler degrees).
    void TrackInfo();
    // Editing aid: both followers become this object's transform.
    void Reset();

    static engine::Vector3 GetTargetValue(const engine::Vector3& target, const engine::Vector3& source,
                                          const engine::Vector3& flag);

    static void Reflect(engine::TypeInfo<TransformTrack>& t);
};
