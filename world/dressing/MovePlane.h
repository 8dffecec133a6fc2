#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

// A platform that starts along its points a second after the player drives onto it, round and
// round, carrying whoever stands on it.
class MovePlane : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    std::vector<engine::Ref<engine::Transform>> points;
    float speed = 2;  // units per second
    int nowIndex = 0;
    engine::Vector3 moveVecSpeed;
    bool move = false;
    engine::Vector3 oldPosition;

    static constexpr float kReach = 0.1f;

    void SetMove() { move = true; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    static void Reflect(engine::TypeInfo<MovePlane>& t);

private:
    // How far the platform went since the last physics step: what its rider is owed.
    engine::Vector3 uncarried_;
};
