#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

// Makes its object a freeze holder while enabled (a panel that must stop play).
class TimeFreezer : public engine::Behaviour {
public:
    bool alwaysFreeze = false;
    bool alwaysUnFreeze = false;
    // Scene-name keywords that switch both behaviours on; "" matches every scene.
    std::vector<std::string> freezeTimeSceneKeywords;

    void OnEnable() override;
    void OnDisable() override;

    // Own object, for buttons and events.
    void FreezeTime();
    void UnFreezeTime();
    static void FreezeTime(engine::GameObject* obj);
    static void UnFreezeTime(engine::GameObject* obj);

    bool CheckSceneKeywords() const;

    static void Reflect(engine::TypeInfo<TimeFreezer>& t);
};
