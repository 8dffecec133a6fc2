#pragma once
#include "engine/core/Vector3.h"
#include "engine/graph/Task.h"

// Sets the velocity (or angular velocity) of a body and, when given, of every body under an object.
class SetRigidbodyVelocity : public engine::ActionTask {
public:
    bool useParentVelocity = false;
    bool angleFlag = false;
    engine::Vector3 velocity;
    engine::BBParameter<engine::Ref<engine::Object>> rigidbodyListParent;
    static void Reflect(engine::TaskInfo<SetRigidbodyVelocity>& t);

protected:
    void OnExecute() override;
};
