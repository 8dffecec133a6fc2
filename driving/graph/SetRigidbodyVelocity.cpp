/*
 * Gives one velocity, linear or angular, to the agent's body and to the active bodies under a list
 * parent. The value is either the configured one or one read from a body found through the
 * parents. Both targets are optional, and the step succeeds even with neither.
 */
#include "driving/graph/SetRigidbodyVelocity.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

namespace {
void Apply(engine::Rigidbody* body, const engine::Vector3& v, bool angular) {
    if (angular) body->SetAngularVelocity(v);
    else body->SetVelocity(v);
}
}  // namespace

void SetRigidbodyVelocity::OnExecute() {
    auto* body = agentAs<engine::Rigidbody>();
    engine::GameObject* listParent = engine::GameObjectOf(rigidbodyListParent.value().get());
    if (useParentVelocity && (body || listParent)) {
        // The agent's body is the preferred starting point for the search; the list parent serves
        // only when there is no body. A found value replaces the velocity field, so it stays there
        // for later runs; if none is found, the field is used as it stands.
        engine::Transform* from = body ? body->transform() : listParent->transform();
        if (auto* source = from->GetComponentInParent<engine::Rigidbody>())
            velocity = angleFlag ? source->angularVelocity() : source->velocity();
    }
    if (body) Apply(body, velocity, angleFlag);
    if (listParent) {
        auto bodies = listParent->GetComponentsInChildren<engine::Rigidbody>(true);
        // The count is taken before inactive bodies are filtered out, so it can exceed the number
        // of bodies changed.
        engine::Log::Info(" Child Rigid Length " + std::to_string(bodies.size()) + " --> set velocity  " +
                              engine::ValueTraits<engine::Vector3>::ToString(velocity) + " is angle " +
                              (angleFlag ? "True" : "False"),
                          ownerObject());
        for (auto* b : bodies)
            if (b->gameObject()->activeInHierarchy()) Apply(b, velocity, angleFlag);
    }
    EndAction(true);
}

void SetRigidbodyVelocity::Reflect(engine::TaskInfo<SetRigidbodyVelocity>& t) {
    t.agent("Rigidbody", true)
        .field("useParentVelocity", &SetRigidbodyVelocity::useParentVelocity)
        .field("angleFlag", &SetRigidbodyVelocity::angleFlag)
        .field("velocity", &SetRigidbodyVelocity::velocity)
        .param("rigidbodyListParent", &SetRigidbodyVelocity::rigidbodyListParent);
}

ENGINE_TASK(SetRigidbodyVelocity)
