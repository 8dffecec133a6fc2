#pragma once
#include "driving/controls/ControlType.h"

// Forces a scheme while enabled (a tutorial) and restores the stored one afterwards.
class ControlTypeTutorial : public engine::Behaviour {
public:
    ControlType::Type targetType = ControlType::Type::Buttons;
    ControlType::Type oldType = ControlType::Type::Buttons;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeInfo<ControlTypeTutorial>& t);
};
