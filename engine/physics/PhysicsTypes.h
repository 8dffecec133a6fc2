/*
 * Holds the value types that physics code and game code exchange: modes and flags, surface
 * materials, ray hits and collision reports. Ray and sweep queries fill RaycastHit, while contact
 * finding gathers ContactPoint lists that are wrapped in a Collision for each side of a pair. The
 * pointers to colliders and bodies are raw and own nothing, so a copy kept for later can outlive
 * what it points to. The tables at the end tie enumerators to text.
 */
#pragma once
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Freeze flags in world axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    // Sums of the single bits above: 2+4+8 = 14, 16+32+64 = 112, and 14+112 = 126. A new flag
    // needs its own power of two, and these sums must follow it.
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
// Asks for the whole of flag, not just a part: a set of FreezePositionX (2) tested for
// FreezePosition (14) gives 2 & 14 = 2, so the answer is false. None is found in any set.
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };
// Multiply is 1 and Minimum is 2, so the numbers do not follow the precedence described at
// PhysicMaterial::Combine; taking the larger value would rank Minimum above Multiply.
enum class PhysicMaterialCombine { Average = 0, Minimum = 2, Multiply = 1, Maximum = 3 };

// Surface of a collider. In files: {"dynamicFriction": 0.6, "bounciness": 0.2, ...}.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // The stronger rule wins: Maximum over Multiply over Minimum over Average.
    static float Combine(float a, PhysicMaterialCombine ca, float b, PhysicMaterialCombine cb);
    static void Reflect(TypeInfo<PhysicMaterial>& t);
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    // Triangle of a mesh collider, -1 otherwise.
    int triangleIndex = -1;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

struct ContactPoint {
    Vector3 point;
    // Points from the other collider towards this one.
    Vector3 normal;
    // Gap between the surfaces, negative when they overlap.
    float separation = 0;
    // Both stay null in the points kept by the world; they are filled when a Collision is made,
    // since the two sides see them swapped.
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision hook is told: the other side, and where and how hard they met.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    Rigidbody* rigidbody = nullptr;  // the other's body, null for static ones
    // The other's velocity minus this one's, as they met.
    Vector3 relativeVelocity;
    // Sum of the contact impulses (N s), along the normals.
    Vector3 impulse;
    std::vector<ContactPoint> contacts;

    GameObject* gameObject() const;
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Returns a copy. at() throws std::out_of_range for a bad index, and a negative one becomes a
    // huge unsigned value that is refused as well.
    ContactPoint GetContact(int index) const { return contacts.at(index); }
};

}  // namespace engine

// The entries are listed by hand, so a new enumerator has to be added here as well as in its enum.
ENGINE_ENUM_NAMES(engine::ForceMode, {"Force", engine::ForceMode::Force},
                  {"Acceleration", engine::ForceMode::Acceleration}, {"Impulse", engine::ForceMode::Impulse},
                  {"VelocityChange", engine::ForceMode::VelocityChange})
ENGINE_ENUM_NAMES(engine::RigidbodyInterpolation, {"None", engine::RigidbodyInterpolation::None},
                  {"Interpolate", engine::RigidbodyInterpolation::Interpolate},
                  {"Extrapolate", engine::RigidbodyInterpolation::Extrapolate})
ENGINE_ENUM_NAMES(engine::CollisionDetectionMode, {"Discrete", engine::CollisionDetectionMode::Discrete},
                  {"Continuous", engine::CollisionDetectionMode::Continuous},
                  {"ContinuousDynamic", engine::CollisionDetectionMode::ContinuousDynamic},
                  {"ContinuousSpeculative", engine::CollisionDetectionMode::ContinuousSpeculative})
ENGINE_ENUM_NAMES(engine::PhysicMaterialCombine, {"Average", engine::PhysicMaterialCombine::Average},
                  {"Minimum", engine::PhysicMaterialCombine::Minimum},
                  {"Multiply", engine::PhysicMaterialCombine::Multiply},
                  {"Maximum", engine::PhysicMaterialCombine::Maximum})
ENGINE_ENUM_NAMES(engine::RigidbodyConstraints, {"None", engine::RigidbodyConstraints::None},
                  {"FreezePositionX", engine::RigidbodyConstraints::FreezePositionX},
                  {"FreezePositionY", engine::RigidbodyConstraints::FreezePositionY},
                  {"FreezePositionZ", engine::RigidbodyConstraints::FreezePositionZ},
                  {"FreezeRotationX", engine::RigidbodyConstraints::FreezeRotationX},
                  {"FreezeRotationY", engine::RigidbodyConstraints::FreezeRotationY},
                  {"FreezeRotationZ", engine::RigidbodyConstraints::FreezeRotationZ},
                  {"FreezePosition", engine::RigidbodyConstraints::FreezePosition},
                  {"FreezeRotation", engine::RigidbodyConstraints::FreezeRotation},
                  {"FreezeAll", engine::RigidbodyConstraints::FreezeAll})
