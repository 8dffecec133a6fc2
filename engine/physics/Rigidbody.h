#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct BodyState;
class PhysicsWorld;

// A simulated body: the colliders on its object and children move with it.
// Each fixed step: forces, the step, then drag (v *= max(0, 1 - drag * dt), the same for
// angular drag) and the angular-velocity cap. Constraints freeze world axes (side-view
// vehicles drive along +Z: FreezePositionX | FreezeRotationY | FreezeRotationZ, 98 in files).
// Non-finite inputs are refused with a log line.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);
    float mass() const { return mass_; }
    void SetMass(float m);
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool value);
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode() const { return ccdMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode m);

    // Local to the object; by default the middle of its colliders until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // Pose of the body as of the last step (or as moved since).
    Vector3 position() const;
    Quaternion rotation() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    // Kinematic bodies glide there during the next step; others are placed at once.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void AddForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

    static void Reflect(TypeInfo<Rigidbody>& t);

private:
    friend class PhysicsWorld;
    bool Ready() const;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode ccdMode_ = CollisionDetectionMode::Discrete;
    bool comSet_ = false;
    Vector3 com_;
    Vector3 velocity_;         // before the body exists
    Vector3 angularVelocity_;  // before the body exists
    bool pendingSleep_ = false;
    std::unique_ptr<BodyState> state_;
};

}  // namespace engine
