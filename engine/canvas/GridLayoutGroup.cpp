/*
 * Sizes and places children in equal cells. CalculateLayout reports the size wanted on one axis
 * from the child count and the constraint; SetLayout sets child widths in the horizontal pass and
 * leaves the positions to SetCells in the vertical one. The order matters: with a flexible
 * constraint the row count is derived from the width the group already has.
 */
#include "engine/canvas/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Registration.h"

namespace engine {

namespace {
// Rounds up: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines. A divisor of zero or less
// returns n.
int CeilDiv(int n, int d) { return d > 0 ? (n + d - 1) / d : n; }
}  // namespace

void GridLayoutGroup::CalculateLayout(int axis, float& min, float& preferred, float& flexible) const {
    int count = static_cast<int>(rectChildren().size());
    int fixed = std::max(1, constraintCount);
    // Negative means no opinion, so the grid asks for no share of spare space on either axis.
    flexible = -1;
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = fixed;
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(count, fixed);
        } else {
            minColumns = 1;
            // Aims at a roughly square grid: 10 children have a root of about 3.16, so 4 columns
            // are preferred.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        float pad = static_cast<float>(padding.horizontal());
        // Each column brings one gap and the last is taken back: 3 columns of 100 with spacing 10
        // need 330 - 10 = 320, plus padding.
        min = pad + (cellSize.x + spacing.x) * minColumns - spacing.x;
        preferred = pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x;
        return;
    }
    int minRows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, fixed);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = fixed;
    } else {
        float width = rectTransform() ? rectTransform()->rect().width : 0;
        // One gap is added to the width because n cells have n - 1 gaps. The small tolerance keeps
        // a rounding error from dropping a column that just fits: 320 without padding, cells of
        // 100 and spacing 10 give 330.001 / 110, so 3.
        int columns = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                              (cellSize.x + spacing.x))));
        minRows = CeilDiv(count, columns);
    }
    min = preferred = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
}

void GridLayoutGroup::SetLayout(int axis) {
    // Both coordinates are known only once the width is; cells are placed in the vertical pass.
    if (axis == 0) {
        // A child that already has the cell width is left untouched.
        for (RectTransform* child : rectChildren())
            if (child->rect().width != cellSize.x)
                child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, cellSize.x);
        return;
    }
    SetCells();
}

void GridLayoutGroup::SetCells() {
    auto children = rectChildren();
    int count = static_cast<int>(children.size());
    Rect r = rectTransform()->rect();
    int fixed = std::max(1, constraintCount);
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = fixed;
        if (count > cellsX) cellsY = CeilDiv(count, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = fixed;
        if (count > cellsY) cellsX = CeilDiv(count, cellsY);
    } else {
        auto fit = [](float space, float pad, float cell, float gap) {
            if (cell + gap <= 0) return INT_MAX;
            return std::max(1, static_cast<int>(std::floor((space - pad + gap + 0.001f) / (cell + gap))));
        };
        cellsX = fit(r.width, static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
        cellsY = fit(r.height, static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
    }
    // Relies on the order of Corner: odd values are right, values from 2 up are lower. UpperRight
    // is 1, so x is mirrored and y is not.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perLine, usedX, usedY;
    if (startAxis == Axis::Horizontal) {
        perLine = cellsX;
        // Only cells in use count towards the block that gets aligned: 3 children in a row with
        // room for 5 give usedX 3 and usedY 1.
        usedX = std::clamp(cellsX, 1, std::max(1, count));
        usedY = std::clamp(cellsY, 1, std::max(1, CeilDiv(count, perLine)));
    } else {
        perLine = cellsY;
        usedY = std::clamp(cellsY, 1, std::max(1, count));
        usedX = std::clamp(cellsX, 1, std::max(1, CeilDiv(count, perLine)));
    }
    Vector2 required(usedX * cellSize.x + (usedX - 1) * spacing.x, usedY * cellSize.y + (usedY - 1) * spacing.y);
    Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            // With 3 per line, index 5 lands at x 2, y 1.
            x = i % perLine;
            y = i / perLine;
        } else {
            x = i / perLine;
            y = i % perLine;
        }
        // Mirrors within the used cells: of 3 columns, column 0 becomes column 2.
        if (cornerX == 1) x = usedX - 1 - x;
        if (cornerY == 1) y = usedY - 1 - y;
        SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

void GridLayoutGroup::Reflect(TypeInfo<GridLayoutGroup>& t) {
    t.base<LayoutGroup>()
        .field("startCorner", &GridLayoutGroup::startCorner)
        .field("startAxis", &GridLayoutGroup::startAxis)
        .field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::GridLayoutGroup, "GridLayoutGroup")
