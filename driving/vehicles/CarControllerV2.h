#pragma once
#include <functional>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

// Which axle the engine drives.
enum class WheelType { FWD = 0, RWD = 1, AWD = 2 };

// Parameterless callbacks, called in the order they were added.
class CallbackList {
public:
    void Add(std::function<void()> fn) {
        if (fn) fns_.push_back(std::move(fn));
    }
    CallbackList& operator+=(std::function<void()> fn) {
        Add(std::move(fn));
        return *this;
    }
    void Clear() { fns_.clear(); }
    bool empty() const { return fns_.empty(); }
    explicit operator bool() const { return !fns_.empty(); }
    void operator()() const;

private:
    std::vector<std::function<void()>> fns_;
};

// The player vehicle's wheel-collider car controller: engine with a torque curve and an
// automatic gearbox, steering that narrows with speed, foot and hand brakes, damage from
// hard hits, wheel models placed on their colliders, and righting an overturned car.
// Speeds are in the controller's unit: the body's speed in m/s times 3.
//
// Who wins an input within a frame: the fixed steps run first and use the inputs as they
// stand; then, in Update, the controller reads its own input (unless AIController is set or
// canControl is clear). So with AIController clear, a gas or hand-brake value a graph task
// writes lasts only until that Update; with AIController set, written values stay as written.
class CarControllerV2 : public engine::Behaviour {
public:
    // Control.
    bool canControl = true;
    bool AIController = false;
    bool autoResetCar = true;
    float gasInput = 0;        // -1..1, negative reverses
    float brakeInput = 0;      // 0..1
    float steerInput = 0;      // -1..1
    float handbrakeInput = 0;  // 0..1
    float maxspeed = 100;      // controller units

    // The four wheels and the axle the engine drives.
    engine::Ref<engine::WheelCollider> FrontLeftWheelCollider;
    engine::Ref<engine::WheelCollider> FrontRightWheelCollider;
    engine::Ref<engine::WheelCollider> RearLeftWheelCollider;
    engine::Ref<engine::WheelCollider> RearRightWheelCollider;
    WheelType _wheelTypeChoise = WheelType::RWD;
    // Wheel models placed on their colliders every frame (optional).
    engine::Ref<engine::Transform> FrontLeftWheelTransform;
    engine::Ref<engine::Transform> FrontRightWheelTransform;
    engine::Ref<engine::Transform> RearLeftWheelTransform;
    engine::Ref<engine::Transform> RearRightWheelTransform;
    // Called at the end of every frame's wheel alignment.
    CallbackList wheelAlignCallBack;
    // What the alignment rays that put the wheel models on the ground hit.
    engine::LayerMask wheelDetechLayerMask = engine::LayerMask(~(1 << 2));
    // Centre-of-mass marker (optional): the body's centre goes there at start.
    engine::Ref<engine::Transform> COM;

    // Engine and gearbox.
    float engineTorque = 350;  // N m at the curve's peak
    engine::AnimationCurve engineTorqueCurve{{0.f, 0.6f}, {0.5f, 1.f}, {0.85f, 1.f}, {1.f, 0.7f}};
    float minEngineRPM = 1000;
    float maxEngineRPM = 7000;
    std::vector<float> gearRatios = {3.2f, 2.1f, 1.5f, 1.15f, 0.9f};
    float reverseRatio = 3.0f;
    float finalDrive = 3.4f;
    float gearShiftUpRPM = 6000;
    float gearShiftDownRPM = 2800;
    float reverseMaxSpeed = 30;  // controller units
    // Brakes and steering.
    float brakeTorque = 2500;     // per wheel at full brake
    float handbrakeTorque = 5000;  // rear wheels
    float engineBrakeTorque = 60;  // driven wheels, while off the gas
    // Keeps each driven wheel's torque within its grip, so full throttle does not just spin.
    bool tractionControl = true;
    // Keeps foot-brake torque within grip too, so hard braking stops short instead of sliding.
    bool antiLock = true;
    float steerAngle = 35;         // degrees at rest
    float highspeedsteerAngle = 8;  // degrees at maxspeed
    // Damage: hits faster than this (m/s) add their speed times the multiplier.
    bool useDamage = true;
    float minimumCollisionSpeed = 5;
    float damageMultiplier = 1;
    float maxDamage = 100;
    float damage = 0;

    float speed() const { return speed_; }
    int currentGear() const { return gear_; }  // -1 reverse, 0.. forward gears
    float engineRPM() const { return engineRPM_; }

    engine::Rigidbody* Rigidbody();
    float GetMotorInput() const { return gasInput; }
    void SetGetMotorInput(float value) { gasInput = value; }
    bool inbraking() const { return brakeInput > 0.1f || handbrakeInput > 0.1f; }
    void SetInbraking(bool value) { handbrakeInput = value ? 1.f : 0.f; }
    bool GetIsHitGround() const;
    // Seconds the car has been overturned and slow (the reset comes after 3).
    float overturnedTime() const { return overturnedTime_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;

    static void Reflect(engine::TypeInfo<CarControllerV2>& t);

private:
    void ReadInput();
    void AlignWheels();
    void CheckOverturned();
    std::vector<engine::WheelCollider*> Wheels() const;
    std::vector<engine::WheelCollider*> DrivenWheels() const;

    engine::Ref<engine::Rigidbody> body_;
    float speed_ = 0;
    int gear_ = 0;
    float engineRPM_ = 0;
    float overturnedTime_ = 0;
};
