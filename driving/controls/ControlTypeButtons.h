/*
 * Compares a requested scheme with its own and reduces the result to one flag; showButtons take
 * that state and hideButtons the opposite.
 */
#pragma once
#include <vector>

#include "driving/controls/ControlType.h"
#include "engine/core/GameObject.h"

// The objects one scheme shows and hides.
class ControlTypeButtons : public engine::Behaviour {
public:
    ControlType::Type controlType = ControlType::Type::Buttons;
    std::vector<engine::Ref<engine::GameObject>> showButtons;
    std::vector<engine::Ref<engine::GameObject>> hideButtons;

    // With controlType Tilt, a request for Buttons gives false: showButtons go off and hideButtons
    // on.
    void ToggleShow(ControlType::Type type) { ToggleShow(type == controlType); }
    void ToggleShow(bool flag);
    void Toggle(const std::vector<engine::Ref<engine::GameObject>>& objects, bool flag);

    static void Reflect(engine::TypeInfo<ControlTypeButtons>& t);
};
