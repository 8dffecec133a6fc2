#pragma once
// A plain car and a test track, built in code, for vehicle tests and benchmarks.
#include <string>

#include <cmath>
#include <memory>
#include <vector>

#include "driving/vehicles/CarControllerV2.h"
#include "engine/render/Mesh.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace vehicletest {

using namespace engine;

// Body 1.8 x 0.6 x 4 m, 1200 kg, four wheels of radius 0.35; drives along +Z in the Y-Z plane.
inline GameObject* BuildCar(Vector3 pos, bool sideView = true, const std::string& name = "Car") {
    GameObject* car = GameObject::Create(name);
    car->tag = "Player";
    car->transform()->SetPosition(pos);
    car->AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetMass(1200);
    rb->SetAngularDrag(0.1f);
    rb->SetCenterOfMass({0, -0.25f, 0});
    if (sideView)
        rb->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY |
                           RigidbodyConstraints::FreezeRotationZ);
    auto* ctl = car->AddComponent<CarControllerV2>();
    const char* names[] = {"FL", "FR", "RL", "RR"};
    Vector3 at[] = {{-0.8f, -0.2f, 1.4f}, {0.8f, -0.2f, 1.4f}, {-0.8f, -0.2f, -1.4f}, {0.8f, -0.2f, -1.4f}};
    WheelCollider* wheels[4];
    Transform* models[4];
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create(std::string("Wheel") + names[i]);
        w->transform()->SetParent(car->transform(), false);
        w->transform()->SetLocalPosition(at[i]);
        wheels[i] = w->AddComponent<WheelCollider>();
        wheels[i]->radius = 0.35f;
        wheels[i]->suspensionDistance = 0.25f;
        wheels[i]->suspensionSpring.spring = 35000;
        wheels[i]->suspensionSpring.damper = 3500;
        GameObject* m = GameObject::Create(std::string("Model") + names[i]);
        m->transform()->SetParent(car->transform(), false);
        models[i] = m->transform();
    }
    ctl->FrontLeftWheelCollider = wheels[0];
    ctl->FrontRightWheelCollider = wheels[1];
    ctl->RearLeftWheelCollider = wheels[2];
    ctl->RearRightWheelCollider = wheels[3];
    ctl->FrontLeftWheelTransform = models[0];
    ctl->FrontRightWheelTransform = models[1];
    ctl->RearLeftWheelTransform = models[2];
    ctl->RearRightWheelTransform = models[3];
    return car;
}

// A slab along Z whose top is at y = top, from z0 to z1.
inline GameObject* Road(float z0, float z1, float top = 0, const std::string& name = "Road") {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition({0, top - 0.5f, (z0 + z1) * 0.5f});
    g->AddComponent<BoxCollider>()->SetSize({12, 1, z1 - z0});
    return g;
}

// A ramp rising along +Z: starts at z0 on y = 0 and climbs by `angle` degrees over `length`.
inline GameObject* Ramp(float z0, float length, float angle, const std::string& name = "Ramp") {
    GameObject* r = GameObject::Create(name);
    float rad = angle * Mathf::Deg2Rad;
    Vector3 mid(0, std::sin(rad) * length * 0.5f, z0 + std::cos(rad) * length * 0.5f);
    // Sink the slab by half its thickness so its top surface starts at the road.
    Quaternion q = Quaternion::Euler(-angle, 0, 0);
    r->transform()->SetPositionAndRotation(mid + q * Vector3(0, -0.25f, 0), q);
    r->AddComponent<BoxCollider>()->SetSize({12, 0.5f, length});
    return r;
}

// A 12 m wide road mesh along +Z from z = -20, two triangles every `step` metres, rising and
// falling by `hump` over 125 m waves.
inline std::unique_ptr<Mesh> RoadMesh(float length, float step = 2, float hump = 0.4f) {
    auto mesh = std::make_unique<Mesh>();
    mesh->name = "TestRoad";
    std::vector<Vector3> v;
    std::vector<int> t;
    int n = static_cast<int>(length / step);
    for (int i = 0; i <= n; ++i) {
        float z = -20 + i * step;
        float y = hump * std::sin(z * 0.05f);
        v.push_back({-6, y, z});
        v.push_back({6, y, z});
    }
    for (int i = 0; i < n; ++i) {
        int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        t.insert(t.end(), {a, c, b, b, c, d});
    }
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    return mesh;
}

}  // namespace vehicletest
