#pragma once
#include "engine/graph/Task.h"

namespace engine {
class Rigidbody;
}
class CarControllerV2;

namespace Car {

// The drive and air-control step: feeds the drive input to the controller, burns fuel,
// keeps the vehicle pitching about the world x axis, applies boosts and their caps and
// turns the vehicle in the air. Runs until stopped.
class FixRotation : public engine::ActionTask {
public:
    engine::BBParameter<float> oldSpeed;
    engine::BBParameter<float> boostSpeed;
    engine::BBParameter<float> boostForce;
    engine::BBParameter<bool> infiniteGas;
    engine::BBParameter<float> rotateForce;
    engine::BBParameter<float> inputDir;
    engine::BBParameter<float> angleInputDir;
    engine::BBParameter<float> gas;
    engine::BBParameter<bool> inStuntSkillState;
    engine::BBParameter<float> nosValue;
    engine::BBParameter<int> triggerStuntArearCount;
    bool useRotate = false;
    bool forceToAddSpeedInStuntBoost = true;
    engine::BBParameter<bool> boost;
    engine::BBParameter<bool> stuntBoost;
    engine::BBParameter<float> StuntBoostSpeed;
    bool useRotateEx = false;
    static void Reflect(engine::TaskInfo<FixRotation>& t);

protected:
    void OnExecute() override;
    void OnUpdate() override;
    void OnStop() override;
    void OnFixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<CarControllerV2> car_;
};

}  // namespace Car
