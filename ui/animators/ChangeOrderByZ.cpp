#include "ui/animators/ChangeOrderByZ.h"

#include <utility>

#include "engine/core/Registration.h"

ENGINE_COMPONENT(ChangeOrderByZ)

void ChangeOrderByZ::Start() {
    // Give the scene a moment to place its children.
    Invoke("GetChild", 0.1f);
}

void ChangeOrderByZ::GetChild() {
    children.clear();
    for (engine::Transform* child : transform()->children()) children.emplace_back(child);
    collected_ = true;
}

void ChangeOrderByZ::Update() {
    if (!collected_) return;
    // Children destroyed or moved elsewhere are no longer ours to order.
    std::erase_if(children, [this](const engine::Ref<engine::Transform>& c) { return !c || c->parent() != transform(); });
    // Neighbours swap only when the first is nearer: equal depths keep their order.
    for (size_t pass = 0; pass + 1 < children.size(); ++pass) {
        bool swapped = false;
        for (size_t i = 0; i + 1 < children.size() - pass; ++i) {
            if (children[i]->localPosition().z < children[i + 1]->localPosition().z) {
                std::swap(children[i], children[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetSiblingIndex(static_cast<int>(i));
}

void ChangeOrderByZ::Reflect(engine::TypeInfo<ChangeOrderByZ>& t) {
    t.field("children", &ChangeOrderByZ::children).method("GetChild", &ChangeOrderByZ::GetChild);
}
