/*
 * Registers its object with TimeManager as a freeze holder when enabled and releases it when
 * disabled. The two sides are decided separately, each by its own flag or by a keyword found in
 * the active scene's name. Direct calls to FreezeTime and UnFreezeTime skip that test.
 */
#include "core/time/TimeFreezer.h"

#include <algorithm>
#include <cctype>

#include "core/time/TimeManager.h"
#include "engine/core/Registration.h"
#include "engine/scene/SceneManager.h"

ENGINE_COMPONENT(TimeFreezer)

namespace {
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
}  // namespace

void TimeFreezer::Reflect(engine::TypeInfo<TimeFreezer>& t) {
    // The casts pick the overloads without arguments, since static ones taking an object share the
    // names.
    t.field("alwaysFreeze", &TimeFreezer::alwaysFreeze)
        .field("alwaysUnFreeze", &TimeFreezer::alwaysUnFreeze)
        .field("freezeTimeSceneKeywords", &TimeFreezer::freezeTimeSceneKeywords)
        .method("FreezeTime", static_cast<void (TimeFreezer::*)()>(&TimeFreezer::FreezeTime))
        .method("UnFreezeTime", static_cast<void (TimeFreezer::*)()>(&TimeFreezer::UnFreezeTime));
}

void TimeFreezer::OnEnable() {
    // With only alwaysFreeze set and no keyword matching, disabling does not release the object;
    // it holds until UnFreezeTime is called for it or it is destroyed.
    if (alwaysFreeze || CheckSceneKeywords()) FreezeTime();
}

void TimeFreezer::OnDisable() {
    if (alwaysUnFreeze || CheckSceneKeywords()) UnFreezeTime();
}

void TimeFreezer::FreezeTime() { FreezeTime(gameObject()); }
void TimeFreezer::UnFreezeTime() { UnFreezeTime(gameObject()); }
void TimeFreezer::FreezeTime(engine::GameObject* obj) { TimeManager::FreezeTime(obj); }
void TimeFreezer::UnFreezeTime(engine::GameObject* obj) { TimeManager::UnFreezeTime(obj); }

// Case is ignored: "battle" matches "Battle_01". Without an active scene the name is empty.
bool TimeFreezer::CheckSceneKeywords() const {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    const std::string sceneName = Upper(active ? active->name : std::string());
    for (const std::string& keyword : freezeTimeSceneKeywords)
        if (sceneName.find(Upper(keyword)) != std::string::npos) return true;
    return false;
}
