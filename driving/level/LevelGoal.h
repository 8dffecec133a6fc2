#pragma once
// The level's goal as the count-down states it ("Park in the bay"); each course carries one.
#include <string>

#include "engine/core/Component.h"

class LevelGoal : public engine::Behaviour {
public:
    std::string text;

    static void Reflect(engine::TypeInfo<LevelGoal>& t);
};
