/*
 * Writes a fixed gas input into the agent's controller, once, and succeeds even without one.
 */
#include "driving/graph/SetCarGasInput.h"

#include "driving/vehicles/CarControllerV2.h"
#include "engine/core/Log.h"

namespace Car {

void SetCarGasInput::OnExecute() {
    if (auto* car = agent()->GetComponent<CarControllerV2>()) {
        car->gasInput = gasInput;
        // Logged after the write, when AIController is off.
        if (!car->AIController) engine::Log::Info("Set Gas Input will be override by Update", ownerObject());
    }
    EndAction(true);
}

}  // namespace Car

ENGINE_TASK_AS(Car::SetCarGasInput, "Car.SetCarGasInput")
