#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

// One wheel of the simple controller, as set in the scene.
struct WheelControl {
    engine::Ref<engine::WheelCollider> Collider;
    float nomralStiffness = 1;                  // taken at set-up
    engine::WheelFrictionCurve fwheelFrinctionCure;  // working copy, taken at set-up
    engine::Ref<engine::Transform> Transform;  // the visible model
    float Rotation = 0;                         // rolling angle of the model, degrees
    float SteerAngle = 0;
    float Torque = 0;
    bool HasSteering = false;
    bool HasTorque = false;
    bool HasEBrake = false;
    static void Reflect(engine::TypeInfo<WheelControl>& t);
};

// The simple wheel-collider controller of the vehicles a walking character gets into: torque,
// steering and an emergency brake from three input names, optional turning in the air, a
// horizontal speed cap, driven and coasting drag, and wheel models placed on their colliders.
// It drives only while isCanUse is set; with nobody in, its wheels get no torque or steering
// and hold the e-brake. A failed set-up check stops it for good.
class VehicleController : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> rigibody;
    float normalDrag = 0;
    std::string ThrottleAxisName = "Vertical";
    std::string SteeringAxisName = "Horizontal";
    std::string EBrakeButtonName = "Jump";
    bool isCanUse = false;
    int NumWheels = 0;
    std::vector<WheelControl> Wheels;
    float EBrakePower = 0;
    float EBrakeStiffness = 2;
    float NotCtrlGrag = 2;
    engine::Vector3 CenterOfMass;
    bool HasInAirControl = false;
    float InAirYawSpeed = 0;
    float InAirPitchSpeed = 0;
    float InAirRollSpeed = 0;
    bool LimitHorizontalVelocity = false;
    float MaxHorizontalVelocity = 0;

    bool IsInitialized() const { return initialized_; }

    static float ReadAxis(const std::string& name);
    // A button as an input value: 1 while held, else 0.
    static float ReadButton(const std::string& name);
    // The input layer reads any name; blank ones and those with control characters are not names.
    static bool IsValidInputName(const std::string& name);

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    static void Reflect(engine::TypeInfo<VehicleController>& t);

private:
    bool Check();
    void Park();
    bool AnyWheelGrounded() const;
    bool initialized_ = true;
};
