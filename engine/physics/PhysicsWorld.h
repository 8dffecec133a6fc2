#pragma once
// Inside of the physics layer: the Bullet world and what each component keeps in it.
// Only the physics layer's own sources include this.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

struct btTriangleInfoMap;

namespace engine {

class WheelCollider;
class CharacterController;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
bool IsFinite(const Vector3& v);
bool IsFinite(const Quaternion& q);

// What a shape needs kept alive beside it (triangle data, edge information, child shapes).
struct ShapeExtras {
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btTriangleInfoMap> edges;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    ShapeExtras();
    ~ShapeExtras();
    ShapeExtras(ShapeExtras&&) noexcept;
    ShapeExtras& operator=(ShapeExtras&&) noexcept;
};

enum class ProxyKind { None = 0, Collider = 1, Body = 2 };

struct ColliderState {
    bool registered = false;
    uint64_t order = 0;
    Rigidbody* body = nullptr;  // the body it is part of (solid or trigger), null when static
    int childIndex = -1;        // in the body's compound, solid colliders only
    std::unique_ptr<btCollisionShape> shape;
    ShapeExtras extras;
    // Own object: static colliders, and triggers (which never join a compound).
    std::unique_ptr<btCollisionObject> object;
    Vector3 syncedPos;
    Quaternion syncedRot;
    Vector3 syncedScale = Vector3::one();
    int layer = 0;
    bool shapeDirty = true;
    bool shapeFailed = false;
};

struct BodyState {
    bool registered = false;
    uint64_t order = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;  // kinematic bodies
    std::vector<Collider*> members;                // solid colliders, in compound order
    std::vector<Collider*> triggers;
    Vector3 comLocal;  // in the object's unscaled frame
    bool rebuild = true;
    bool massDirty = true;
    bool direct = false;  // the body uses its lone collider's shape, not the compound
    // Pose last written to the transform, to notice game code moving it.
    Vector3 writtenPos;
    Quaternion writtenRot;
    bool written = false;
    bool interpolated = false;  // the transform shows a drawn pose, not the step pose
    // Step poses for drawing between steps.
    Vector3 prevPos, curPos;
    Quaternion prevRot, curRot;
    Vector3 preStepVelocity;
    bool kinematicTargetSet = false;
    Vector3 kinematicPos;
    Quaternion kinematicRot;
    int layer = 0;
};

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    static bool Exists();

    btDiscreteDynamicsWorld* bt() { return world_.get(); }

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);
    void Register(WheelCollider* w);
    void Unregister(WheelCollider* w);
    void AttachmentsChanged() { attachDirty_ = true; }
    void ShapeChanged(Collider* c);
    void BodyChanged(Rigidbody* b);

    // Brings the Bullet side up to date with the components (new, changed, moved).
    void Flush();
    void SyncTransforms();
    void Step(float dt);
    void Interpolate();
    void RestoreStepPoses();
    void Reset();

    Collider* ColliderOf(const btCollisionObject* o, int childIndex) const;
    Rigidbody* BodyOf(const btCollisionObject* o) const;
    const std::vector<Collider*>& MembersOf(const Rigidbody* b) const;
    static ColliderState* StateOf(const Collider* c) { return c->state_.get(); }
    static BodyState* StateOf(const Rigidbody* b) { return b->state_.get(); }

    struct Filter {
        int mask = -1;
        bool hitTriggers = true;
        const Rigidbody* ignoreBody = nullptr;
        const Collider* ignoreCollider = nullptr;
    };
    bool Accept(const Collider* c, const Filter& f) const;
    std::vector<RaycastHit> RayAll(const Vector3& from, const Vector3& dir, float maxDistance, const Filter& f);
    bool RayClosest(const Vector3& from, const Vector3& dir, float maxDistance, const Filter& f, RaycastHit& hit);
    bool SphereSweep(const Vector3& from, float radius, const Vector3& dir, float maxDistance, const Filter& f,
                     RaycastHit& hit);
    // Sweeps a convex shape without turning it; the hit's distance is along dir.
    bool ConvexSweep(btConvexShape* shape, const Vector3& from, const Quaternion& rot, const Vector3& dir,
                     float maxDistance, const Filter& f, RaycastHit& hit);
    std::vector<Collider*> Overlap(btCollisionShape* shape, const btTransform& pose, const Filter& f);

    Vector3 gravity = {0, -9.81f, 0};
    void SetGravity(const Vector3& g);
    uint32_t layerMatrix[32];
    std::set<std::pair<uint64_t, uint64_t>> ignoredPairs;
    int solverIterations = 10;
    // Steps run so far (for components that count steps).
    uint64_t stepCount = 0;

private:
    PhysicsWorld();
    ~PhysicsWorld();
    void CreateWorld();
    void DestroyWorld();
    void ResolveAttachments();
    void ResolveOne(Collider* c);
    void BuildShape(Collider* c, bool forDynamic);
    void AddColliderObject(Collider* c);
    void RemoveColliderObject(Collider* c);
    void RebuildBody(Rigidbody* b);
    void DestroyBody(Rigidbody* b);
    void UpdateMass(Rigidbody* b);
    void WriteBack(Rigidbody* b);
    void FindContacts();
    void DropPairsOf(Collider* c, bool tellBoth);
    btTransform ColliderWorldPose(Collider* c) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    uint64_t nextOrder_ = 1;
    std::vector<Collider*> colliders_;  // registration order
    std::vector<Rigidbody*> bodies_;
    std::vector<WheelCollider*> wheels_;
    bool attachDirty_ = true;
    bool anyShapeDirty_ = true;
    bool inStep_ = false;

    struct Contacts {
        Ref<Collider> a, b;  // a has the smaller id
        bool trigger = false;
        const btCollisionObject* objA = nullptr;
        const btCollisionObject* objB = nullptr;
        std::vector<ContactPoint> points;  // as seen by a
        Vector3 impulse;                   // on a
        Vector3 relVel;                    // b's velocity minus a's
        bool quiet = false;                // both sides at rest this step
    };
    using Key = std::pair<uint64_t, uint64_t>;
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second); }
    };
    using PairMap = std::unordered_map<Key, Contacts, KeyHash>;
    PairMap pairs_;
};

}  // namespace engine
