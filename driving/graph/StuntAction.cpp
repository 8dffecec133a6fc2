/*
 * Starts a stunt by calling a method on the agent by name, so this code needs no stunt player
 * header.
 */
#include "driving/graph/StuntAction.h"

#include "engine/core/Log.h"

namespace Car {

void StuntAction::OnExecute() {
    // The player's one-argument "OnCurrentAction" plays the named stunt.
    std::any arg = stuntName;
    bool found = false;
    engine::CallMethod(agent(), "OnCurrentAction", &arg, &found);
    // A missing method is only reported; the step succeeds either way, so the graph carries on.
    if (!found) engine::Log::Warning("Car.StuntAction: the stunt player cannot play '" + stuntName + "'", ownerObject());
    EndAction(true);
}

void StuntAction::Reflect(engine::TaskInfo<StuntAction>& t) {
    t.agent("StuntSkillConfigure").field("stuntName", &StuntAction::stuntName);
}

}  // namespace Car

ENGINE_TASK_AS(Car::StuntAction, "Car.StuntAction")
