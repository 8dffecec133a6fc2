#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class PhysicsWorld;

// Grip against slip: rises from (0, 0) to the extremum, falls to the asymptote, then stays.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    float Evaluate(float slip) const;
    static void Reflect(TypeInfo<WheelFrictionCurve>& t);
};

struct JointSpring {
    float spring = 35000;  // N per m of compression
    float damper = 4500;   // N per m/s of compression speed
    float targetPosition = 0.5f;
    static void Reflect(TypeInfo<JointSpring>& t);
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0;         // suspension force, N
    float forwardSlip = 0;   // positive while the wheel spins faster than it rolls
    float sidewaysSlip = 0;  // sideways speed over rolling speed
    Collider* collider = nullptr;
};

// A wheel as a suspension ray under its object: `center` is the wheel's middle at full
// compression; the ray runs down (the object's -up) from the wheel's top there to its bottom
// at full extension (suspensionDistance below). Each fixed step it pushes its body up by spring and damper, and along the ground
// by motor and brake torque and the forward and sideways friction curves. It meets the
// layers its own layer collides with, never triggers or its own body.
class WheelCollider : public Behaviour {
public:
    float mass = 20;
    float radius = 0.5f;
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.3f;
    float forceAppPointDistance = 0;
    Vector3 center;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    float motorTorque() const { return motorTorque_; }
    void SetMotorTorque(float t);
    float brakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float t);
    float steerAngle() const { return steerAngle_; }  // degrees about the object's up
    void SetSteerAngle(float a);

    float rpm() const;
    bool isGrounded() const { return grounded_; }
    // False (and the hit cleared) when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Where the wheel model goes: along the suspension, steered and spun.
    void GetWorldPose(Vector3& pos, Quaternion& rot) const;
    float sprungMass() const { return sprungMass_; }
    Rigidbody* attachedRigidbody() const;
    // Compression of the suspension, 0 (extended) .. suspensionDistance.
    float compression() const { return compression_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

    static void Reflect(TypeInfo<WheelCollider>& t);

private:
    friend class PhysicsWorld;
    void Probe();
    void ApplyForces(float dt, int groundedOnBody);
    void AfterStep(float dt);
    bool registered_ = false;
    float motorTorque_ = 0;
    float brakeTorque_ = 0;
    float steerAngle_ = 0;
    bool grounded_ = false;
    WheelHit hit_;
    Ref<Collider> hitCollider_;
    float compression_ = 0;
    float overTravel_ = 0;  // how far the ground reaches into the wheel beyond the travel
    float omega_ = 0;  // radians per second
    float spin_ = 0;   // degrees
    float sprungMass_ = 0;
    Ref<Rigidbody> body_;
    bool bodyLooked_ = false;
};

}  // namespace engine
