/*
 * Declares a layout group that puts its children in equal cells, with the starting corner, the
 * fill direction and an optional fixed number of columns or rows as settings. The horizontal pass
 * has to come before the vertical one, which does the placing.
 */
#pragma once
#include "engine/canvas/LayoutGroup.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"

namespace engine {

// Children in cells of one size, filled line by line from a corner.
class GridLayoutGroup : public LayoutGroup {
public:
    // The order is used in arithmetic: the value modulo 2 picks the right side, the value divided
    // by 2 the lower one.
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner = Corner::UpperLeft;
    // The direction in which one line is filled before the next begins.
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    // Has an effect only with one of the fixed constraints; values below 1 count as 1.
    int constraintCount = 2;

    void CalculateLayout(int axis, float& min, float& preferred, float& flexible) const override;
    void SetLayout(int axis) override;

    static void Reflect(TypeInfo<GridLayoutGroup>& t);

private:
    void SetCells();
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::GridLayoutGroup::Corner, {"UpperLeft", engine::GridLayoutGroup::Corner::UpperLeft},
                  {"UpperRight", engine::GridLayoutGroup::Corner::UpperRight},
                  {"LowerLeft", engine::GridLayoutGroup::Corner::LowerLeft},
                  {"LowerRight", engine::GridLayoutGroup::Corner::LowerRight})
ENGINE_ENUM_NAMES(engine::GridLayoutGroup::Axis, {"Horizontal", engine::GridLayoutGroup::Axis::Horizontal},
                  {"Vertical", engine::GridLayoutGroup::Axis::Vertical})
ENGINE_ENUM_NAMES(engine::GridLayoutGroup::Constraint, {"Flexible", engine::GridLayoutGroup::Constraint::Flexible},
                  {"FixedColumnCount", engine::GridLayoutGroup::Constraint::FixedColumnCount},
                  {"FixedRowCount", engine::GridLayoutGroup::Constraint::FixedRowCount})
