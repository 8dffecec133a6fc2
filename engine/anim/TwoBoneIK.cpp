/*
 * Bends a three-joint limb so that its end lands on a target or as near as it can reach. Solve
 * works on bare positions and keeps both bone lengths. Apply reads the bones' world pose, lets
 * Solve place the joint and the end, and turns the difference into local rotations, upper bone
 * first because the middle one inherits its turn. Only rotations are written, never positions or
 * scales.
 */
#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// axis must have unit length, or the part of v along it is not removed exactly.
Vector3 Perpendicular(const Vector3& v, const Vector3& axis) { return v - axis * Vector3::Dot(v, axis); }
}  // namespace

void TwoBoneIK::Solve(const Vector3& a, Vector3& b, Vector3& c, const Vector3& target, const Vector3* hint) {
    float l1 = (b - a).magnitude(), l2 = (c - b).magnitude();
    Vector3 toTarget = target - a;
    float d = toTarget.magnitude();
    if (d < 1e-6f || l1 < 1e-6f || l2 < 1e-6f) return;
    Vector3 dir = toTarget / d;
    // The bend: toward the hint, else the way the limb bends now, else any side.
    Vector3 bend = Perpendicular((hint ? *hint : b) - a, dir);
    if (bend.sqrMagnitude() < 1e-10f) bend = Perpendicular(b - a, dir);
    if (bend.sqrMagnitude() < 1e-10f) bend = Perpendicular(Vector3::up(), dir);
    if (bend.sqrMagnitude() < 1e-10f) bend = Perpendicular(Vector3::forward(), dir);
    bend = bend.normalized();
    // The lower bound keeps the divisor below above zero when the bones are equally long. With l1
    // = l2 = 1, d = 1 gives cosA 0.5 and sinA about 0.87, while d = 5 is cut to 2 and gives cosA
    // 1, a straight limb.
    float reach = std::clamp(d, std::fabs(l1 - l2) + 1e-5f, l1 + l2);
    float cosA = std::clamp((l1 * l1 + reach * reach - l2 * l2) / (2 * l1 * reach), -1.0f, 1.0f);
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    b = a + (dir * cosA + bend * sinA) * l1;
    c = a + dir * reach;
}

void TwoBoneIK::Apply(Transform* upper, Transform* middle, Transform* end, const Vector3& target, float weight,
                      const Vector3& hint, float hintWeight, const Quaternion* endRotation, float rotationWeight) {
    if (!upper || !middle || !end) return;
    weight = std::clamp(weight, 0.0f, 1.0f);
    rotationWeight = endRotation ? std::clamp(rotationWeight, 0.0f, 1.0f) : 0.0f;
    if (weight <= 0 && rotationWeight <= 0) return;
    Quaternion qUpper = upper->rotation();
    Quaternion parentRot = qUpper * Quaternion::Inverse(upper->localRotation());
    Matrix4x4 m = upper->localToWorldMatrix();
    Vector3 a = m.MultiplyPoint3x4(Vector3::zero());
    Vector3 b = m.MultiplyPoint3x4(middle->localPosition());
    // Needs middle directly under upper and end directly under middle, as their local values are
    // chained with no parent between.
    Matrix4x4 mm = m * Matrix4x4::TRS(middle->localPosition(), middle->localRotation(), middle->localScale());
    Vector3 c = mm.MultiplyPoint3x4(end->localPosition());
    Quaternion qMiddle = qUpper * middle->localRotation();
    if (weight > 0) {
        Vector3 goal = Vector3::Lerp(c, target, weight);
        Vector3 pole = Vector3::Lerp(b, hint, std::clamp(hintWeight, 0.0f, 1.0f));
        Vector3 nb = b, nc = c;
        Solve(a, nb, nc, goal, &pole);
        // Both turns are about joints, so the points below move rigidly with them.
        Quaternion r1 = Quaternion::FromToRotation(b - a, nb - a);
        qUpper = r1 * qUpper;
        upper->SetLocalRotation(Quaternion::Inverse(parentRot) * qUpper);
        // Where the first turn alone carries the joint and the end; r2 has to add only what is
        // still missing.
        Vector3 jb = a + r1 * (b - a), jc = a + r1 * (c - a);
        Quaternion r2 = Quaternion::FromToRotation(jc - jb, nc - jb);
        qMiddle = r2 * (qUpper * middle->localRotation());
        middle->SetLocalRotation(Quaternion::Inverse(qUpper) * qMiddle);
    }
    if (rotationWeight > 0) {
        Quaternion qEnd = qMiddle * end->localRotation();
        // qMiddle includes the new bend if there was one, so the blend is done in world space and
        // then brought back under the middle bone.
        end->SetLocalRotation(Quaternion::Inverse(qMiddle) * Quaternion::Slerp(qEnd, *endRotation, rotationWeight));
    }
}

}  // namespace engine
