/*
 * Gives physics tests a common base that places ground, dynamic boxes and trigger zones and
 * returns them for further setup. Tests can advance whole engine frames through the base fixture,
 * or call Steps to run the simulation alone.
 */
#pragma once
// Small builders for physics tests: ground, boxes, balls.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace physicstest {

using namespace engine;

class PhysicsTest : public enginetest::EngineTest {
protected:
    // A static slab whose top face is at y = top.
    GameObject* Ground(float top = 0, float width = 200, const std::string& name = "Ground") {
        GameObject* g = GameObject::Create(name);
        // The slab is 1 thick, so its centre lies half below the top: top = 2 gives 1.5. Its depth
        // stays 20 whatever the width, so it ends at z = -10 and 10.
        g->transform()->SetPosition({0, top - 0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({width, 1, 20});
        return g;
    }
    GameObject* Box(Vector3 pos, Vector3 size = Vector3::one(), float mass = 1, const std::string& name = "Box") {
        GameObject* b = GameObject::Create(name);
        // Placed before the components are added, so the body never exists at the origin.
        b->transform()->SetPosition(pos);
        b->AddComponent<BoxCollider>()->SetSize(size);
        b->AddComponent<Rigidbody>()->SetMass(mass);
        return b;
    }
    GameObject* Trigger(Vector3 pos, Vector3 size, const std::string& name = "Zone") {
        GameObject* t = GameObject::Create(name);
        t->transform()->SetPosition(pos);
        auto* c = t->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(true);
        return t;
    }
    // Fixed steps straight through the physics layer.
    void Steps(int n) {
        // Ten steps make 0.2 s of simulated time.
        for (int i = 0; i < n; ++i) Physics::Simulate(0.02f);
    }
};

}  // namespace physicstest
