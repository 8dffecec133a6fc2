#pragma once
#include "core/levels/LevelListMaker.h"
#include "engine/core/GameObject.h"

// The level panel: one icon per level record, in the game data's order.
class LevelSelect : public engine::Behaviour {
public:
    engine::Ref<LevelListMaker> maker;
    engine::Ref<engine::Behaviour> pageSelect;  // the panel's page selector; set in the scene

    void Start() override;
    void Back();

    static void Reflect(engine::TypeInfo<LevelSelect>& t);
};
