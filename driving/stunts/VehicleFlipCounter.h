#pragma once
#include <string>

#include "core/helpers/VectorAxis.h"
#include "engine/input/PointerEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"

namespace engine {
class Rigidbody;
}
class CarParkGameRule;

// Counts the vehicle's turns about its flip axis: a flip in the air with a lean button held
// scores; one found on landing is only announced.
class VehicleFlipCounter : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> target;
    VectorAxis::Axis flipAxis = VectorAxis::Axis::X;
    float currentAngle = -1;
    bool hasInitedAngle = false;
    float flipThresholdValue = 250;
    engine::Vector3 angularDelta;
    std::string flipMessage, forwardFlipMessage, backwardFlipMessage;
    engine::Ref<CarParkGameRule> m_CarParkGameRule;
    int rewardScore = 100;

    void Start() override;
    void FixedUpdate() override;
    void InitAngle();
    void CheckFlip_ongronud(float& angle);
    void CheckFlip_inair(float& angle, int dir);
    static float ReapetTo180(float delta);

    static void Reflect(engine::TypeInfo<VehicleFlipCounter>& t);

private:
    void Post(const std::string& name);
};

// A lean button: while pressed, the level rules know which way the player leans.
class KeepBalance : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Ref<CarParkGameRule> m_CarParkGameRule;
    engine::Ref<VehicleFlipCounter> m_VehicleFlipCounter;
    int num = 0;

    void Start() override;
    // A key held on the button's own axis leans as the button does: keyboard players flip too.
    void Update() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    static void Reflect(engine::TypeInfo<KeepBalance>& t);

private:
    CarParkGameRule* Rules() const;
    void Report(bool held);
    std::string axis_;      // the lean axis of the button beside it
    bool keyHeld_ = false;  // that axis leant this button's way last frame
};
