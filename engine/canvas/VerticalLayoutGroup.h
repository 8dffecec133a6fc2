/*
 * Arranges children in a column by passing true to the base's measuring and placing routines; both
 * need the same flag, or sizes and positions would disagree.
 */
#pragma once
#include "engine/canvas/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayout(int axis, float& min, float& preferred, float& flexible) const override {
        CalcAlongAxis(axis, true, min, preferred, flexible);
    }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
    static void Reflect(TypeInfo<VerticalLayoutGroup>& t);
};

}  // namespace engine
