#include "engine/canvas/LayoutRebuilder.h"

#include "engine/canvas/ContentSizeFitter.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

void SyncTree(RectTransform* rt) {
    rt->SyncWithParent();
    for (Transform* child : rt->children())
        if (auto* c = dynamic_cast<RectTransform*>(child)) SyncTree(c);
}

// Parents before children: a child's size depends on the size its parent was given.
void Pass(RectTransform* rt, int axis, bool force) {
    GameObject* go = rt->gameObject();
    if (!go->activeSelf() || !go->IsAlive()) return;
    for (auto* f : go->GetComponents<ContentSizeFitter>())
        if (f->isActiveAndEnabled()) f->SetLayout(axis);
    for (auto* g : go->GetComponents<LayoutGroup>())
        if (g->isActiveAndEnabled()) g->RunLayout(axis, force);
    std::vector<Ref<Transform>> children(rt->children().begin(), rt->children().end());
    for (auto& child : children)
        if (auto* c = dynamic_cast<RectTransform*>(child.get())) Pass(c, axis, force);
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform* root, bool force) {
    if (!root || !root->gameObject()->activeInHierarchy()) return;
    SyncTree(root);
    Pass(root, 0, force);
    Pass(root, 1, force);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) { Rebuild(rect, true); }

}  // namespace engine
