#pragma once
#include "engine/graph/Task.h"

namespace Car {

// Sets the car controller's AIController and ends.
class SetCarAIControlFlag : public engine::ActionTask {
public:
    bool aiControlFlag = true;
    static void Reflect(engine::TaskInfo<SetCarAIControlFlag>& t) { t.agent("Transform").field("aiControlFlag", &SetCarAIControlFlag::aiControlFlag); }

protected:
    void OnExecute() override;
};

}  // namespace Car
