#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/canvas/ILayoutElement.h"
#include "engine/canvas/RectOffset.h"
#include "engine/canvas/TextAnchor.h"
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Base of the groups that place their children. The layout pass runs every frame after
// LateUpdate; a group writes its children only when what it works out differs from last time
// (a child added, removed or resized, the group resized) or when forced, so a child moved by
// other code stays where it was put until then.
class LayoutGroup : public Behaviour, public ILayoutElement {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Active children that take part (no enabled LayoutElement with ignoreLayout).
    std::vector<RectTransform*> rectChildren() const;
    RectTransform* rectTransform() const;

    // Totals of the group itself, worked out from its children.
    virtual void CalculateLayout(int axis, float& min, float& preferred, float& flexible) const = 0;
    // Places the children along one axis.
    virtual void SetLayout(int axis) = 0;

    float LayoutValue(LayoutProperty property) const override;

    // Called by the layout pass.
    void RunLayout(int axis, bool force);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<LayoutGroup>& t);

protected:
    float GetAlignmentOnAxis(int axis) const;
    // The offset from the top-left that centres requiredSpaceWithoutPadding by childAlignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Anchors the child to the top-left and puts it at pos from there along the axis, with the
    // given size, or its own size when size is negative.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);

private:
    struct Placed {
        float pos;
        float size;
        bool operator==(const Placed&) const = default;
    };
    struct Write {
        Ref<RectTransform> child;
        int axis;
        float pos;
        float size;  // negative: the child keeps its size
    };
    static void Apply(const Write& w);
    std::vector<Write> pending_;
    std::map<uint64_t, Placed> placed_[2];
};

}  // namespace engine
