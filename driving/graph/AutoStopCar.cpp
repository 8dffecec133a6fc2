/*
 * Switches off the controller's input and sets its brake, then sets the body's drag, and ends in
 * the same call; either component may be absent.
 */
#include "driving/graph/AutoStopCar.h"

#include "driving/vehicles/CarControllerV2.h"
#include "engine/physics/Rigidbody.h"

namespace Car {

void AutoStopCar::OnExecute() {
    if (auto* car = agent()->GetComponent<CarControllerV2>()) {
        car->canControl = false;
        car->SetInbraking(true);
    }
    if (auto* body = agent()->GetComponent<engine::Rigidbody>()) body->SetDrag(1);
    // The settings outlast the task, as nothing here puts them back when it ends.
    EndAction(true);
}

}  // namespace Car

ENGINE_TASK_AS(Car::AutoStopCar, "Car.AutoStopCar")
