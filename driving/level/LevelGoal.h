#pragma once
#include <string>

#include "engine/core/GameObject.h"

// What the player has to do on this level ("Park in the bay", "Pick up 3 passengers"), carried
// by the course and shown under the count-down digits until the player gets control.
class LevelGoal : public engine::Behaviour {
public:
    std::string text;

    // The goal below `course` (its own object included, inactive ones too); null without one.
    static LevelGoal* Of(engine::GameObject* course);

    static void Reflect(engine::TypeInfo<LevelGoal>& t);
};
