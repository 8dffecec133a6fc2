/*
 * Copies position and rotation from target transforms to follower transforms on each Update, with
 * a factor per axis. The two halves of TrackInfo have their own target, follower, factors and
 * choice of space, so one can rest while the other works. Each half reads both transforms in the
 * same space, mixes them in GetTargetValue and writes the result back in that space. tempValue,
 * targetPositionValue and targetRotaitionValue are working storage that a running half overwrites,
 * not settings.
 */
#include "core/helpers/TransformTrack.h"

#include "engine/core/Registration.h"

using engine::Transform;
using engine::Vector3;

ENGINE_COMPONENT(TransformTrack)

void TransformTrack::Reflect(engine::TypeInfo<TransformTrack>& t) {
    t.field("tempValue", &TransformTrack::tempValue)
        .field("targetTrackPositionTransform", &TransformTrack::targetTrackPositionTransform)
        .field("currentPositionTransform", &TransformTrack::currentPositionTransform)
        .field("targetPositionValue", &TransformTrack::targetPositionValue)
        .field("trackPositionFlag", &TransformTrack::trackPositionFlag)
        .field("trackPositionUseLocalSpace", &TransformTrack::trackPositionUseLocalSpace)
        .field("targetTrackRotationTransform", &TransformTrack::targetTrackRotationTransform)
        .field("currentRotationTransform", &TransformTrack::currentRotationTransform)
        .field("targetRotaitionValue", &TransformTrack::targetRotaitionValue)
        .field("trackRotationFlag", &TransformTrack::trackRotationFlag)
        .field("trackRotationUseLocalSpace", &TransformTrack::trackRotationUseLocalSpace)
        .method("TrackInfo", &TransformTrack::TrackInfo)
        .method("Reset", &TransformTrack::Reset);
}

// A factor above 0 takes the target's component times the factor; zero or a negative factor keeps
// the source's component, so an axis cannot be mirrored. Target (4, 5, 6), source (1, 2, 9) and
// flag (1, 0, 0.5) give (4, 2, 3).
Vector3 TransformTrack::GetTargetValue(const Vector3& target, const Vector3& source, const Vector3& flag) {
    return {flag.x > 0 ? target.x * flag.x : source.x,
            flag.y > 0 ? target.y * flag.y : source.y,
            flag.z > 0 ? target.z * flag.z : source.z};
}

void TransformTrack::TrackInfo() {
    Transform* target = targetTrackPositionTransform.get();
    Transform* follower = currentPositionTransform.get();
    if (target && follower) {
        const bool local = trackPositionUseLocalSpace;
        targetPositionValue = local ? target->localPosition() : target->position();
        // The follower is read afresh on each pass because its axes that do not follow are written
        // back with these values.
        tempValue = local ? follower->localPosition() : follower->position();
        targetPositionValue = GetTargetValue(targetPositionValue, tempValue, trackPositionFlag);
        if (local) follower->SetLocalPosition(targetPositionValue);
        else follower->SetPosition(targetPositionValue);
    }
    // Rotation comes second, so turning a follower that is an ancestor of the position follower
    // can move that one again after it was placed.
    target = targetTrackRotationTransform.get();
    follower = currentRotationTransform.get();
    if (target && follower) {
        const bool local = trackRotationUseLocalSpace;
        targetRotaitionValue = local ? target->localEulerAngles() : target->eulerAngles();
        tempValue = local ? follower->localEulerAngles() : follower->eulerAngles();
        // The factor scales the angle as a plain number: at 0.5 a target reading of 90 becomes 45,
        // and a reading of 350 becomes 175, not -5.
        targetRotaitionValue = GetTargetValue(targetRotaitionValue, tempValue, trackRotationFlag);
        if (local) follower->SetLocalEulerAngles(targetRotaitionValue);
        else follower->SetEulerAngles(targetRotaitionValue);
    }
}

void TransformTrack::Reset() {
    currentPositionTransform = transform();
    currentRotationTransform = transform();
}
