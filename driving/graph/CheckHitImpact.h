#pragma once
#include "engine/graph/Task.h"

namespace Car {

// True once when the vehicle hits something at least this hard (relative speed); the speed
// of the hit is saved for the damage step.
class CheckHitImpact : public engine::ConditionTask {
public:
    float minImpact = 5;
    std::string ignoreTag;  // e.g. the ground the vehicle lands on is not damage
    engine::BBParameter<float> saveImpactAs;
    std::string info() const override;
    void OnCollisionEnter(const engine::Collision& c) override;
    static void Reflect(engine::TaskInfo<CheckHitImpact>& t);
};

}  // namespace Car
