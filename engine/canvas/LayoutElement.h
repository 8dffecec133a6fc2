#pragma once
#include "engine/canvas/ILayoutElement.h"
#include "engine/core/Component.h"

namespace engine {

// Sizes a layout group should use for this object instead of the ones it would work out.
// -1 leaves a value to the other components. ignoreLayout takes the object out of its group.
class LayoutElement : public Behaviour, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    int layoutPriority = 1;

    float LayoutValue(LayoutProperty property) const override;
    int LayoutPriority() const override { return layoutPriority; }

    // Tell the canvas its layout or hits may differ.
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<LayoutElement>& t);
};

}  // namespace engine
