/*
 * Writes aiControlFlag into the agent's controller; without a controller nothing changes and the
 * step still succeeds.
 */
#include "driving/graph/SetCarAIControlFlag.h"

#include "driving/vehicles/CarControllerV2.h"

namespace Car {

void SetCarAIControlFlag::OnExecute() {
    if (auto* car = agent()->GetComponent<CarControllerV2>()) car->AIController = aiControlFlag;
    EndAction(true);
}

}  // namespace Car

ENGINE_TASK_AS(Car::SetCarAIControlFlag, "Car.SetCarAIControlFlag")
