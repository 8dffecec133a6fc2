#pragma once
#include "engine/graph/Task.h"

namespace engine {
class Rigidbody;
}

namespace Car {

// Pushes the vehicle along its own forward axis every physics step while it runs.
class BoostCar : public engine::ActionTask {
public:
    engine::BBParameter<float> force;
    static void Reflect(engine::TaskInfo<BoostCar>& t);

protected:
    void OnExecute() override;
    void OnStop() override;
    void OnFixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody> body_;
};

}  // namespace Car
