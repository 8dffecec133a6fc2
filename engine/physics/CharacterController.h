#pragma once
#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool Has(CollisionFlags set, CollisionFlags f) { return (static_cast<int>(set) & static_cast<int>(f)) != 0; }

// An upright capsule moved by code: Move slides it along what it meets, climbs steps up to
// stepOffset and slopes up to slopeLimit degrees, and knows whether it stands on something.
// It is a collider too: triggers see it, and bodies bump into it.
class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45;   // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.02f;
    float minMoveDistance = 0.001f;

    CollisionFlags Move(const Vector3& motion);
    // Move with gravity folded in, the speed given per second (horizontal only).
    bool SimpleMove(const Vector3& speed);
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    Vector3 velocity() const { return velocity_; }

    static void Reflect(TypeInfo<CharacterController>& t);

protected:
    btCollisionShape* CreateShape(const Vector3& scale, bool forDynamicBody, ShapeExtras& extras) override;
    bool MovesByItself() const override { return true; }

private:
    // Sweeps the capsule from `pos` along `delta`; returns the part of delta it could go.
    Vector3 Slide(Vector3& pos, Vector3 delta, bool vertical, CollisionFlags& flags);
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
    float fallSpeed_ = 0;
};

}  // namespace engine
