#pragma once
#include "engine/graph/Task.h"

namespace Car {

// Counts a timer up (or down) by the frame time while it runs; never ends by itself.
class AddTime : public engine::ActionTask {
public:
    engine::BBParameter<float> time;
    bool isAdd = true;
    static void Reflect(engine::TaskInfo<AddTime>& t);

protected:
    void OnUpdate() override;
};

}  // namespace Car
