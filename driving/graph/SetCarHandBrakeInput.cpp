/*
 * Writes a fixed handbrake input into the agent's controller, once, and succeeds even without one.
 */
#include "driving/graph/SetCarHandBrakeInput.h"

#include "driving/vehicles/CarControllerV2.h"
#include "engine/core/Log.h"

namespace Car {

void SetCarHandBrakeInput::OnExecute() {
    if (auto* car = agent()->GetComponent<CarControllerV2>()) {
        car->handbrakeInput = handBrakeInput;
        // The value is already written here; the log only tells that it may not last.
        if (!car->AIController) engine::Log::Info("Set HandBrakeInput will be override by Update", ownerObject());
    }
    EndAction(true);
}

}  // namespace Car

ENGINE_TASK_AS(Car::SetCarHandBrakeInput, "Car.SetCarHandBrakeInput")
