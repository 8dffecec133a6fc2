/*
 * Writes canControlFlag into the agent's controller; without a controller nothing changes and the
 * step still succeeds.
 */
#include "driving/graph/SetCarCanControlFlag.h"

#include "driving/vehicles/CarControllerV2.h"

namespace Car {

void SetCarCanControlFlag::OnExecute() {
    if (auto* car = agent()->GetComponent<CarControllerV2>()) car->canControl = canControlFlag;
    EndAction(true);
}

}  // namespace Car

ENGINE_TASK_AS(Car::SetCarCanControlFlag, "Car.SetCarCanControlFlag")
