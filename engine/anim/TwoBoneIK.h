#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class Transform;

// An analytic two-bone limb (thigh-shin-foot, upper arm-forearm-hand): the joint is placed by the
// law of cosines in the plane through the root, the target and the hint, so the knee or elbow
// bends toward the hint. A target out of reach gets the limb stretched straight toward it.
struct TwoBoneIK {
    // Root a, joint b, end c (world positions); b and c are moved. hint null: keep the limb's bend.
    static void Solve(const Vector3& a, Vector3& b, Vector3& c, const Vector3& target, const Vector3* hint);
    // Turns the upper and middle bones so the end reaches lerp(end, target, weight); the hint
    // pulls the bend by hintWeight; with endRotation the end bone turns toward it by rotationWeight.
    // The chain's world pose is read once, so a limb costs one walk up the hierarchy.
    static void Apply(Transform* upper, Transform* middle, Transform* end, const Vector3& target, float weight,
                      const Vector3& hint, float hintWeight, const Quaternion* endRotation = nullptr,
                      float rotationWeight = 0);
};

}  // namespace engine
