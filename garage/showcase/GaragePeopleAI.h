#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/time/Routine.h"

// A bystander of the garage: changes gesture now and then and keeps turned along the line
// from the camera.
class GaragePeopleAI : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Camera> _Camera;
    bool doChangeGuesture = true;
    std::vector<std::string> AnimParameters{"CrossArm", "Wave", "HandOnHips"};
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> current;
    engine::Vector3 targetForward;
    int direction = 1;

    void Start() override;
    void ChangeGuesture();

    static void Reflect(engine::TypeInfo<GaragePeopleAI>& t);

private:
    engine::Routine Gestures();
    engine::Routine Facing();
};
