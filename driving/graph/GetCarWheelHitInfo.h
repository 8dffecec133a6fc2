#pragma once
#include "engine/graph/Task.h"

namespace Car {

// A named placeholder step: ends with success at once.
class GetCarWheelHitInfo : public engine::ActionTask {
protected:
    void OnExecute() override { EndAction(true); }
};

}  // namespace Car
