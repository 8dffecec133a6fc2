#pragma once
#include "engine/graph/Task.h"

class CarControllerV2;

namespace MyEX {

// True when the vehicle's grounded state (any wheel on the ground) equals `value`.
class CheckVehicleIsHitGround : public engine::ConditionTask {
public:
    engine::Ref<CarControllerV2> vehicle;
    engine::BBParameter<bool> value;
    std::string info() const override;
    static void Reflect(engine::TaskInfo<CheckVehicleIsHitGround>& t);

protected:
    bool OnCheck() override;
};

}  // namespace MyEX
