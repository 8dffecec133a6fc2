/*
 * Pushes from the physics step instead of the frame update: execution looks up the body and
 * subscribes, and stopping unsubscribes.
 */
#include "driving/graph/BoostCar.h"

#include "engine/physics/Rigidbody.h"

namespace Car {

void BoostCar::OnExecute() {
    body_ = agent()->GetComponent<engine::Rigidbody>();
    SubscribeFixedUpdate();
}

void BoostCar::OnStop() { UnsubscribeFixedUpdate(); }

void BoostCar::OnFixedUpdate() {
    // Acceleration mode ignores mass, so one force value speeds up light and heavy vehicles alike.
    // The direction is read anew each step and so follows a turning vehicle.
    if (body_) body_->AddForce(agent()->transform()->forward() * force.value(), engine::ForceMode::Acceleration);
}

void BoostCar::Reflect(engine::TaskInfo<BoostCar>& t) { t.agent("Transform").param("force", &BoostCar::force); }

}  // namespace Car

ENGINE_TASK_AS(Car::BoostCar, "Car.BoostCar")
