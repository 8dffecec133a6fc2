#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

// At most one of its toggles is on; with allowSwitchOff false, one always is once one was.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Switches the others off.
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Without allowSwitchOff one toggle is on; never more than one.
    void EnsureValidState();

    void Start() override;

    static void Reflect(TypeInfo<ToggleGroup>& t);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
