/*
 * Drives the vehicle from two loops: the frame update passes on input, burns fuel and trims spin,
 * while the fixed step applies boost force, speed caps and turning torque. OnExecute has to come
 * first, since it caches the body and controller that both loops use. A missing controller skips
 * just the writes to it, but a missing body ends the fixed step before anything happens.
 */
#include "driving/graph/FixRotation.h"

#include <cmath>

#include "driving/vehicles/CarControllerV2.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace Car {

void FixRotation::OnExecute() {
    body_ = agent()->GetComponent<engine::Rigidbody>();
    car_ = agent()->GetComponent<CarControllerV2>();
    SubscribeFixedUpdate();
}

// Pairs with the subscription made in OnExecute, so the fixed step stops together with the task.
void FixRotation::OnStop() { UnsubscribeFixedUpdate(); }

void FixRotation::OnUpdate() {
    float input = inputDir.value();
    if (CarControllerV2* car = car_.get()) car->SetGetMotorInput(input);
    // Fuel burns by input strength in either direction: an input of -0.5 over a 0.02 s frame costs
    // 0.01.
    if (!infiniteGas.value()) gas.set(gas.value() - std::fabs(input) * engine::Time::deltaTime());
    if (body_) {
        engine::Vector3 w = body_->angularVelocity();
        body_->SetAngularVelocity(engine::Vector3(w.x, 0, 0));
    }
}

void FixRotation::OnFixedUpdate() {
    CarControllerV2* car = car_.get();
    engine::Rigidbody* body = body_.get();
    if (!body) return;
    const engine::Vector3 push = engine::Vector3(0, 0, 1) * boostForce.value();
    float cap = 0;
    bool capped = true;
    // boost wins over stuntBoost when both are set, so one push and one cap apply per step.
    if (boost.value()) {
        if (inputDir.value() > 0) body->AddForce(push);
        cap = boostSpeed.value();
    } else if (stuntBoost.value()) {
        if (forceToAddSpeedInStuntBoost || inputDir.value() > 0) body->AddForce(push);
        cap = StuntBoostSpeed.value();
    } else {
        // With no boost active the normal cap comes back, and the body's velocity is left
        // unclamped.
        if (car) car->maxspeed = oldSpeed.value();
        capped = false;
    }
    if (capped) {
        if (car) car->maxspeed = cap;
        engine::Vector3 v = body->velocity();
        // The cap is compared with three times the body's speed: with cap 90, a speed of 40 is cut
        // to about 30, direction kept.
        if (v.magnitude() * 3 > cap) body->SetVelocity(v.normalized() * cap * 0.33333f);
    }
    // Zeroing the parameter itself, before it is read below, disables both turning blocks for this
    // step.
    if (inStuntSkillState.value() || (nosValue.value() > 0 && triggerStuntArearCount.value() > 0)) angleInputDir.set(0);
    float angleInput = angleInputDir.value();
    if (useRotate) {
        body->SetMaxAngularVelocity(3);
        body->AddTorque(agent()->transform()->right() * (rotateForce.value() * angleInput));
    }
    if (useRotateEx) {
        float t = engine::Time::deltaTime() * 5;
        engine::Vector3 w = body->angularVelocity();
        // Spin against the input is damped, not reversed: with t = 0.1, an x spin of -2 becomes
        // -1.8. The two tests need opposite input signs, so at most one applies per step.
        if (w.x < 0 && angleInput > 0) body->SetAngularVelocity(engine::Vector3::Lerp(w, engine::Vector3::zero(), t));
        w = body->angularVelocity();
        if (w.x > 0 && angleInput < 0) body->SetAngularVelocity(engine::Vector3::Lerp(w, engine::Vector3::zero(), t));
    }
}

void FixRotation::Reflect(engine::TaskInfo<FixRotation>& t) {
    t.agent("Transform")
        .param("oldSpeed", &FixRotation::oldSpeed)
        .param("boostSpeed", &FixRotation::boostSpeed)
        .param("boostForce", &FixRotation::boostForce)
        .param("infiniteGas", &FixRotation::infiniteGas)
        .param("rotateForce", &FixRotation::rotateForce)
        .param("inputDir", &FixRotation::inputDir)
        .param("angleInputDir", &FixRotation::angleInputDir)
        .param("gas", &FixRotation::gas)
        .param("inStuntSkillState", &FixRotation::inStuntSkillState)
        .param("nosValue", &FixRotation::nosValue)
        .param("triggerStuntArearCount", &FixRotation::triggerStuntArearCount)
        .field("useRotate", &FixRotation::useRotate)
        .field("forceToAddSpeedInStuntBoost", &FixRotation::forceToAddSpeedInStuntBoost)
        .param("boost", &FixRotation::boost)
        .param("stuntBoost", &FixRotation::stuntBoost)
        .param("StuntBoostSpeed", &FixRotation::StuntBoostSpeed)
        .field("useRotateEx", &FixRotation::useRotateEx);
}

}  // namespace Car

ENGINE_TASK_AS(Car::FixRotation, "Car.FixRotation")
