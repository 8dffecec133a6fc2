/*
 * Picks a vector component by an axis known only at run time, with matching reads and writes for
 * two and three dimensions.
 */
#include "core/helpers/VectorAxis.h"

#include "engine/core/Log.h"

using engine::Vector2;
using engine::Vector3;

namespace {
void LogBadAxis(VectorAxis::Axis axis) { engine::Log::Error("Error Axis :" + engine::EnumName(axis)); }
}  // namespace

float VectorAxis::GetValue(const Vector2& vector, Axis axis) {
    switch (axis) {
        case Axis::X: return vector.x;
        case Axis::Y: return vector.y;
        // Axis::Z ends here as well. The returned 0 looks like a real component of 0, so only the
        // log tells them apart.
        default: LogBadAxis(axis); return 0;
    }
}

float VectorAxis::GetValue(const Vector3& vector, Axis axis) {
    switch (axis) {
        case Axis::X: return vector.x;
        case Axis::Y: return vector.y;
        case Axis::Z: return vector.z;
        // All three named axes are handled above, so only a value outside the enum, such as a cast
        // integer, gets here.
        default: LogBadAxis(axis); return 0;
    }
}

void VectorAxis::SetValue(Vector2& vector, Axis axis, float value) {
    switch (axis) {
        case Axis::X: vector.x = value; break;
        case Axis::Y: vector.y = value; break;
        default: LogBadAxis(axis); break;
    }
}

void VectorAxis::SetValue(Vector3& vector, Axis axis, float value) {
    switch (axis) {
        case Axis::X: vector.x = value; break;
        case Axis::Y: vector.y = value; break;
        case Axis::Z: vector.z = value; break;
        default: LogBadAxis(axis); break;
    }
}
