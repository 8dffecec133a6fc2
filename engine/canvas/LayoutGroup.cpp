/*
 * Runs the shared part of laying out children. RunLayout lets the derived SetLayout queue writes
 * in pending_ through SetChildAlongAxis, compares them with placed_, and applies them if needed.
 * placed_ has one map per axis, keyed by the child's instance ID, because the axes run in separate
 * passes. Size queries take the other path, through LayoutValue to CalculateLayout.
 */
#include "engine/canvas/LayoutGroup.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const { return ComponentCast<RectTransform>(transform()); }

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        auto* rt = ComponentCast<RectTransform>(t);
        // Tests the child's own active flag, so children still count while a parent is inactive.
        if (!rt || !rt->gameObject()->activeSelf() || !rt->gameObject()->IsAlive()) continue;
        bool ignored = false;
        for (auto* e : rt->gameObject()->GetComponents<LayoutElement>())
            if (e->enabled() && e->ignoreLayout) ignored = true;
        if (!ignored) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::LayoutValue(LayoutProperty property) const {
    int axis = property == LayoutProperty::MinWidth || property == LayoutProperty::PreferredWidth ||
                       property == LayoutProperty::FlexibleWidth
                   ? 0
                   : 1;
    float min = 0, preferred = 0, flexible = 0;
    // Works out all three totals for each query, though just one is returned.
    CalculateLayout(axis, min, preferred, flexible);
    switch (property) {
        case LayoutProperty::MinWidth:
        case LayoutProperty::MinHeight:
            return min;
        case LayoutProperty::PreferredWidth:
        case LayoutProperty::PreferredHeight:
            return preferred;
        default:
            return flexible;
    }
}

void LayoutGroup::RunLayout(int axis, bool force) {
    if (!rectTransform()) return;
    pending_.clear();
    SetLayout(axis);
    std::map<uint64_t, Placed> fresh[2];
    bool touched[2] = {false, false};
    for (auto& w : pending_) {
        RectTransform* child = w.child.get();
        if (!child) continue;
        // A child that keeps its size is recorded with its current one, so resizing it counts as a
        // change.
        float size = w.size >= 0 ? w.size : child->sizeDelta()[w.axis];
        fresh[w.axis][child->GetInstanceID()] = {w.pos, size};
        // An axis that got no writes is neither compared nor overwritten below.
        touched[w.axis] = true;
    }
    bool changed = force;
    for (int a = 0; a < 2; ++a)
        if (touched[a] && fresh[a] != placed_[a]) changed = true;
    // One difference reapplies the whole queue, including children whose own values are unchanged.
    if (changed)
        for (auto& w : pending_) Apply(w);
    for (int a = 0; a < 2; ++a)
        if (touched[a]) placed_[a] = std::move(fresh[a]);
    pending_.clear();
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    Rect r = rectTransform()->rect();
    float available = axis == 0 ? r.width : r.height;
    // With width 200, padding 10 on both sides and content 100, the surplus is 80, so centring
    // starts at 10 + 40 = 50. Content that is too large makes it negative and shifts the start
    // back, unless alignment is 0.
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Only queues the write; the child is untouched until RunLayout has compared the results.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (child) pending_.push_back({child, axis, pos, size});
}

void LayoutGroup::Apply(const Write& w) {
    RectTransform* child = w.child.get();
    if (!child) return;
    int axis = w.axis;
    Vector2 sizeDelta = child->sizeDelta();
    float s = w.size >= 0 ? w.size : sizeDelta[axis];
    Vector2 anchorMin = child->anchorMin();
    Vector2 anchorMax = child->anchorMax();
    // Measured from the parent's top-left corner.
    anchorMin[axis] = anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    sizeDelta[axis] = s;
    Vector2 anchored = child->anchoredPosition();
    Vector2 pivot = child->pivot();
    // pos counts down from the top while y grows upward, hence the signs. With pos 10, size 40 and
    // pivot 0.5, x becomes 30 and y becomes -30.
    anchored[axis] = axis == 0 ? w.pos + s * pivot.x : -w.pos - s * (1.0f - pivot.y);
    child->SetPlacement(anchorMin, anchorMax, anchored, sizeDelta);
}

void LayoutGroup::Awake() { RectTransform::Ensure(gameObject()); }

void LayoutGroup::OnEnable() {
    // Forgetting the old placements makes the next pass see a difference and write the children
    // again.
    placed_[0].clear();
    placed_[1].clear();
    Canvas::MarkStructure(transform());
}

void LayoutGroup::OnDisable() {
    placed_[0].clear();
    placed_[1].clear();
    Canvas::MarkStructure(transform());
}

void LayoutGroup::Reflect(TypeInfo<LayoutGroup>& t) {
    t.field("padding", &LayoutGroup::padding).field("childAlignment", &LayoutGroup::childAlignment);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::LayoutGroup, "LayoutGroup")
