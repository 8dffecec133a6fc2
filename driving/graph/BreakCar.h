#pragma once
#include <vector>

#include "engine/graph/Task.h"

namespace Car {

// Blows the vehicle apart: an explosion, and a flying copy of each listed part.
class BreakCar : public engine::ActionTask {
public:
    engine::BBParameter<std::vector<engine::Ref<engine::Object>>> bodyList;
    engine::BBParameter<engine::Ref<engine::Object>> expoEffect;
    static void Reflect(engine::TaskInfo<BreakCar>& t);

protected:
    void OnExecute() override;
};

}  // namespace Car
