#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// Reads and writes one component of a vector chosen by an axis value.
class VectorAxis {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    // A wrong axis (Z for a 2-D vector) logs "Error Axis :" and gives 0 or changes nothing.
    static float GetValue(const engine::Vector2& vector, Axis axis);
    static float GetValue(const engine::Vector3& vector, Axis axis);
    static void SetValue(engine::Vector2& vector, Axis axis, float value);
    static void SetValue(engine::Vector3& vector, Axis axis, float value);
};

ENGINE_ENUM_NAMES(VectorAxis::Axis, {"X", VectorAxis::Axis::X}, {"Y", VectorAxis::Axis::Y},
                  {"Z", VectorAxis::Axis::Z})
