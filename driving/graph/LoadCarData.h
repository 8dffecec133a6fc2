#pragma once
#include "engine/graph/Task.h"

namespace Car {

// Fills the vehicle's stats from its record: speed cap and handling grow with the upgrade level.
class LoadCarData : public engine::ActionTask {
public:
    engine::BBParameter<std::string> carName;
    engine::BBParameter<float> hp;
    engine::BBParameter<float> maxhp;
    engine::BBParameter<float> gas;
    engine::BBParameter<float> maxgas;
    engine::BBParameter<float> oldspeed;
    engine::BBParameter<float> rotateForce;
    static void Reflect(engine::TaskInfo<LoadCarData>& t);

protected:
    void OnExecute() override;
};

}  // namespace Car
