/*
 * Names the nine places where content can sit in a rect, and registers each name with its value.
 */
#pragma once
#include "engine/core/FieldTraits.h"

namespace engine {

// Where text (or a layout group's children) sits in its rect.
enum class TextAnchor {
    // Values run row by row from 0, so value / 3 is the row and value % 3 the column: LowerCenter
    // is 7, row 2, column 1. Reordering would break such arithmetic.
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextAnchor, {"UpperLeft", engine::TextAnchor::UpperLeft},
                  {"UpperCenter", engine::TextAnchor::UpperCenter}, {"UpperRight", engine::TextAnchor::UpperRight},
                  {"MiddleLeft", engine::TextAnchor::MiddleLeft}, {"MiddleCenter", engine::TextAnchor::MiddleCenter},
                  {"MiddleRight", engine::TextAnchor::MiddleRight}, {"LowerLeft", engine::TextAnchor::LowerLeft},
                  {"LowerCenter", engine::TextAnchor::LowerCenter}, {"LowerRight", engine::TextAnchor::LowerRight})
