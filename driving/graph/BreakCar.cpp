/*
 * Spawns an explosion at the agent and throws out a physical copy of each listed part, all in one
 * call. Each copy is laid over its original, cut loose from the hierarchy and given a body, a
 * collider and random impulses. Components that would tie a copy to the vehicle are gathered along
 * the way and destroyed after the loop. The original parts are left as they are.
 */
#include "driving/graph/BreakCar.h"

#include "core/helpers/LineItemTrack.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

namespace Car {

namespace {
// Trackers and axle orienters would keep the pieces following the vehicle.
void CollectFollowers(engine::GameObject* go, std::vector<engine::Ref<engine::Component>>& out) {
    // Collecting instead of destroying leaves the component list unchanged while it is walked.
    for (auto& c : go->components()) {
        if (dynamic_cast<LineItemTrack*>(c.get())) out.emplace_back(c.get());
        else if (c->GetTypeName() == "AxisForward") out.emplace_back(c.get());
    }
    for (engine::Transform* child : go->transform()->children()) CollectFollowers(child->gameObject(), out);
}
}  // namespace

void BreakCar::OnExecute() {
    engine::Transform* at = agent()->transform();
    engine::Object* effect = expoEffect.value().get();
    // The parameter can hold a template, which is placed as it is spawned, or a scene object,
    // whose copy is moved afterwards; both end up unrotated.
    if (auto* tmpl = dynamic_cast<engine::Template*>(effect)) {
        engine::Instantiate(tmpl, at->position(), engine::Quaternion::identity());
    } else if (engine::GameObject* go = engine::GameObjectOf(effect)) {
        engine::GameObject* copy = engine::Instantiate(go);
        copy->transform()->SetPositionAndRotation(at->position(), engine::Quaternion::identity());
    }
    std::vector<engine::Ref<engine::Component>> followers;
    for (auto& entry : bodyList.value()) {
        engine::GameObject* part = engine::GameObjectOf(entry.get());
        if (!part) continue;
        engine::Transform* pt = part->transform();
        // The copy starts under the original's parent so that the copied localScale gives it the
        // same size; detaching it with true then keeps that world pose. With a parent scaled 2 and
        // a local scale of 1, the loose piece ends at 2.
        engine::GameObject* copy = engine::Instantiate(part, pt->parent(), false);
        engine::Transform* ct = copy->transform();
        ct->SetPositionAndRotation(pt->position(), pt->rotation());
        ct->SetLocalScale(pt->localScale());
        ct->SetParent(nullptr, true);
        auto* body = copy->AddComponent<engine::Rigidbody>();
        copy->AddComponent<engine::BoxCollider>();
        // In impulse mode the change in speed is impulse over mass, so 24 on a body of mass 1 adds
        // 24 m/s upwards.
        body->AddForce(engine::Vector3(0, static_cast<float>(engine::Random::Range(20, 30)), 0), engine::ForceMode::Impulse);
        // The limit is set before the torque so that a lower one cannot hold back the spin.
        body->SetMaxAngularVelocity(100);
        body->SetDrag(0.6f);
        body->AddTorque(engine::Vector3(static_cast<float>(engine::Random::Range(50, 100)),
                                        static_cast<float>(engine::Random::Range(50, 100)),
                                        static_cast<float>(engine::Random::Range(50, 100))),
                        engine::ForceMode::Impulse);
        CollectFollowers(copy, followers);
    }
    for (auto& f : followers)
        if (f) engine::Destroy(f.get());
    EndAction(true);
}

void BreakCar::Reflect(engine::TaskInfo<BreakCar>& t) {
    t.agent("Transform").param("bodyList", &BreakCar::bodyList).param("expoEffect", &BreakCar::expoEffect);
}

}  // namespace Car

ENGINE_TASK_AS(Car::BreakCar, "Car.BreakCar")
