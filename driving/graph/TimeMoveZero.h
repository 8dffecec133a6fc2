#pragma once
#include "engine/graph/Task.h"

namespace Car {

// Runs a timer down to 0 by the frame time, never past it; never ends by itself.
class TimeMoveZero : public engine::ActionTask {
public:
    engine::BBParameter<float> timer;
    static void Reflect(engine::TaskInfo<TimeMoveZero>& t);

protected:
    void OnUpdate() override;
};

}  // namespace Car
