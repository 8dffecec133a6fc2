/*
 * Moves a capsule by sweeping it through the physics world and sliding it along what it hits. Move
 * lifts by the step height, goes sideways, then comes down, each part through Slide. The grounded_
 * it leaves behind decides whether the next Move may step up or cling to the ground, and whether
 * SimpleMove restarts its fall.
 */
#include "engine/physics/CharacterController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"

namespace engine {

btCollisionShape* CharacterController::CreateShape(const Vector3& scale, bool, ShapeExtras&) {
    // Bullet's capsule height covers only the cylinder between the caps, so both radii come off:
    // radius 0.5 and height 2 at scale 1 give a cylinder of 1.
    float r = std::max(1e-3f, radius * std::max(scale.x, scale.z));
    float h = std::max(0.f, height * scale.y - 2 * r);
    return new btCapsuleShape(r, h);
}

// Advances pos, the capsule's centre, in up to four sweeps and returns the distance really
// covered. Flags are added to, not reset.
Vector3 CharacterController::Slide(Vector3& pos, Vector3 delta, bool vertical, CollisionFlags& flags) {
    PhysicsWorld& w = PhysicsWorld::Get();
    PhysicsWorld::Filter f;
    f.mask = Physics::CollisionMaskOf(gameObject()->layer & 31);
    f.hitTriggers = false;
    f.ignoreCollider = this;
    float r = radius;
    btCapsuleShape capsule(r, std::max(0.f, height - 2 * r));
    Vector3 start = pos;
    // A surface is walkable when its normal's y reaches this cosine: about 0.707 for a limit of 45
    // degrees.
    float cosLimit = std::cos(slopeLimit * Mathf::Deg2Rad);
    for (int i = 0; i < 4; ++i) {
        float len = delta.magnitude();
        if (len < 1e-5f) break;
        RaycastHit hit;
        if (!w.ConvexSweep(&capsule, pos, Quaternion::identity(), delta / len, len + skinWidth, f, hit)) {
            pos += delta;
            break;
        }
        // Stops skinWidth short of the hit: at distance 0.5 with a skin of 0.08 it goes 0.42. The
        // clamp prevents moving backwards when already closer than that.
        float go = std::max(0.f, hit.distance - skinWidth);
        pos += delta / len * go;
        Vector3 n = hit.normal;
        Vector3 rest = delta / len * (len - go);
        if (vertical && delta.y < 0 && n.y >= cosLimit) {
            flags = flags | CollisionFlags::Below;  // standing on it
            break;
        }
        if (vertical && delta.y > 0 && n.y < -0.05f) {
            flags = flags | CollisionFlags::Above;
            break;
        }
        if (vertical && delta.y < 0) {
            // An edge under the capsule's rim: what is straight below decides.
            RaycastHit below;
            float reach = height * 0.5f + stepOffset + skinWidth * 2;
            if (w.RayClosest(pos, Vector3::down(), reach, f, below) && below.normal.y >= cosLimit) {
                flags = flags | CollisionFlags::Below;
                break;
            }
        }
        flags = flags | CollisionFlags::Sides;
        if (vertical) {
            // Too steep to stand on: slide down along it.
            delta = rest - n * Vector3::Dot(rest, n);
            continue;
        }
        // Too steep to walk up: treat as a wall.
        if (n.y < cosLimit) n = Vector3(n.x, 0, n.z).normalized();
        // Flattening a normal such as (0, -1, 0) leaves no direction to slide in.
        if (n == Vector3::zero()) break;
        // Removes the part pointing into the surface: (1, 0, 1) against normal (-1, 0, 0) leaves
        // (0, 0, 1).
        delta = rest - n * Vector3::Dot(rest, n);
    }
    return pos - start;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!IsFinite(motion)) {
        Log::Error("CharacterController: refused a non-finite move on " + GetName());
        // Position, velocity and grounded state stay as the last move left them.
        return flags_;
    }
    if (!isActiveAndEnabled()) return CollisionFlags::None;
    Transform* t = transform();
    Vector3 origin = t->position();
    Vector3 pos = origin + center();
    CollisionFlags flags = CollisionFlags::None;
    Vector3 horizontal(motion.x, 0, motion.z);
    float up = 0;
    // Lift by the step height first so small steps are walked over.
    if (grounded_ && horizontal.sqrMagnitude() > 0 && stepOffset > 0) {
        CollisionFlags none = CollisionFlags::None;
        // A low ceiling may allow less than stepOffset, so the real lift is kept and taken back on
        // the way down.
        up = Slide(pos, {0, stepOffset, 0}, true, none).y;
    }
    if (horizontal.magnitude() >= minMoveDistance) Slide(pos, horizontal, false, flags);
    Vector3 down(0, motion.y - up, 0);
    if (up > 0 && motion.y >= 0) down.y = -up;
    Slide(pos, down, true, flags);
    // Glued to slopes and steps walked down: a short probe finds the ground under it.
    if (!Has(flags, CollisionFlags::Below) && grounded_ && motion.y <= 0) {
        // Works on a copy, so a probe that finds no ground leaves the character where it was.
        Vector3 probe = pos;
        CollisionFlags pf = CollisionFlags::None;
        Slide(probe, {0, -stepOffset - skinWidth * 2, 0}, true, pf);
        if (Has(pf, CollisionFlags::Below)) {
            pos = probe;
            flags = flags | CollisionFlags::Below;
        }
    }
    t->SetPosition(pos - center());
    float dt = Time::deltaTime();
    // Measured from the distance covered, so a blocked move shows a lower speed than was asked
    // for.
    velocity_ = dt > 0 ? (t->position() - origin) / dt : Vector3::zero();
    grounded_ = Has(flags, CollisionFlags::Below);
    flags_ = flags;
    return flags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    float dt = Time::deltaTime();
    // Gravity is added even after this reset, so a grounded character still presses down and finds
    // the ground again.
    if (grounded_) fallSpeed_ = 0;
    fallSpeed_ += Physics::gravity().y * dt;
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    return grounded_;
}

void CharacterController::Reflect(TypeInfo<CharacterController>& t) {
    t.base<Collider>()
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("skinWidth", &CharacterController::skinWidth)
        .field("minMoveDistance", &CharacterController::minMoveDistance);
}

}  // namespace engine

ENGINE_COMPONENT(engine::CharacterController)
