/*
 * Gives game code a static front to the single PhysicsWorld. Queries check or reshape their input
 * where needed, pack the layer mask and trigger choice into a filter, and hand the work to the
 * world. Collision rules are stored in the world as a layer matrix and a set of ignored pairs;
 * after either changes, every object's broadphase proxy is refreshed so that pairs already found
 * follow the new rule.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// The global switch is read on each call, so changing it affects the next query that uses
// UseGlobal.
PhysicsWorld::Filter MakeFilter(int mask, QueryTriggerInteraction q) {
    PhysicsWorld::Filter f;
    f.mask = mask;
    f.hitTriggers = q == QueryTriggerInteraction::Collide ||
                    (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    return f;
}
}  // namespace

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity; }

// A refused value leaves the current gravity in force.
void Physics::SetGravity(const Vector3& g) {
    if (!IsFinite(g)) {
        Log::Error("Physics: refused a non-finite gravity");
        return;
    }
    PhysicsWorld::Get().SetGravity(g);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    return PhysicsWorld::Get().RayClosest(origin, direction, maxDistance, MakeFilter(layerMask, q), hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    return PhysicsWorld::Get().RayAll(origin, direction, maxDistance, MakeFilter(layerMask, q));
}

// Becomes a ray with unit direction that ends at the segment's end: (0, 0, 0) to (0, 3, 4) gives
// direction (0, 0.6, 0.8) and distance 5.
bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction q) {
    Vector3 d = end - start;
    float len = d.magnitude();
    // Avoids dividing by zero. The hit is left untouched in this case.
    if (len <= 1e-6f) return false;
    return Raycast(start, d / len, hit, len, layerMask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, q);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return PhysicsWorld::Get().SphereSweep(origin, radius, direction, maxDistance, MakeFilter(layerMask, q), hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    // Written as a negation so that a NaN radius is refused along with zero and negative ones.
    if (!IsFinite(center) || !(radius > 0)) return {};
    // The shape lives on the stack, so it is valid only for the length of this call.
    btSphereShape sphere(radius);
    return PhysicsWorld::Get().Overlap(&sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)),
                                       MakeFilter(layerMask, q));
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask, QueryTriggerInteraction q) {
    if (!IsFinite(center) || !IsFinite(halfExtents) || !IsFinite(orientation)) return {};
    // Zero or negative extents become a very thin box: (1, 0, 1) is tested as (1, 0.0001, 1).
    btBoxShape box(ToBt(Vector3::Max(halfExtents, Vector3(1e-4f, 1e-4f, 1e-4f))));
    box.setMargin(0);
    return PhysicsWorld::Get().Overlap(&box, btTransform(ToBt(orientation), ToBt(center)),
                                       MakeFilter(layerMask, q));
}

// Both rows are written to keep the matrix symmetric. Ignoring layers 8 and 10 clears bit 10 in
// row 8 and bit 8 in row 10. The unsigned 1u keeps the shift well defined for layer 31.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warning("IgnoreLayerCollision: layers must be 0..31");
        return;
    }
    auto& w = PhysicsWorld::Get();
    if (ignore) {
        w.layerMatrix[a] &= ~(1u << b);
        w.layerMatrix[b] &= ~(1u << a);
    } else {
        w.layerMatrix[a] |= 1u << b;
        w.layerMatrix[b] |= 1u << a;
    }
    // Existing pairs are re-judged by the new matrix.
    for (int i = 0; i < w.bt()->getNumCollisionObjects(); ++i)
        w.bt()->refreshBroadphaseProxy(w.bt()->getCollisionObjectArray()[i]);
}

// One row is enough because the matrix is symmetric. Layers out of range count as not ignored.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !(PhysicsWorld::Get().layerMatrix[a] & (1u << b));
}

// A row with all 32 bits set comes out as -1, the same as AllLayers; an invalid layer gives 0.
int Physics::CollisionMaskOf(int layer) {
    if (layer < 0 || layer > 31) return 0;
    return static_cast<int>(PhysicsWorld::Get().layerMatrix[layer]);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) return;
    auto& w = PhysicsWorld::Get();
    uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    // The smaller ID goes first, so both argument orders share one entry: IDs 7 and 3 give {3, 7}.
    // An ignore can thus be undone with the colliders swapped.
    std::pair<uint64_t, uint64_t> key{std::min(x, y), std::max(x, y)};
    if (ignore) w.ignoredPairs.insert(key);
    else w.ignoredPairs.erase(key);
    for (int i = 0; i < w.bt()->getNumCollisionObjects(); ++i)
        w.bt()->refreshBroadphaseProxy(w.bt()->getCollisionObjectArray()[i]);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }
void Physics::Simulate(float step) { PhysicsWorld::Get().Step(step); }
// Values below 1 are raised to 1, so a step has at least one solver pass.
void Physics::SetSolverIterations(int n) { PhysicsWorld::Get().solverIterations = n < 1 ? 1 : n; }

}  // namespace engine
