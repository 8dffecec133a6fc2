#pragma once
#include "engine/graph/Task.h"

namespace Car {

// Takes control away and holds the vehicle: full hand brake and drag 1.
class AutoStopCar : public engine::ActionTask {
public:
    static void Reflect(engine::TaskInfo<AutoStopCar>& t) { t.agent("Transform"); }

protected:
    void OnExecute() override;
};

}  // namespace Car
