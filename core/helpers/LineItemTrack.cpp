/*
 * Each pass of FreshLine first turns rootItem so that the chosen axis points at targetDot, then
 * scales that axis until the item spans the gap. The order matters: the length is measured in the
 * item's own space, where differing scales on the other two axes would distort it if the target
 * were not yet on the chosen axis. unitLength links distance to scale and can be measured with
 * CaculateUnitLength. targetScale is rebuilt from the item's current scale on each pass, so a
 * value set from outside does not last.
 */
#include "core/helpers/LineItemTrack.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

ENGINE_COMPONENT(LineItemTrack)

void LineItemTrack::Reflect(engine::TypeInfo<LineItemTrack>& t) {
    t.field("axis", &LineItemTrack::axis)
        .field("rootItem", &LineItemTrack::rootItem)
        .field("targetDot", &LineItemTrack::targetDot)
        .field("unitLength", &LineItemTrack::unitLength)
        .field("targetScale", &LineItemTrack::targetScale)
        .method("FreshLine", &LineItemTrack::FreshLine)
        .method("CaculateUnitLength", &LineItemTrack::CaculateUnitLength)
        .method("Reset", &LineItemTrack::Reset);
}

void LineItemTrack::FreshLine() {
    if (!rootItem || !targetDot) return;
    SetDirection();
    SetLengthScale();
}

void LineItemTrack::SetDirection() {
    Transform* item = rootItem.get();
    Transform* target = targetDot.get();
    if (!item || !target) return;
    const Vector3 direction = (target->position() - item->position()).normalized();
    // On top of the item there is no direction to take; keep the last one.
    if (direction.sqrMagnitude() == 0) return;
    switch (axis) {
        case LineAxis::X: item->SetRotation(Quaternion::FromToRotation(Vector3::right(), direction)); break;
        case LineAxis::Y: item->SetRotation(Quaternion::FromToRotation(Vector3::up(), direction)); break;
        // Z passes the item's present up vector as the hint, so its roll carries over; X and Y
        // take the shortest turn from the world axis and set the roll anew.
        case LineAxis::Z: item->LookAt(target->position(), item->up()); break;
        default: engine::Log::Error("Error Axis " + engine::EnumName(axis)); break;
    }
}

void LineItemTrack::SetLengthScale() {
    Transform* item = rootItem.get();
    Transform* target = targetDot.get();
    if (!item || !target) return;
    // Zero or a non-finite value would spoil the division below; the field itself is changed, so
    // the 1 stays for later passes.
    if (unitLength == 0 || !std::isfinite(unitLength)) unitLength = 1;
    targetScale = item->localScale();
    // The axis goes back to scale 1 before measuring, otherwise the stretch of the last pass would
    // be divided out of the new distance.
    SetValue(targetScale, axis, 1);
    item->SetLocalScale(targetScale);
    const Vector3 local = item->InverseTransformPoint(target->position());
    // A target 6 local units away with a unitLength of 2 gives an axis scale of 3.
    SetValue(targetScale, axis, local.magnitude() / unitLength);
    item->SetLocalScale(targetScale);
}

void LineItemTrack::CaculateUnitLength() {
    if (!rootItem || !targetDot) {
        engine::Log::Warning("CaculateUnitLength needs rootItem and targetDot", gameObject());
        return;
    }
    // The target should stand at the item's visible end when this runs. Local space already
    // divides out the present scale: 6 units away at scale 3 gives 2.
    unitLength = rootItem->InverseTransformPoint(targetDot->position()).magnitude();
}

void LineItemTrack::Reset() { rootItem = transform(); }

float LineItemTrack::GetValue(const Vector3& vector, LineAxis axis) {
    switch (axis) {
        case LineAxis::X: return vector.x;
        case LineAxis::Y: return vector.y;
        case LineAxis::Z: return vector.z;
        default: engine::Log::Error("Error Axis " + engine::EnumName(axis)); return 0;
    }
}

void LineItemTrack::SetValue(Vector3& vector, LineAxis axis, float value) {
    switch (axis) {
        case LineAxis::X: vector.x = value; break;
        case LineAxis::Y: vector.y = value; break;
        case LineAxis::Z: vector.z = value; break;
        default: engine::Log::Error("Error Axis " + engine::EnumName(axis)); break;
    }
}
