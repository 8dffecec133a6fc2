#pragma once
#include "engine/graph/Task.h"

namespace Car {

// Sets the car controller's gasInput and ends.
class SetCarGasInput : public engine::ActionTask {
public:
    float gasInput = 0;
    static void Reflect(engine::TaskInfo<SetCarGasInput>& t) { t.agent("Transform").field("gasInput", &SetCarGasInput::gasInput); }

protected:
    void OnExecute() override;
};

}  // namespace Car
