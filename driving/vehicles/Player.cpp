/*
 * Walks and turns the character from two input axes, and leans a seated driver by the "Horizontal"
 * one. Player rebuilds its horizontal motion each frame but carries the fall speed over in
 * moveDirection.y, which is why ResetFall has to clear it. DriverMan only picks an animation and
 * moves nothing.
 */
#include "driving/vehicles/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

using namespace engine;

ENGINE_ENUM_NAMES(Player::PlayerState, {"stand", Player::PlayerState::stand}, {"walk", Player::PlayerState::walk})

void Player::ChangeState(PlayerState s) {
    // Update calls this each frame, so the trigger must fire on a change only.
    if (s == state) return;
    state = s;
    if (animator) animator->SetTrigger(s == PlayerState::walk ? "Walk" : "Stand");
}

void Player::Start() { controller = GetComponent<CharacterController>(); }

void Player::Update() {
    float dt = Time::deltaTime();
    float v = Input::GetAxis("Vertical");
    float h = Input::GetAxis("Horizontal");
    moveDirection = Vector3{0, moveDirection.y, 0} + transform()->forward() * (v * speed);
    moveDirection.y -= gravity * dt;
    if (body) {
        // Only the model turns round for walking backwards; the transform keeps its heading. With
        // v at 0 the model stays as it was.
        if (v > 0) body->SetLocalRotation(Quaternion::Slerp(body->localRotation(), Quaternion::Euler(0, 0, 0), dt * 5));
        else if (v < 0)
            body->SetLocalRotation(Quaternion::Slerp(body->localRotation(), Quaternion::Euler(0, 180, 0), dt * 5));
    }
    // Steering is mirrored when walking backwards. A full stick turns 100 degrees per second.
    transform()->Rotate(Vector3::up(), (v < 0 ? -h : h) * 100 * dt, Space::Self);
    ChangeState(v != 0 || h != 0 ? PlayerState::walk : PlayerState::stand);
    if (controller) {
        // Move takes a distance, hence dt here, although gravity was already scaled by dt when it
        // was added to the speed.
        controller->Move(moveDirection * dt);
        // Standing on something ends the fall; the next step starts it afresh.
        if (controller->isGrounded() && moveDirection.y < 0) moveDirection.y = 0;
    }
}

void Player::Reflect(TypeInfo<Player>& t) {
    t.field("animator", &Player::animator)
        .field("controller", &Player::controller)
        .field("body", &Player::body)
        .field("speed", &Player::speed)
        .field("gravity", &Player::gravity)
        .field("state", &Player::state)
        .field("moveDirection", &Player::moveDirection)
        .method("ResetFall", &Player::ResetFall);
}

void DriverMan::Start() { animator = GetComponent<Animator>(); }

void DriverMan::Update() {
    if (!animator) return;
    float h = Input::GetAxis("Horizontal");
    const char* want = h > 0 ? "DriveTurnRight" : h < 0 ? "DriveTurnLeft" : "IdleDrive";
    // The next state is checked as well, or a cross-fade under way would be started again each
    // frame.
    if (!animator->IsInState(want, 0) && animator->nextState() != want) animator->CrossFade(want, 0.1f, 0);
}

void DriverMan::Reflect(TypeInfo<DriverMan>& t) { t.field("animator", &DriverMan::animator); }

ENGINE_COMPONENT(Player)
ENGINE_COMPONENT(DriverMan)
