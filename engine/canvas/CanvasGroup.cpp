/*
 * Answers alpha, interaction and raycast questions for an object by walking from it towards the
 * root and consulting the enabled groups on the way. Separately, enabling and disabling keep a
 * shared list of live groups. That list is digested at most once a frame, together with the canvas
 * structure version, to tell callers when an earlier interaction answer may be out of date.
 */
#include "engine/canvas/CanvasGroup.h"

#include "engine/canvas/Canvas.h"

#include <algorithm>

#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

struct State {
    std::vector<Ref<CanvasGroup>> live;
    int checkedFrame = -1;
    uint64_t structure = 0;
    uint64_t digest = 0;
    uint64_t version = 1;
};

State& S() {
    static State state;
    return state;
}

// Folds each group's address and flags in list order: an enabled, interactable group that heeds
// its parents gives 1 | 2 | 4 = 7, a dead reference 0. alpha and blocksRaycasts are left out, so
// changing them does not raise the version.
uint64_t LiveDigest() {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (auto& ref : S().live) {
        const CanvasGroup* g = ref.get();
        uint64_t word = g ? (1u | (g->enabled() ? 2u : 0u) | (g->interactable ? 4u : 0u) |
                             (g->ignoreParentGroups ? 8u : 0u))
                          : 0u;
        h = (h ^ word ^ reinterpret_cast<uintptr_t>(g)) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    return h;
}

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
        // Tested only after the whole object, so a group beside one that ignores its parents still
        // counts.
        if (stop) return;
    }
}
}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddResetHook([] { S() = State(); });
}

uint64_t CanvasGroup::InteractionVersion() {
    auto& s = S();
    // A change made after this frame's first call is noticed by the first call in a later frame.
    if (s.checkedFrame == Time::frameCount()) return s.version;
    s.checkedFrame = Time::frameCount();
    uint64_t structure = Canvas::structureVersion();
    uint64_t digest = LiveDigest();
    if (structure != s.structure || digest != s.digest) ++s.version;
    s.structure = structure;
    s.digest = digest;
    return s.version;
}

void CanvasGroup::SetAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

float CanvasGroup::GroupAlpha(const GameObject* go) {
    float a = 1;
    ForEachGroup(go, [&](CanvasGroup* g) {
        a *= g->alpha_;
        return true;
    });
    return a;
}

// The first group that says no ends the walk; with no enabled group the answer is true.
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

void CanvasGroup::OnEnable() {
    auto& live = S().live;
    if (std::find(live.begin(), live.end(), this) == live.end()) live.emplace_back(this);
    Canvas::MarkStructure(transform());
}

void CanvasGroup::OnDisable() {
    // Drops dead references in the same pass, so the list does not gather them.
    std::erase_if(S().live, [this](const Ref<CanvasGroup>& g) { return !g || g.get() == this; });
    Canvas::MarkStructure(transform());
}

void CanvasGroup::Reflect(TypeInfo<CanvasGroup>& t) {
    t.property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::CanvasGroup, "CanvasGroup")
