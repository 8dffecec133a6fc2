#pragma once
#include "engine/graph/Task.h"

namespace Car {

// Sets the car controller's handbrakeInput and ends.
class SetCarHandBrakeInput : public engine::ActionTask {
public:
    float handBrakeInput = 1;
    static void Reflect(engine::TaskInfo<SetCarHandBrakeInput>& t) { t.agent("Transform").field("handBrakeInput", &SetCarHandBrakeInput::handBrakeInput); }

protected:
    void OnExecute() override;
};

}  // namespace Car
