#pragma once
// Small physics components of vehicle and prop objects: a centre-of-mass keeper, props
// that sleep until the player touches them (and the volume that wakes them), an in-air turn
// driven by two screen buttons, and a ghost car replaying a recorded path.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

// Pins its body's centre of mass to the child marker "COM".
class SetCenterOfMass : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<engine::Transform> COM;

    // Does nothing when either is missing.
    static void CheckRigidodyCenterOfMass(engine::Rigidbody* rigid, engine::Transform* marker);
    void CheckRigidodyCenter();
    // Fills the missing references from its own object (editor reset).
    void Reset();
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<SetCenterOfMass>& t);
};

// A prop that stays asleep until an object tagged "Player" (or another such prop) touches it.
class SetMassCenter : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> center;
    bool addForce = false;
    bool isAwake = false;
    engine::Ref<engine::Rigidbody> rigidbody;
    bool hasTriggerIn = false;

    // The level clock for the wake-up log line; the level rules set it.
    static inline std::function<float()> levelClock;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& c) override;
    static void Reflect(engine::TypeInfo<SetMassCenter>& t);

private:
    void Touched(engine::Collider* other);
};

// A volume that switches a sleeping prop's keeper on when the player comes near.
class PlayerCheck : public engine::Behaviour {
public:
    engine::Ref<SetMassCenter> mass;
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    static void Reflect(engine::TypeInfo<PlayerCheck>& t);
};

// Turns an airborne vehicle about its own y axis from two screen buttons.
class CarNewFunction : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> foot;
    bool jump = false;  // the probe touches ground
    float rotateSpeed = 0;
    float m_y = 0;

    void Start() override;
    void Update() override;
    void ClickLeft();
    void ClickRight();
    static void Reflect(engine::TypeInfo<CarNewFunction>& t);
};

// Replays a list of points, half a second per leg, taking the next leg every 25th step.
class ShadowCar : public engine::Behaviour {
public:
    std::vector<engine::Vector3> positions;
    int nowIndex = 0;
    engine::Vector3 nowTarget;
    engine::Vector3 oldTarget;
    float speed = 0;
    int stepCounter = 0;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    static void Reflect(engine::TypeInfo<ShadowCar>& t);

private:
    void NextLeg();
};
