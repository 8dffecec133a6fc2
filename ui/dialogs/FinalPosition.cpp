/*
 * Tracks which UI anchors are enabled and answers which one currently stands for a given type.
 * Enabling and disabling feed one shared static list, lookups walk it from the newest end, and
 * GetFWindow adds a search by object name for scenes that have no such anchor.
 */
#include "ui/dialogs/FinalPosition.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/loop/GameLoop.h"

ENGINE_COMPONENT(FinalPosition)

namespace {
// Anchors of a previous world must not answer in the next one.
const int g_FinalPositionResetHook = engine::GameLoop::AddResetHook([] { FinalPosition::positionList.clear(); });

bool Live(const engine::Ref<FinalPosition>& p) { return p && p->gameObject()->IsAlive(); }
}  // namespace

void FinalPosition::AddToList(FinalPosition* target) {
    if (!target) return;
    std::erase_if(positionList, [](const engine::Ref<FinalPosition>& p) { return !p; });
    // An anchor already listed keeps its old place, so adding it again does not make it the
    // newest.
    if (std::find(positionList.begin(), positionList.end(), target) == positionList.end())
        positionList.emplace_back(target);
}

void FinalPosition::RemoveFromList(FinalPosition* target) {
    std::erase_if(positionList, [target](const engine::Ref<FinalPosition>& p) { return !p || p.get() == target; });
}

FinalPosition* FinalPosition::GetFinalPosition(PositionType positionType) {
    // Walked backwards: with Money anchors A and then B enabled, B answers, and once B is disabled
    // A answers again.
    for (auto it = positionList.rbegin(); it != positionList.rend(); ++it)
        if (Live(*it) && (*it)->positionType == positionType) return it->get();
    return nullptr;
}

engine::Transform* FinalPosition::GetFWindow() {
    if (FinalPosition* anchor = GetFinalPosition(PositionType::FWindow)) return anchor->transform();
    if (engine::GameObject* named = engine::GameObject::Find("FWindow")) return named->transform();
    engine::Log::Error("FinalPosition: the scene has no FWindow anchor");
    return nullptr;
}

void FinalPosition::OnEnable() { AddToList(this); }

void FinalPosition::OnDisable() { RemoveFromList(this); }

void FinalPosition::Reflect(engine::TypeInfo<FinalPosition>& t) { t.field("positionType", &FinalPosition::positionType); }
