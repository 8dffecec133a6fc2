/*
 * Lays children out in a row by passing isVertical as false to the base, which then adds up widths
 * and takes the largest height.
 */
#pragma once
#include "engine/canvas/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayout(int axis, float& min, float& preferred, float& flexible) const override {
        CalcAlongAxis(axis, false, min, preferred, flexible);
    }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
    static void Reflect(TypeInfo<HorizontalLayoutGroup>& t);
};

}  // namespace engine
