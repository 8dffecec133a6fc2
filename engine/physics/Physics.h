#pragma once
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Ray.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// The physics world as game code sees it. It steps once per fixed step of the frame loop
// (0.02 s, none at time scale 0), after FixedUpdate, then tells components of trigger
// enter, stay, exit and collision enter, stay, exit, in that order.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = 1e30f;

    static Vector3 gravity();
    // Applies to bodies already in the world too.
    static void SetGravity(const Vector3& g);
    // Whether queries see triggers when they do not say.
    static inline bool queriesHitTriggers = true;

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray; hit.distance is how far its centre travelled.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                int layerMask = AllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion::identity(),
                                             int layerMask = AllLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix: all pairs collide until told otherwise.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Layers that the given layer collides with.
    static int CollisionMaskOf(int layer);
    // Contacts between these two colliders are ignored.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);

    // Pushes moved transforms into the world now (the step does it itself).
    static void SyncTransforms();
    // Runs one step of the given length now, with its events (tools and benchmarks).
    static void Simulate(float step);
    // Solver iterations per step (10); deterministic with the same scene and inputs.
    static void SetSolverIterations(int n);
};

}  // namespace engine
