#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class Toggle;
}

// The throttle pedal: pressed it drives the axis Name forward (+1) when the gear toggle is on,
// backward (-1) when off; released it lets go (0).
class ThrottleCtrl1 : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> gears;
    std::string Name = "Vertical";

    void OnThrottleDown();
    void OnThrottleUp();

    static void Reflect(engine::TypeInfo<ThrottleCtrl1>& t);
};
