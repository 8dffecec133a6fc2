/*
 * Holds the settings and the shared measuring and placing code; a derived group becomes a row or a
 * column by the isVertical it passes.
 */
#pragma once
#include "engine/canvas/LayoutGroup.h"

namespace engine {

// Children in a row or a column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // When off, the child keeps its own size and is only positioned.
    bool childControlWidth = true;
    bool childControlHeight = true;
    // When on, the child's local scale counts in the room it takes.
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

    static void Reflect(TypeInfo<HorizontalOrVerticalLayoutGroup>& t);

protected:
    void CalcAlongAxis(int axis, bool isVertical, float& min, float& preferred, float& flexible) const;
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                       float& flexible) const;
    std::vector<RectTransform*> OrderedChildren() const;
};

}  // namespace engine
