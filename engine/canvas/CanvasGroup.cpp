#include "engine/canvas/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"

namespace engine {

namespace {
// Visits the enabled groups from the object upwards, up to a group that ignores its parents.
template <class F>
void ForEachGroup(const GameObject* go, F&& fn) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (auto& c : t->gameObject()->components()) {
            auto* g = ComponentCast<CanvasGroup>(c.get());
            if (!g || !g->enabled() || !g->IsAlive()) continue;
            if (!fn(g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

void CanvasGroup::SetAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

float CanvasGroup::GroupAlpha(const GameObject* go) {
    float a = 1;
    ForEachGroup(go, [&](CanvasGroup* g) {
        a *= g->alpha_;
        return true;
    });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject* go) {
    bool allowed = true;
    ForEachGroup(go, [&](CanvasGroup* g) {
        allowed = g->interactable;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::GroupsAllowRaycasts(const GameObject* go) {
    bool allowed = true;
    ForEachGroup(go, [&](CanvasGroup* g) {
        allowed = g->blocksRaycasts;
        return allowed;
    });
    return allowed;
}

void CanvasGroup::Reflect(TypeInfo<CanvasGroup>& t) {
    t.property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::CanvasGroup, "CanvasGroup")
