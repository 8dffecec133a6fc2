#pragma once
#include "engine/graph/Task.h"

namespace Car {

// Asks the vehicle's stunt skill player to play a stunt by name.
class StuntAction : public engine::ActionTask {
public:
    std::string stuntName;
    static void Reflect(engine::TaskInfo<StuntAction>& t);

protected:
    void OnExecute() override;
};

}  // namespace Car
