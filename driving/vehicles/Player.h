#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/CharacterController.h"

// The walking character: walks on "Vertical", turns on "Horizontal", falls under its own
// gravity, and faces its model the way it walks.
class Player : public engine::Behaviour {
public:
    enum class PlayerState { stand = 0, walk = 1 };

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<engine::Transform> body;
    float speed = 6;
    float gravity = 20;
    PlayerState state = PlayerState::stand;
    engine::Vector3 moveDirection;

    void ChangeState(PlayerState s);
    // Drops any stored fall, as on landing or stepping out of a vehicle.
    void ResetFall() { moveDirection.y = 0; }

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<Player>& t);
};

// The driver sitting in a vehicle: leans into the steering.
class DriverMan : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<DriverMan>& t);
};
