/*
 * Compares the vehicle's ground contact with a wanted value, so one condition serves for both
 * touching the ground and being off it.
 */
#include "driving/graph/CheckVehicleIsHitGround.h"

#include "driving/vehicles/CarControllerV2.h"

namespace MyEX {

std::string CheckVehicleIsHitGround::info() const {
    return std::string("Owner IsHitGround == ") + (value.value() ? "true" : "false");
}

bool CheckVehicleIsHitGround::OnCheck() {
    // Looked up once and kept; the search is repeated only while vehicle is empty.
    if (!vehicle && agent()) vehicle = agent()->GetComponent<CarControllerV2>();
    // Without a controller the answer is false, even when the wanted value is false.
    if (!vehicle) return false;
    return vehicle->GetIsHitGround() == value.value();
}

void CheckVehicleIsHitGround::Reflect(engine::TaskInfo<CheckVehicleIsHitGround>& t) {
    t.agent("Transform").param("value", &CheckVehicleIsHitGround::value);
}

}  // namespace MyEX

ENGINE_TASK_AS(MyEX::CheckVehicleIsHitGround, "MyEX.CheckVehicleIsHitGround")
