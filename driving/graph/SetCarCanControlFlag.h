#pragma once
#include "engine/graph/Task.h"

namespace Car {

// Sets the car controller's canControl and ends.
class SetCarCanControlFlag : public engine::ActionTask {
public:
    bool canControlFlag = true;
    static void Reflect(engine::TaskInfo<SetCarCanControlFlag>& t) { t.agent("Transform").field("canControlFlag", &SetCarCanControlFlag::canControlFlag); }

protected:
    void OnExecute() override;
};

}  // namespace Car
