#include "engine/canvas/LayoutRebuilder.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/ContentSizeFitter.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

void SyncTree(RectTransform* rt) {
    rt->SyncWithParent();
    for (Transform* child : rt->children())
        if (auto* c = RectTransform::Of(child)) SyncTree(c);
}

// Parents before children: a child's size depends on the size its parent was given.
void Pass(RectTransform* rt, int axis, bool force) {
    GameObject* go = rt->gameObject();
    if (!go->activeSelf() || !go->IsAlive()) return;
    // Fitters first, then groups, as found among the object's components.
    bool laidOut = false;
    for (int kind = 0; kind < 2; ++kind)
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (kind == 0) {
                if (auto* f = ComponentCast<ContentSizeFitter>(c)) {
                    f->SetLayout(axis);
                    laidOut = true;
                }
            } else if (auto* g = ComponentCast<LayoutGroup>(c)) {
                g->RunLayout(axis, force);
                laidOut = true;
            }
        }
    if (laidOut) {
        // Layout code may change the children: walk a copy that notices destroyed ones.
        std::vector<Ref<Transform>> children(rt->children().begin(), rt->children().end());
        for (auto& child : children)
            if (auto* c = RectTransform::Of(child.get())) Pass(c, axis, force);
        return;
    }
    for (size_t i = 0; i < rt->children().size(); ++i)
        if (auto* c = RectTransform::Of(rt->children()[i])) Pass(c, axis, force);
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform* root, bool force) {
    if (!root || !root->gameObject()->activeInHierarchy()) return;
    SyncTree(root);
    Pass(root, 0, force);
    Pass(root, 1, force);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) { Rebuild(rect, true); }

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (rect) Canvas::MarkLayout(rect);
}

}  // namespace engine
