/*
 * Keeps a Bullet world in step with the engine's colliders, bodies and wheels. Registering or
 * changing a component mostly sets dirty flags; Flush later resolves which body owns each collider
 * and builds the shapes and Bullet objects. Step first takes in transforms moved by game code,
 * simulates, writes poses back and then compares touching pairs with those of the last step to
 * call enter, stay and exit hooks. Queries flush first, so they see recent changes. Between steps,
 * Interpolate puts in-between poses into the transforms and RestoreStepPoses takes them out again
 * before fixed-step code runs.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

// Gate used before poses and query inputs reach Bullet, where a single NaN or infinity would
// spread through boxes and solver results.
bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

ShapeExtras::ShapeExtras() = default;
ShapeExtras::~ShapeExtras() = default;
ShapeExtras::ShapeExtras(ShapeExtras&&) noexcept = default;
// BuildShape relies on this move assignment: it clears old extras by assigning a fresh
// ShapeExtras{}.
ShapeExtras& ShapeExtras::operator=(ShapeExtras&&) noexcept = default;

namespace {

// Exact comparison on purpose: it answers whether anyone has written the transform since the
// stored value was read from it. A negated quaternion, though the same rotation, counts as
// different.
bool SameRot(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

constexpr float kTouch = 0.01f;  // contact distance that still counts as touching

struct State {
    PhysicsWorld* world = nullptr;  // made by the first Get(); lives for the process: components may outlive statics
};
// A function-local static is set up on first use, so this works from other static initialisers
// whatever order they run in.
State& S() {
    static State s;
    return s;
}

// The Exists test keeps a contact callback from creating a world through Get(). The index matters
// just for bodies with a compound shape; ColliderOf ignores it for a collider that has its own
// object.
Collider* ChildCollider(const btCollisionObjectWrapper* w, int index) {
    if (!PhysicsWorld::Exists()) return nullptr;
    return PhysicsWorld::Get().ColliderOf(w->getCollisionObject(), index);
}

const PhysicMaterial& MaterialOf(const Collider* c) {
    // Static, so the returned reference stays valid when there is no collider; its values are the
    // defaults of PhysicMaterial.
    static const PhysicMaterial none;
    return c ? c->material() : none;
}

// Smooths seams of triangle meshes and mixes the two sides' materials per contact.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                    const btCollisionObjectWrapper* w1, int part1, int index1) {
    // Bullet adjusts the normal for the side passed as the triangle mesh and leaves other shapes
    // alone, so the call is made once with each side in that role. This callback runs for objects
    // flagged CF_CUSTOM_MATERIAL_CALLBACK, which both AddColliderObject and RebuildBody set.
    btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
    const PhysicMaterial& m0 = MaterialOf(ChildCollider(w0, index0));
    const PhysicMaterial& m1 = MaterialOf(ChildCollider(w1, index1));
    // Overrides what Bullet mixed from the two objects' own friction. That matters for a compound
    // body, whose object carries one material (the first member's) while its children may each
    // have another.
    cp.m_combinedFriction =
        PhysicMaterial::Combine(m0.dynamicFriction, m0.frictionCombine, m1.dynamicFriction, m1.frictionCombine);
    cp.m_combinedRestitution =
        PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
    return true;
}

// Decides whether two broadphase proxies may form a pair, cheapest tests first. Bullet asks when
// boxes begin to overlap and then remembers the pair, so a later layer change has no effect until
// the proxy is refreshed, as SyncTransforms does.
struct LayerFilter : btOverlapFilterCallback {
    PhysicsWorld* w;
    explicit LayerFilter(PhysicsWorld* world) : w(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both directions must agree. A static object's mask leaves out the static group, so two
        // static colliders stop here; a body without shapes has group 0 and mask 0 and so pairs
        // with nothing.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        int k0 = o0->getUserIndex(), k1 = o1->getUserIndex();
        if (k0 == 0 || k1 == 0) return true;  // query objects
        Rigidbody* b0 = w->BodyOf(o0);
        Rigidbody* b1 = w->BodyOf(o1);
        // b0 is tested for null first because two static colliders both yield null, which must not
        // count as sharing a body.
        if (b0 && b0 == b1) return false;  // a body's own trigger
        int l0 = o0->getUserIndex2(), l1 = o1->getUserIndex2();
        // One row per layer, one bit per partner: layers 3 and 8 test bit 8 (0x100) of row 3. Only
        // the first object's row is read and Bullet decides which object comes first, so whoever
        // edits the matrix must set both [3] bit 8 and [8] bit 3.
        if (!(w->layerMatrix[l0] & (1u << l1))) return false;
        if (!w->ignoredPairs.empty()) {
            // Lists the collider IDs a proxy stands for: a body's object stands for its members, a
            // collider's own object just for itself.
            auto ids = [&](const btCollisionObject* o, Rigidbody* b) {
                std::vector<uint64_t> out;
                if (b && o->getUserIndex() == static_cast<int>(ProxyKind::Body)) {
                    for (Collider* c : w->MembersOf(b)) out.push_back(c->GetInstanceID());
                } else if (auto* c = static_cast<Collider*>(o->getUserPointer())) {
                    out.push_back(c->GetInstanceID());
                }
                return out;
            };
            // Pairs are looked up with the smaller ID first, so IDs 9 and 4 are sought as {4, 9};
            // entries must be stored in that order to be found.
            for (uint64_t a : ids(o0, b0))
                for (uint64_t b : ids(o1, b1))
                    if (w->ignoredPairs.count({std::min(a, b), std::max(a, b)})) return false;
        }
        return true;
    }
};

// Every component on the objects that should hear about this collider.
std::vector<Ref<Component>> Receivers(Collider* c) {
    // Returned as a list of Refs rather than walked live, because a hook may destroy components or
    // change the object's component list while others are still waiting for their call.
    std::vector<Ref<Component>> out;
    if (!c) return out;
    auto add = [&](GameObject* go) {
        if (!go || !go->IsAlive() || !go->activeInHierarchy()) return;
        for (auto& comp : go->components()) {
            Component* c = comp.get();
            // The physics parts themselves never listen; plain props then cost nothing here.
            if (dynamic_cast<Transform*>(c) || dynamic_cast<Rigidbody*>(c) ||
                (dynamic_cast<Collider*>(c) && !dynamic_cast<CharacterController*>(c)) ||
                dynamic_cast<WheelCollider*>(c))
                continue;
            out.emplace_back(c);
        }
    };
    GameObject* own = c->gameObject();
    add(own);
    // Colliders on child objects also report to the object holding their body. The comparison with
    // own avoids telling the same components twice when both sit on one object.
    if (Rigidbody* b = c->attachedRigidbody(); b && b->gameObject() != own) add(b->gameObject());
    return out;
}

template <class F>
void Tell(Collider* c, const char* what, F&& call) {
    // A hook that throws a std::exception is logged and the remaining receivers are still called.
    // An entry whose component has gone since the list was made comes back null and is skipped.
    for (auto& r : Receivers(c)) {
        Component* comp = r.get();
        if (!comp) continue;
        try {
            call(comp);
        } catch (const std::exception& e) {
            Log::Error(std::string(what) + " failed on " + comp->GetName() + ": " + e.what());
        }
    }
}

// Turns a stored pair into the view of one side. Contacts are stored as seen from the collider
// with the lower ID, with normals pointing to it and velocity as the other's minus its own, so the
// other side needs all three vectors negated. If A rests and B falls at (0,-5,0), A is told
// (0,-5,0) and B, with flip, (0,5,0).
Collision MakeCollision(Collider* self, Collider* other, const std::vector<ContactPoint>& pts, bool flip,
                        const Vector3& impulse, const Vector3& relVel) {
    Collision col;
    col.collider = other;
    col.rigidbody = other ? other->attachedRigidbody() : nullptr;
    col.relativeVelocity = flip ? -relVel : relVel;
    col.impulse = flip ? -impulse : impulse;
    col.contacts.reserve(pts.size());
    // Taken by value: the stored points must stay unflipped for the other side's report.
    for (auto p : pts) {
        if (flip) p.normal = -p.normal;
        p.thisCollider = self;
        p.otherCollider = other;
        col.contacts.push_back(p);
    }
    return col;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    State& s = S();
    // Creates the world on demand and leaves it alive. Code that must not bring one into being,
    // such as the frame hooks at the end, asks Exists() first.
    if (!s.world) s.world = new PhysicsWorld();
    return *s.world;
}

bool PhysicsWorld::Exists() { return S().world != nullptr; }

PhysicsWorld::PhysicsWorld() {
    // All 32 bits set: at the start each layer meets every layer.
    for (auto& row : layerMatrix) row = 0xFFFFFFFFu;
    // This is a global of Bullet, shared by any Bullet world in the process, not a setting of this
    // one.
    gContactAddedCallback = OnContactAdded;
    CreateWorld();
}

PhysicsWorld::~PhysicsWorld() { DestroyWorld(); }

void PhysicsWorld::CreateWorld() {
    // Construction order matters: the dispatcher needs the configuration, and the world keeps
    // plain pointers to all four helpers. DestroyWorld releases them in reverse.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    // The pair cache keeps a plain pointer to the filter, so filter_ has to live as long as the
    // world and is replaced only when a new world is made.
    filter_ = std::make_unique<LayerFilter>(this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Gravity and iteration count are copied from the members, so Reset must restore those before
    // it calls CreateWorld.
    world_->setGravity(ToBt(gravity));
    // Bullet then refreshes boxes of active objects only. Code that moves a static or sleeping
    // object must call updateSingleAabb itself, or broadphase and rays keep using the old place.
    world_->setForceUpdateAllAabbs(false);
    world_->getSolverInfo().m_numIterations = solverIterations;
    // Fixed solver order: the same scene and inputs give the same poses.
    world_->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    // Lets the motion thresholds and sphere radii set in RebuildBody take effect for fast bodies.
    world_->getDispatchInfo().m_useContinuous = true;
}

void PhysicsWorld::DestroyWorld() {
    if (!world_) return;
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

void PhysicsWorld::Reset() {
    // The objects are about to go; drop every tie to them without telling anyone.
    for (Collider* c : colliders_) c->state_.reset();
    for (Rigidbody* b : bodies_) b->state_.reset();
    // Makes a later Unregister of the wheel a no-op and lets Register accept it again.
    for (WheelCollider* w : wheels_) w->registered_ = false;
    colliders_.clear();
    bodies_.clear();
    wheels_.clear();
    pairs_.clear();
    ignoredPairs.clear();
    DestroyWorld();
    // Back to the starting values before CreateWorld reads them.
    gravity = {0, -9.81f, 0};
    for (auto& row : layerMatrix) row = 0xFFFFFFFFu;
    solverIterations = 10;
    stepCount = 0;
    nextOrder_ = 1;
    CreateWorld();
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity = g;
    // Bodies with gravity switched off keep none.
    world_->setGravity(ToBt(g));
    for (Rigidbody* b : bodies_)
        if (b->state_ && b->state_->body) b->state_->body->activate(true);
}

// ---- registration -------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    if (!c->state_) c->state_ = std::make_unique<ColliderState>();
    if (c->state_->registered) return;
    c->state_->registered = true;
    // A running number that fixes the order of colliders within a body. A collider that leaves and
    // comes back gets a new number and so goes to the end.
    c->state_->order = nextOrder_++;
    c->state_->shapeDirty = true;
    colliders_.push_back(c);
    attachDirty_ = true;
    anyShapeDirty_ = true;
}

void PhysicsWorld::Unregister(Collider* c) {
    if (!c->state_ || !c->state_->registered) return;
    // Comes first, while the collider's ties are still whole: exit hooks run inside this call, and
    // their receivers are found partly through the attached body.
    DropPairsOf(c, true);
    RemoveColliderObject(c);
    if (Rigidbody* b = c->state_->body; b && b->state_) {
        std::erase(b->state_->members, c);
        std::erase(b->state_->triggers, c);
        // The compound still lists this collider's shape; the next Flush builds a new one without
        // it and renumbers the children.
        b->state_->rebuild = true;
        anyShapeDirty_ = true;
    }
    c->state_->body = nullptr;
    c->state_->childIndex = -1;
    c->state_->registered = false;
    std::erase(colliders_, c);
    attachDirty_ = true;
}

void PhysicsWorld::Register(Rigidbody* b) {
    if (!b->state_) b->state_ = std::make_unique<BodyState>();
    if (b->state_->registered) return;
    b->state_->registered = true;
    b->state_->order = nextOrder_++;
    b->state_->rebuild = true;
    bodies_.push_back(b);
    // Colliders on this object or below it may now belong to the new body, so ownership is worked
    // out again for all of them.
    attachDirty_ = true;
    anyShapeDirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody* b) {
    if (!b->state_ || !b->state_->registered) return;
    // Its colliders become static (or join a body higher up).
    for (Collider* c : std::vector<Collider*>(b->state_->members)) {
        DropPairsOf(c, true);
        c->state_->body = nullptr;
        c->state_->childIndex = -1;
    }
    for (Collider* c : std::vector<Collider*>(b->state_->triggers)) {
        DropPairsOf(c, true);
        RemoveColliderObject(c);
        c->state_->body = nullptr;
    }
    if (b->state_->body) {
        // Saves the motion in the component, where RebuildBody picks it up if the body is
        // registered again.
        b->velocity_ = FromBt(b->state_->body->getLinearVelocity());
        b->angularVelocity_ = FromBt(b->state_->body->getAngularVelocity());
    }
    DestroyBody(b);
    b->state_->members.clear();
    b->state_->triggers.clear();
    b->state_->registered = false;
    std::erase(bodies_, b);
    // The former members now have neither a body nor an object, so the next ResolveAttachments
    // places them anew.
    attachDirty_ = true;
}

void PhysicsWorld::Register(WheelCollider* w) {
    if (w->registered_) return;
    w->registered_ = true;
    wheels_.push_back(w);
}

void PhysicsWorld::Unregister(WheelCollider* w) {
    if (!w->registered_) return;
    w->registered_ = false;
    std::erase(wheels_, w);
}

void PhysicsWorld::ShapeChanged(Collider* c) {
    // Nothing to mark for an unregistered collider, since Register sets shapeDirty itself.
    // Registered ones are rebuilt by the next Flush, so several changes in a row cost one build.
    if (!c->state_ || !c->state_->registered) return;
    c->state_->shapeDirty = true;
    anyShapeDirty_ = true;
}

void PhysicsWorld::BodyChanged(Rigidbody* b) {
    if (!b->state_ || !b->state_->registered) return;
    b->state_->rebuild = true;
    anyShapeDirty_ = true;
}

// ---- building -----------------------------------------------------------

btTransform PhysicsWorld::ColliderWorldPose(Collider* c) const {
    Transform* t = c->transform();
    Vector3 scale = t->lossyScale();
    Quaternion rot = t->rotation();
    // The centre is scaled, then turned, then moved: centre (0,1,0) with scale 2 and no rotation
    // on an object at (5,0,0) gives (5,2,0). The pose itself carries no scale; BuildShape puts
    // that into the shape.
    Vector3 pos = t->position() + rot * Vector3::Scale(c->center(), scale);
    return btTransform(ToBt(rot), ToBt(pos));
}

void PhysicsWorld::BuildShape(Collider* c, bool forDynamic) {
    ColliderState& s = *c->state_;
    // The old shape goes before its extras are replaced, so a shape that refers to them does not
    // outlive them.
    s.shape.reset();
    s.extras = ShapeExtras{};
    Vector3 scale = c->transform()->lossyScale();
    // Shapes get sizes without sign, so a mirrored scale of -2 builds with 2. syncedScale keeps
    // the signed value, because it is compared with lossyScale() later.
    scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    s.syncedScale = c->transform()->lossyScale();
    s.shape.reset(c->CreateShape(scale, forDynamic, s.extras));
    s.shapeDirty = false;
    // Not tried again (nor logged again) until the collider changes.
    s.shapeFailed = !s.shape;
}

void PhysicsWorld::AddColliderObject(Collider* c) {
    ColliderState& s = *c->state_;
    // Without a shape the collider has no object; shapeFailed keeps Flush from trying again on
    // each pass.
    if (!s.shape) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.shape.get());
    obj->setWorldTransform(ColliderWorldPose(c));
    obj->setUserPointer(c);
    obj->setUserIndex(static_cast<int>(ProxyKind::Collider));
    // Wraps the layer into 0..31, the range of layerMatrix rows and of the bit shift in
    // LayerFilter: 33 becomes 1.
    s.layer = c->gameObject()->layer & 31;
    obj->setUserIndex2(s.layer);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    const PhysicMaterial& m = c->material();
    obj->setFriction(m.dynamicFriction);
    obj->setRestitution(m.bounciness);
    int group, mask;
    if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (s.body || c->MovesByItself()) {
        // A trigger riding on a body: moved with it, always awake so it meets static things.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        group = btBroadphaseProxy::KinematicFilter;
        mask = btBroadphaseProxy::AllFilter;
        obj->setCollisionFlags(flags);
        obj->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        group = btBroadphaseProxy::StaticFilter;
        // Leaving out the static group spares the broadphase the many pairs of scenery that can
        // never move against each other.
        mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
        obj->setCollisionFlags(flags);
        // Marks the object as inactive. FindContacts depends on this: a sleeping body on static
        // ground then counts as a pair at rest.
        obj->forceActivationState(ISLAND_SLEEPING);
    }
    Transform* t = c->transform();
    // Records the pose the object was made with, so the next SyncTransforms does not take it for a
    // move.
    s.syncedPos = t->position();
    s.syncedRot = t->rotation();
    // The world gets a plain pointer while s.object owns the object, so RemoveColliderObject has
    // to take it out of the world before releasing it.
    world_->addCollisionObject(obj.get(), group, mask);
    s.object = std::move(obj);
}

void PhysicsWorld::RemoveColliderObject(Collider* c) {
    ColliderState& s = *c->state_;
    if (s.object) {
        world_->removeCollisionObject(s.object.get());
        s.object.reset();
    }
}

void PhysicsWorld::DestroyBody(Rigidbody* b) {
    BodyState& s = *b->state_;
    if (s.body) {
        // Out of the world first, then the body, then the compound and motion state it points to.
        world_->removeRigidBody(s.body.get());
        s.body.reset();
    }
    s.compound.reset();
    s.motion.reset();
}

void PhysicsWorld::ResolveAttachments() {
    if (!attachDirty_) return;
    attachDirty_ = false;
    for (Collider* c : colliders_) ResolveOne(c);
    // New or changed bodies are built by the pass that follows, colliders or not.
    anyShapeDirty_ = true;
}

void PhysicsWorld::ResolveOne(Collider* c) {
    Rigidbody* want = nullptr;
    // Walks from the collider's own object towards the root and stops at the nearest registered
    // body. A disabled or not yet registered body is passed over, so the collider can join one
    // higher up.
    for (Transform* t = c->transform(); t && !want; t = t->parent())
        for (Rigidbody* b : t->gameObject()->GetComponents<Rigidbody>())
            if (b->state_ && b->state_->registered) {
                want = b;
                break;
            }
    ColliderState& s = *c->state_;
    // Nothing to do when the owner is unchanged and the collider already has its place. A new
    // collider without a body fails the second half, having neither object nor child index, and
    // goes on to be marked for building.
    if (want == s.body && (s.object || s.childIndex >= 0 || s.body || s.shapeFailed)) return;
    DropPairsOf(c, true);
    RemoveColliderObject(c);
    if (s.body && s.body->state_) {
        std::erase(s.body->state_->members, c);
        std::erase(s.body->state_->triggers, c);
        s.body->state_->rebuild = true;
    }
    s.body = want;
    s.childIndex = -1;
    // The shape is built again even though the collider itself is unchanged, because CreateShape
    // is told whether it serves a moving body and may answer differently.
    s.shapeDirty = true;
    if (want) {
        auto& list = c->isTrigger() ? want->state_->triggers : want->state_->members;
        list.push_back(c);
        auto byOrder = [](Collider* x, Collider* y) { return x->state_->order < y->state_->order; };
        // Sorted by registration number, so the child order, and with it the solver's input, does
        // not depend on the order in which colliders were attached.
        std::sort(list.begin(), list.end(), byOrder);
        want->state_->rebuild = true;
    }
    anyShapeDirty_ = true;
}

void PhysicsWorld::UpdateMass(Rigidbody* b) {
    BodyState& s = *b->state_;
    btRigidBody* rb = s.body.get();
    // Bullet treats zero mass as something that forces and contacts cannot move.
    if (b->isKinematic()) {
        rb->setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        float m = b->mass();
        // Takes the inertia from the shape the body really uses. With no shapes there is nothing
        // to measure, so a tenth of the mass stands in: 5 kg gives 0.5 per axis. Zero would make
        // Bullet treat the body as unable to turn.
        if (s.direct) rb->getCollisionShape()->calculateLocalInertia(m, inertia);
        else if (s.compound->getNumChildShapes() > 0) s.compound->calculateLocalInertia(m, inertia);
        else inertia = btVector3(1, 1, 1) * (0.1f * m);
        rb->setMassProps(m, inertia);
    }
    // setMassProps changes just the local inertia; this brings the world-space tensor in line with
    // it.
    rb->updateInertiaTensor();
    s.massDirty = false;
}

void PhysicsWorld::RebuildBody(Rigidbody* b) {
    BodyState& s = *b->state_;
    // Motion has to survive the rebuild. The component's stored velocities serve a body that has
    // no Bullet object yet; otherwise the live values replace them, and must be read before
    // DestroyBody.
    btVector3 lin = ToBt(b->velocity_), ang = ToBt(b->angularVelocity_);
    bool wasSleeping = b->pendingSleep_;
    if (s.body) {
        lin = s.body->getLinearVelocity();
        ang = s.body->getAngularVelocity();
        wasSleeping = s.body->getActivationState() == ISLAND_SLEEPING;
    }
    DestroyBody(b);
    b->pendingSleep_ = false;

    Transform* bt = b->transform();
    Vector3 bodyPos = bt->position();
    Quaternion bodyRot = bt->rotation();
    Quaternion inv = Quaternion::Inverse(bodyRot);

    // Child poses in the body's unscaled frame.
    std::vector<btTransform> local;
    std::vector<float> weight;
    for (Collider* c : s.members) {
        if (c->state_->shapeDirty || !c->state_->shape) BuildShape(c, !b->isKinematic());
        btTransform w = ColliderWorldPose(c);
        Vector3 p = inv * (FromBt(w.getOrigin()) - bodyPos);
        Quaternion r = inv * FromBt(w.getRotation());
        local.emplace_back(ToBt(r), ToBt(p));
        // Each shape is weighted by the volume of its bounding box. The small floor keeps flat or
        // tiny shapes from having no weight, so the total is above zero whenever any shape exists.
        float vol = 1e-6f;
        if (c->state_->shape) {
            btVector3 mn, mx;
            c->state_->shape->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 d = mx - mn;
            vol = std::max(1e-6f, d.x() * d.y() * d.z());
        }
        weight.push_back(vol);
    }
    if (b->comSet_) {
        s.comLocal = b->com_;
    } else {
        // Weighted mean of the child origins: a unit cube at x = 0 (weight 1) and a 2x1x1 box at x
        // = 3 (weight 2) give (0*1 + 3*2) / 3 = 2. An explicitly set centre skips this, and a body
        // without shapes uses its own origin.
        Vector3 sum;
        float total = 0;
        for (size_t i = 0; i < local.size(); ++i)
            if (s.members[i]->state_->shape) {
                sum += FromBt(local[i].getOrigin()) * weight[i];
                total += weight[i];
            }
        s.comLocal = total > 0 ? sum / total : Vector3::zero();
    }

    s.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.members.size()));
    // Bullet takes a body's origin as its centre of mass, so the children move by -comLocal and
    // the body's start pose by the same amount the other way. With the centre at (0,1,0) and the
    // object at (0,5,0), Bullet's origin is (0,6,0). WriteBack undoes the shift.
    btTransform shift(btQuaternion::getIdentity(), ToBt(-s.comLocal));
    int index = 0;
    for (size_t i = 0; i < s.members.size(); ++i) {
        Collider* c = s.members[i];
        if (!c->state_->shape) {
            c->state_->childIndex = -1;
            continue;
        }
        // The compound stores a plain pointer; the shape stays owned by the collider's state and
        // must outlive this compound.
        s.compound->addChildShape(shift * local[i], c->state_->shape.get());
        c->state_->childIndex = index++;
    }
    // Compound child indices map back through this list.
    std::vector<Collider*> ordered;
    // Members with a shape come first, in child order, so members[i] is the collider of child i.
    // ColliderOf relies on this; members whose shape failed follow behind.
    for (Collider* c : s.members)
        if (c->state_->childIndex >= 0) ordered.push_back(c);
    for (Collider* c : s.members)
        if (c->state_->childIndex < 0) ordered.push_back(c);
    s.members = ordered;

    // A lone collider sitting on the centre of mass needs no compound (cheaper contacts).
    btCollisionShape* shape = s.compound.get();
    s.direct = false;
    if (s.compound->getNumChildShapes() == 1) {
        const btTransform& ct = s.compound->getChildTransform(0);
        // Less than 1e-6 from the centre and practically unrotated. fabs is needed because w = 1
        // and w = -1 are the same rotation.
        if (ct.getOrigin().length2() < 1e-12f && std::fabs(ct.getRotation().w()) > 1 - 1e-7f) {
            shape = s.compound->getChildShape(0);
            // Contacts on a lone shape carry no child index, so ColliderOf and UpdateMass check
            // this flag instead.
            s.direct = true;
        }
    }
    btTransform start(ToBt(bodyRot), ToBt(bodyPos + bodyRot * s.comLocal));
    btRigidBody::btRigidBodyConstructionInfo info(b->isKinematic() ? 0.f : b->mass(), nullptr, shape);
    if (b->isKinematic()) {
        // Bullet reads a kinematic body's pose from its motion state at each step and works out
        // its velocity from the change, so SyncTransforms writes there. Dynamic bodies have none
        // and are read directly by WriteBack.
        s.motion = std::make_unique<btDefaultMotionState>(start);
        info.m_motionState = s.motion.get();
    }
    info.m_startWorldTransform = start;
    // Bullet's damping is off because Step applies drag itself; setting both would slow bodies
    // twice.
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    info.m_friction = s.members.empty() ? 0.6f : s.members.front()->material().dynamicFriction;
    info.m_restitution = s.members.empty() ? 0.f : s.members.front()->material().bounciness;
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    s.body = std::make_unique<btRigidBody>(info);
    btRigidBody* rb = s.body.get();
    rb->setUserPointer(b);
    rb->setUserIndex(static_cast<int>(ProxyKind::Body));
    s.layer = b->gameObject()->layer & 31;
    rb->setUserIndex2(s.layer);
    int flags = rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b->isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (s.compound->getNumChildShapes() == 0) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb->setCollisionFlags(flags);
    // Set before addRigidBody, which otherwise hands the body the world's gravity.
    if (!b->useGravity()) rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    int group = b->isKinematic() ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    int mask = btBroadphaseProxy::AllFilter;
    // Zero in both keeps a body without shapes out of collision pairs, while it is still
    // simulated.
    if (s.compound->getNumChildShapes() == 0) group = mask = 0;
    world_->addRigidBody(rb, group, mask);
    if (!b->useGravity()) rb->setGravity(btVector3(0, 0, 0));
    // The construction info held no inertia, so it is worked out here, once the body, the compound
    // and the direct flag are in place.
    UpdateMass(b);
    auto c = b->constraints();
    using RC = RigidbodyConstraints;
    // A factor of 0 removes the motion on that world axis. FreezeRotationX with FreezeRotationZ is
    // 16 + 64 = 80, which gives the angular factor (0, 1, 0): the body can turn about Y alone.
    rb->setLinearFactor(btVector3(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                                  HasFlag(c, RC::FreezePositionZ) ? 0 : 1));
    rb->setAngularFactor(btVector3(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                                   HasFlag(c, RC::FreezeRotationZ) ? 0 : 1));
    // Thin ramps and fast cars: sweep a sphere when a step moves further than half the body.
    btVector3 mn, mx;
    s.compound->getAabb(btTransform::getIdentity(), mn, mx);
    // The shortest side of the bounding box, at least 0.02. A body of 2 x 0.5 x 4 gives 0.5, so
    // sweeping starts when a step moves it more than 0.25, with a sphere of radius 0.2 that fits
    // inside.
    float smallest = s.compound->getNumChildShapes() ? std::max(0.02f, (mx - mn).minAxis() == 0
                                                                           ? (mx - mn).x()
                                                                           : ((mx - mn).minAxis() == 1 ? (mx - mn).y()
                                                                                                       : (mx - mn).z()))
                                                     : 0.1f;
    rb->setCcdMotionThreshold(smallest * 0.5f);
    rb->setCcdSweptSphereRadius(smallest * 0.4f);
    if (b->isKinematic()) {
        rb->setActivationState(DISABLE_DEACTIVATION);
    } else {
        rb->setLinearVelocity(lin);
        rb->setAngularVelocity(ang);
        // A resting body goes back to sleep without velocity, so adding or removing a collider
        // does not by itself set it moving.
        if (wasSleeping) {
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            rb->setActivationState(ISLAND_SLEEPING);
        }
    }
    // Triggers riding on the body.
    for (Collider* t : s.triggers) {
        // The trigger objects are replaced too, so they pick up the new attachment. They are built
        // as non-dynamic shapes since they stay outside the compound.
        RemoveColliderObject(t);
        if (t->state_->shapeDirty || !t->state_->shape) BuildShape(t, false);
        AddColliderObject(t);
    }
    // Previous and current pose are made equal, so drawing does not blend across the rebuild, and
    // the written pose matches the transform, so SyncTransforms sees no move.
    s.curPos = s.prevPos = s.writtenPos = bodyPos;
    s.curRot = s.prevRot = s.writtenRot = bodyRot;
    s.written = true;
    s.rebuild = false;
    s.massDirty = false;
}

void PhysicsWorld::Flush() {
    ResolveAttachments();
    if (!anyShapeDirty_) return;
    anyShapeDirty_ = false;
    for (Collider* c : colliders_) {
        ColliderState& s = *c->state_;
        // Shapes of attached colliders are built by RebuildBody, which needs them together for the
        // centre of mass. Here the body is just marked, which is why the loop over bodies comes
        // second.
        if (s.body) {
            if (s.shapeDirty) s.body->state_->rebuild = true;
            continue;
        }
        // A collider without a body gets its own object. Old pairs are dropped before the object
        // goes, and a failed shape is left alone until something marks it dirty.
        if (s.shapeDirty || (!s.object && s.shape == nullptr && !s.shapeFailed)) {
            DropPairsOf(c, true);
            RemoveColliderObject(c);
            BuildShape(c, false);
            AddColliderObject(c);
        } else if (!s.object && s.shape) {
            AddColliderObject(c);
        }
    }
    for (Rigidbody* b : bodies_)
        if (b->state_->rebuild) RebuildBody(b);
}

// ---- moving -------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    Flush();
    for (Rigidbody* b : bodies_) {
        BodyState& s = *b->state_;
        if (!s.body) continue;
        int layer = b->gameObject()->layer & 31;
        if (layer != s.layer) {
            s.layer = layer;
            s.body->setUserIndex2(layer);
            // Pairs already formed were allowed under the old layer. Refreshing the proxy throws
            // them away and makes Bullet ask LayerFilter again.
            world_->refreshBroadphaseProxy(s.body.get());
        }
        Transform* t = b->transform();
        Vector3 pos = t->position();
        Quaternion rot = t->rotation();
        if (b->isKinematic()) {
            // A requested target overrides the transform for one step and is then used up; without
            // one, the transform's own pose is the target.
            if (s.kinematicTargetSet) {
                pos = s.kinematicPos;
                rot = s.kinematicRot;
                s.kinematicTargetSet = false;
            }
            btTransform target(ToBt(rot), ToBt(pos + rot * s.comLocal));
            s.motion->setWorldTransform(target);
            continue;
        }
        // Unchanged since the last write means that nobody but this class moved the object, so
        // Bullet's own pose stands.
        if (s.written && pos == s.writtenPos && SameRot(rot, s.writtenRot)) continue;
        if (!IsFinite(pos) || !IsFinite(rot)) {
            Log::Error("Rigidbody: refused a non-finite pose on " + b->gameObject()->name);
            // Puts the transform back to the last step's pose, so the bad value reaches neither
            // Bullet nor later readers.
            t->SetPositionAndRotation(s.curPos, s.curRot);
            continue;
        }
        // Moved by game code: take the new pose, keep the velocity.
        btTransform pose(ToBt(rot), ToBt(pos + rot * s.comLocal));
        s.body->setWorldTransform(pose);
        s.body->setInterpolationWorldTransform(pose);
        s.body->activate(true);
        // A direct change of pose does not update the broadphase box, which rays and pair finding
        // would still use at the old place.
        world_->updateSingleAabb(s.body.get());
        // Equal previous and current poses make the jump show at once instead of being smeared
        // over a step.
        s.curPos = s.prevPos = s.writtenPos = pos;
        s.curRot = s.prevRot = s.writtenRot = rot;
        s.written = true;
    }
    for (Collider* c : colliders_) {
        ColliderState& s = *c->state_;
        // Members of a compound have no object of their own and move with their body.
        if (!s.object) continue;
        int layer = c->gameObject()->layer & 31;
        bool layerChanged = layer != s.layer;
        Transform* t = c->transform();
        Vector3 pos = t->position();
        Quaternion rot = t->rotation();
        if (!layerChanged && pos == s.syncedPos && SameRot(rot, s.syncedRot)) continue;
        // A static collider that moves may have been put under a body.
        if (!s.body && !c->MovesByItself()) {
            ResolveOne(c);
            // ResolveOne may have found a body or dropped the object. In both cases the collider
            // waits for the Flush at the end.
            if (s.body || !s.object) continue;
        }
        if (!(t->lossyScale() == s.syncedScale)) {
            ShapeChanged(c);
            continue;
        }
        s.syncedPos = pos;
        s.syncedRot = rot;
        s.object->setWorldTransform(ColliderWorldPose(c));
        world_->updateSingleAabb(s.object.get());
        if (layerChanged) {
            s.layer = layer;
            s.object->setUserIndex2(layer);
            world_->refreshBroadphaseProxy(s.object.get());
        }
    }
    // The loop above only marks colliders that need another body or shape; they are built here, so
    // the step starts with a complete world.
    if (anyShapeDirty_) Flush();
}

void PhysicsWorld::WriteBack(Rigidbody* b) {
    BodyState& s = *b->state_;
    const btTransform& w = s.body->getWorldTransform();
    Quaternion rot = FromBt(w.getRotation());
    // Takes the centre-of-mass shift out again: Bullet's origin (0,6,0) with comLocal (0,1,0) and
    // no rotation gives the object's (0,5,0).
    Vector3 pos = FromBt(w.getOrigin()) - rot * s.comLocal;
    s.prevPos = s.curPos;
    s.prevRot = s.curRot;
    s.curPos = pos;
    s.curRot = rot;
    b->transform()->SetPositionAndRotation(pos, rot);
    // Read back what the transform holds, so float round trips do not look like moves.
    s.writtenPos = b->transform()->position();
    s.writtenRot = b->transform()->rotation();
    s.written = true;
}

void PhysicsWorld::RestoreStepPoses() {
    for (Rigidbody* b : bodies_) {
        if (b->interpolation == RigidbodyInterpolation::None || b->isKinematic()) continue;
        BodyState& s = *b->state_;
        if (!s.body || !s.written || !s.interpolated) continue;
        // The transform holds an in-between pose for drawing; fixed-step code should see the pose
        // of the last step. The flag is cleared even if game code has moved the object, so that
        // move is kept and SyncTransforms takes it in.
        s.interpolated = false;
        Transform* t = b->transform();
        if (!(t->position() == s.writtenPos) || !SameRot(t->rotation(), s.writtenRot)) continue;  // moved by game code
        t->SetPositionAndRotation(s.curPos, s.curRot);
        s.writtenPos = t->position();
        s.writtenRot = t->rotation();
    }
}

void PhysicsWorld::Interpolate() {
    if (inStep_) return;
    float dt = Time::fixedDeltaTime();
    // How far the frame lies past the last step, as a share of a step: 0.005 s after it with steps
    // of 0.02 s gives 0.25.
    float alpha = dt > 0 ? Mathf::Clamp01((Time::time() - Time::fixedTime()) / dt) : 0;
    for (Rigidbody* b : bodies_) {
        if (b->interpolation == RigidbodyInterpolation::None || b->isKinematic()) continue;
        BodyState& s = *b->state_;
        if (!s.body || !s.written) continue;
        Vector3 pos;
        Quaternion rot;
        if (b->interpolation == RigidbodyInterpolation::Interpolate) {
            // Blends between the last two steps, so at 0.25 the object is drawn a quarter of the
            // way from the older pose. Drawing therefore trails the simulation by up to one step.
            pos = Vector3::Lerp(s.prevPos, s.curPos, alpha);
            rot = Quaternion::Slerp(s.prevRot, s.curRot, alpha);
        } else {
            // Runs ahead of the last step along the current velocity instead, while the rotation
            // is held.
            pos = s.curPos + FromBt(s.body->getLinearVelocity()) * (alpha * dt);
            rot = s.curRot;
        }
        b->transform()->SetPositionAndRotation(pos, rot);
        // Remembers the drawn pose as written by this class, so it is not mistaken for a move by
        // game code.
        s.writtenPos = b->transform()->position();
        s.writtenRot = b->transform()->rotation();
        s.interpolated = true;
    }
}

// ---- the step -----------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    if (dt <= 0 || inStep_) return;
    inStep_ = true;
    SyncTransforms();
    // Triggers ride with their bodies.
    for (Rigidbody* b : bodies_)
        for (Collider* t : b->state_->triggers)
            if (t->state_->object) {
                // No box update is needed here: these objects are kept awake, so Bullet refreshes
                // their boxes during the step.
                t->state_->object->setWorldTransform(ColliderWorldPose(t));
                t->state_->syncedPos = t->transform()->position();
                t->state_->syncedRot = t->transform()->rotation();
            }
    for (Rigidbody* b : bodies_)
        if (b->state_->body) b->state_->preStepVelocity = FromBt(b->state_->body->getLinearVelocity());
    if (!wheels_.empty()) {
        std::vector<WheelCollider*> wheels(wheels_);
        // All wheels probe before any applies force, because the count below needs every grounded_
        // value of this step. On a car with one of four wheels in the air, n is 3. Working on a
        // copy and testing registered_ skips wheels that leave midway.
        for (WheelCollider* w : wheels)
            if (w->registered_) w->Probe();
        // The body's weight is shared by the wheels on the ground.
        for (WheelCollider* w : wheels) {
            if (!w->registered_) continue;
            Rigidbody* b = w->attachedRigidbody();
            int n = 0;
            for (WheelCollider* o : wheels)
                if (o->registered_ && o->grounded_ && o->attachedRigidbody() == b) ++n;
            w->ApplyForces(dt, n);
        }
    }
    world_->getSolverInfo().m_numIterations = solverIterations;
    // With zero substeps allowed, Bullet makes one step of exactly dt and keeps no remainder of
    // its own; the engine's fixed clock decides how often this runs.
    world_->stepSimulation(dt, 0, dt);
    ++stepCount;
    for (Rigidbody* b : bodies_) {
        BodyState& s = *b->state_;
        if (!s.body || b->isKinematic()) continue;
        btRigidBody* rb = s.body.get();
        if (rb->isActive()) {
            // Drag after the step: v *= max(0, 1 - drag dt).
            float lin = std::max(0.f, 1.f - b->drag() * dt);
            float ang = std::max(0.f, 1.f - b->angularDrag() * dt);
            // The cap shortens the spin without changing its axis: a length of 10 with a cap of 7
            // is multiplied by 0.7. The drag factor above is held at 0 or more, since 1 - 60 *
            // 0.02 = -0.2 would turn the motion around.
            btVector3 w = rb->getAngularVelocity() * ang;
            float cap = b->maxAngularVelocity();
            if (w.length2() > cap * cap) w *= cap / w.length();
            rb->setLinearVelocity(rb->getLinearVelocity() * lin);
            rb->setAngularVelocity(w);
            WriteBack(b);
        } else if (!s.written) {
            WriteBack(b);
        } else {
            // Asleep: both poses become the resting one, so interpolation holds still.
            s.prevPos = s.curPos;
            s.prevRot = s.curRot;
        }
    }
    for (Rigidbody* b : bodies_) {
        BodyState& s = *b->state_;
        if (s.body && b->isKinematic()) {
            const btTransform& w = s.body->getWorldTransform();
            Quaternion rot = FromBt(w.getRotation());
            s.prevPos = s.curPos;
            s.prevRot = s.curRot;
            s.curPos = FromBt(w.getOrigin()) - rot * s.comLocal;
            s.curRot = rot;
            Transform* t = b->transform();
            // Writes just when the pose differs, as after a requested target, and so leaves an
            // unmoved transform untouched.
            if (!(t->position() == s.curPos) || !SameRot(t->rotation(), s.curRot))
                t->SetPositionAndRotation(s.curPos, s.curRot);
        }
    }
    for (WheelCollider* w : std::vector<WheelCollider*>(wheels_))
        if (w->registered_) w->AfterStep(dt);
    inStep_ = false;
    // Runs after the poses are back in the transforms, so hooks see the scene as it is after the
    // step.
    FindContacts();
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
    if (!o) return nullptr;
    int kind = o->getUserIndex();
    // The collider's own object: the pointer is the answer, and an index here may be a mesh
    // triangle, so it is ignored.
    if (kind == static_cast<int>(ProxyKind::Collider)) return static_cast<Collider*>(o->getUserPointer());
    if (kind == static_cast<int>(ProxyKind::Body)) {
        auto* b = static_cast<Rigidbody*>(o->getUserPointer());
        if (!b->state_ || b->state_->members.empty()) return nullptr;
        auto& m = b->state_->members;
        if (b->state_->direct) return m.front();
        // An index out of range, such as the -1 passed when there is none, or one that falls on a
        // member without a shape, leads to the first member.
        if (childIndex < 0 || childIndex >= static_cast<int>(m.size()) || m[childIndex]->state_->childIndex < 0)
            return m.front();
        return m[childIndex];
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* o) const {
    if (!o) return nullptr;
    int kind = o->getUserIndex();
    if (kind == static_cast<int>(ProxyKind::Body)) return static_cast<Rigidbody*>(o->getUserPointer());
    if (kind == static_cast<int>(ProxyKind::Collider)) {
        auto* c = static_cast<Collider*>(o->getUserPointer());
        // A trigger riding on a body answers with that body; a static collider gives null.
        return c->state_ ? c->state_->body : nullptr;
    }
    return nullptr;
}

void PhysicsWorld::FindContacts() {
    PairMap now;
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        if (!oa->isActive() && !ob->isActive()) continue;  // resting pairs keep what they had
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet also keeps points that are merely near. A gap of 0.008 counts as touching,
            // one of 0.015 does not.
            if (pt.getDistance() > kTouch) continue;
            Collider* ca = ColliderOf(oa, pt.m_index0);
            Collider* cb = ColliderOf(ob, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            // The lower ID becomes A whatever order Bullet used, so a pair has one key in every
            // step: IDs 9 and 4 are stored as (4, 9). When the sides are swapped, the normal below
            // is turned round too, so it still points to A.
            bool flip = ca->GetInstanceID() > cb->GetInstanceID();
            if (flip) std::swap(ca, cb);
            Key key{ca->GetInstanceID(), cb->GetInstanceID()};
            Contacts& c = now[key];
            // The first touching point of a pair fills in its fixed data; further points and
            // manifolds just add to it. Velocities are those of the bodies' centres before the
            // step, and a side without a body counts as still.
            if (!c.a) {
                c.a = ca;
                c.b = cb;
                c.trigger = ca->isTrigger() || cb->isTrigger();
                c.objA = flip ? ob : oa;
                c.objB = flip ? oa : ob;
                Rigidbody* ra = ca->attachedRigidbody();
                Rigidbody* rb = cb->attachedRigidbody();
                Vector3 va = ra && ra->state_ ? ra->state_->preStepVelocity : Vector3::zero();
                Vector3 vb = rb && rb->state_ ? rb->state_->preStepVelocity : Vector3::zero();
                c.relVel = vb - va;
            }
            // For triggers it is enough that the pair exists, so no points or impulses are
            // gathered.
            if (c.trigger) continue;
            ContactPoint cp;
            // Bullet's normal points from B to A.
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            if (flip) normal = -normal;
            cp.normal = normal;
            cp.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            cp.separation = pt.getDistance();
            c.points.push_back(cp);
            c.impulse += normal * pt.getAppliedImpulse();
        }
    }
    // Pairs whose two sides are both at rest stay as they were, without stay calls.
    std::vector<Contacts> gone;
    for (auto& [key, c] : pairs_) {
        // What is left are pairs of the last step that were not found now, because they parted,
        // were skipped as inactive or lost a collider.
        if (now.count(key)) continue;
        Collider* a = c.a.get();
        Collider* b = c.b.get();
        const btCollisionObject* oa = nullptr;
        const btCollisionObject* ob = nullptr;
        if (a && b) {
            // A collider with its own object is judged by that one, a compound member by its
            // body's.
            oa = a->state_ && a->state_->object ? a->state_->object.get() : nullptr;
            if (!oa && a->attachedRigidbody() && a->attachedRigidbody()->state_)
                oa = a->attachedRigidbody()->state_->body.get();
            ob = b->state_ && b->state_->object ? b->state_->object.get() : nullptr;
            if (!ob && b->attachedRigidbody() && b->attachedRigidbody()->state_)
                ob = b->attachedRigidbody()->state_->body.get();
        }
        if (oa && ob && !oa->isActive() && !ob->isActive()) {
            Contacts kept = std::move(c);
            // Keeps the pair with its old contacts but without an event this time. Otherwise a
            // stack falling asleep would report exits, and enters when it wakes.
            kept.quiet = true;
            now.emplace(key, std::move(kept));
        } else {
            gone.push_back(std::move(c));
        }
    }
    struct Event {
        int kind;  // 0 enter, 1 stay, 2 exit
        Key key;
        size_t exit;  // index into gone
    };
    std::vector<Event> trig, coll;
    for (auto& [key, c] : now) {
        // A pair known from the last step is a stay, otherwise an enter. This must be asked while
        // pairs_ still holds the old step.
        if (c.quiet) continue;
        (c.trigger ? trig : coll).push_back({pairs_.count(key) ? 1 : 0, key, 0});
    }
    for (size_t i = 0; i < gone.size(); ++i) {
        Collider* a = gone[i].a.get();
        Collider* b = gone[i].b.get();
        // If a collider has been destroyed, there is no longer a pair of objects to report.
        if (!a || !b) continue;
        Key key{a->GetInstanceID(), b->GetInstanceID()};
        (gone[i].trigger ? trig : coll).push_back({2, key, i});
    }
    for (auto& [key, c] : now) c.quiet = false;
    // Replaced before any hook runs, so a hook that disables a collider removes its pairs from the
    // new list. Events carry keys rather than pointers for the same reason.
    pairs_ = std::move(now);

    // Enters first, then stays, then exits, and by ID within each kind, so the same scene gives
    // the same order of calls.
    auto order = [](const Event& x, const Event& y) { return x.kind != y.kind ? x.kind < y.kind : x.key < y.key; };
    std::sort(trig.begin(), trig.end(), order);
    std::sort(coll.begin(), coll.end(), order);
    // A hook may end a pair (disabling a collider tells its exits at once): look each one up.
    auto find = [&](const Event& e) -> Contacts* {
        if (e.kind == 2) return &gone[e.exit];
        auto it = pairs_.find(e.key);
        return it == pairs_.end() ? nullptr : &it->second;
    };
    for (auto& e : trig) {
        Contacts* c = find(e);
        if (!c) continue;
        // Copied out, because c may point to an entry that the first hook erases.
        Ref<Collider> ra = c->a, rb = c->b;
        auto call = [&](Collider* self, Collider* other) {
            Tell(self, "trigger hook", [&](Component* comp) {
                if (!other->IsAlive() && e.kind != 2) return;
                if (e.kind == 0) comp->OnTriggerEnter(other);
                else if (e.kind == 1) comp->OnTriggerStay(other);
                else comp->OnTriggerExit(other);
            });
        };
        if (ra && rb) call(ra.get(), rb.get());
        // The other side is told only if the pair outlived the first side's hooks; exits have no
        // entry left to look up and go ahead.
        if (ra && rb && (e.kind == 2 || find(e))) call(rb.get(), ra.get());
    }
    for (auto& e : coll) {
        Contacts* c = find(e);
        if (!c) continue;
        Ref<Collider> ra = c->a, rb = c->b;
        auto call = [&](Collider* self, Collider* other, bool flip) {
            // Avoids copying the contact points when nobody on this side listens.
            if (Receivers(self).empty()) return;
            // Looked up again for each side, as the first side's hooks may have ended the pair.
            // The report is copied from the entry, so a hook that erases it does not disturb the
            // receivers still to come.
            Contacts* now = find(e);
            if (!now) return;
            Collision col = MakeCollision(self, other, now->points, flip, now->impulse, now->relVel);
            Tell(self, "collision hook", [&](Component* comp) {
                if (e.kind == 0) comp->OnCollisionEnter(col);
                else if (e.kind == 1) comp->OnCollisionStay(col);
                else comp->OnCollisionExit(col);
            });
        };
        if (ra && rb) call(ra.get(), rb.get(), false);
        if (ra && rb) call(rb.get(), ra.get(), true);
    }
}

void PhysicsWorld::DropPairsOf(Collider* c, bool tellBoth) {
    uint64_t id = c->GetInstanceID();
    std::vector<Contacts> gone;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first == id || it->first.second == id) {
            // Entries are copied out and erased before any hook is called. Hooks may then change
            // pairs_ freely, and an exit told here is not told again by the next FindContacts.
            gone.push_back(it->second);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    if (!tellBoth) return;
    // A collider that goes away (disabled, destroyed, moved to another body) leaves its pairs.
    for (auto& g : gone) {
        Collider* a = g.a.get();
        Collider* b = g.b.get();
        if (!a || !b) continue;
        // Side 0 is A, as the contacts are stored; side 1 is B and gets the vectors flipped.
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            if (g.trigger) {
                Tell(self, "trigger hook", [&](Component* comp) { comp->OnTriggerExit(other); });
            } else {
                Collision col = MakeCollision(self, other, g.points, side == 1, g.impulse, g.relVel);
                Tell(self, "collision hook", [&](Component* comp) { comp->OnCollisionExit(col); });
            }
        }
    }
}

// ---- queries ------------------------------------------------------------

bool PhysicsWorld::Accept(const Collider* c, const Filter& f) const {
    if (!c || !c->state_ || !c->state_->registered) return false;
    if (!(f.mask & (1 << (c->gameObject()->layer & 31)))) return false;
    if (c->isTrigger() && !f.hitTriggers) return false;
    // Matches members and riding triggers of the body alike, since both carry it in their state.
    if (f.ignoreBody && c->state_->body == f.ignoreBody) return false;
    if (f.ignoreCollider && c == f.ignoreCollider) return false;
    return true;
}

namespace {
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    PhysicsWorld* w;
    const PhysicsWorld::Filter* f;
    Collider* c = nullptr;
    btVector3 point, normal;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        // For a compound, Bullet puts the child's number in m_triangleIndex; for a mesh it is a
        // triangle. It is therefore passed on as a child index just for bodies.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        bool isBody = o->getUserIndex() == static_cast<int>(ProxyKind::Body);
        Collider* hit = w->ColliderOf(o, isBody ? index : -1);
        // Returning the old fraction leaves the sweep's limit where it was, so a filtered-out
        // collider does not hide one behind it. An accepted hit lowers the limit to its own
        // fraction.
        if (!w->Accept(hit, *f)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        c = hit;
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    PhysicsWorld* w;
    const PhysicsWorld::Filter* f;
    const btCollisionObject* probe;
    std::vector<Collider*> found;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // A positive distance means near but not overlapping.
        if (cp.getDistance() > 0) return 0;
        // Bullet may report the probe as either side, so the other object and its index are picked
        // by comparison.
        bool first = w0->getCollisionObject() == probe;
        const btCollisionObject* o = first ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = first ? i1 : i0;
        Collider* c = w->ColliderOf(o, o->getUserIndex() == static_cast<int>(ProxyKind::Body) ? index : -1);
        // A collider can have many contact points with the probe but is listed once.
        if (w->Accept(c, *f) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};
}  // namespace

namespace {
struct Candidates : btBroadphaseRayCallback {
    std::vector<btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        // Collects the objects whose boxes the ray crosses; RayAll tests their shapes afterwards,
        // in an order of its own. Returning true keeps the search going.
        objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// One shape's hits, through Bullet for the shapes without an exact test here.
struct ShapeHits : btCollisionWorld::RayResultCallback {
    struct Hit {
        float fraction;
        btVector3 normal;
        int triangle;
    };
    std::vector<Hit> hits;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({static_cast<float>(r.m_hitFraction), n.normalized(),
                        r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1});
        // The limit is left unchanged, so Bullet goes on to report farther triangles and not just
        // the nearest.
        return m_closestHitFraction;
    }
};

// Exact entry of the segment a..b into a box or sphere (Bullet's iterative cast wanders on
// long slabs); false when it starts inside or misses.
bool ExactRay(const btCollisionShape* shape, const btTransform& pose, const btVector3& a, const btVector3& b,
              float& fraction, btVector3& normal) {
    btTransform inv = pose.inverse();
    // Working in the shape's own frame makes the box axis-aligned and puts the sphere at the
    // origin. Fractions along the segment are the same in both frames.
    btVector3 la = inv * a, lb = inv * b, d = lb - la;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        // Narrows the span t0..t1 in which the segment lies between the two faces of each axis.
        // From x = -3 to x = 7 against half size 1: n = (-1+3)/10 = 0.2 and f = (1+3)/10 = 0.4, so
        // it enters at 0.2 through the face with normal (-1,0,0).
        float t0 = 0, t1 = 1;
        int axis = -1;
        float sign = 0;
        for (int i = 0; i < 3; ++i) {
            // Parallel to this pair of faces: the segment never crosses them, so it has to lie
            // between them from the start. This also avoids dividing by zero.
            if (std::fabs(d[i]) < 1e-12f) {
                if (la[i] < -h[i] || la[i] > h[i]) return false;
                continue;
            }
            float inv_d = 1.f / d[i];
            float n = (-h[i] - la[i]) * inv_d, f = (h[i] - la[i]) * inv_d;
            float s = -1;
            // Going towards the negative side, the far face is met first, so the two are swapped
            // and the normal points the positive way.
            if (n > f) {
                std::swap(n, f);
                s = 1;
            }
            if (n > t0) {
                t0 = n;
                axis = i;
                sign = s;
            }
            t1 = std::min(t1, f);
            if (t0 > t1) return false;
        }
        // No entry lay beyond the start, so the segment began inside or on the box.
        if (axis < 0) return false;
        btVector3 ln(0, 0, 0);
        ln[axis] = sign;
        fraction = t0;
        normal = pose.getBasis() * ln;
        return true;
    }
    // Sphere.
    float r = static_cast<const btSphereShape*>(shape)->getRadius();
    // Solves |la + d t| = r for t. Radius 1, from x = -3 with d = 10: A = 100, B = -60, C = 8,
    // disc = 400, t = (60 - 20) / 200 = 0.2. The smaller root is the entry; C below 0 means the
    // start is inside.
    float A = d.dot(d), B = 2 * la.dot(d), C = la.dot(la) - r * r;
    float disc = B * B - 4 * A * C;
    if (A <= 0 || C < 0 || disc < 0) return false;
    float t = (-B - std::sqrt(disc)) / (2 * A);
    if (t < 0 || t > 1) return false;
    fraction = t;
    normal = pose.getBasis() * (la + d * t).normalized();
    return true;
}
}  // namespace

std::vector<RaycastHit> PhysicsWorld::RayAll(const Vector3& from, const Vector3& dirIn, float maxDistance,
                                             const Filter& f) {
    std::vector<RaycastHit> out;
    Vector3 dir = dirIn.normalized();
    // Written as !(maxDistance > 0) so that NaN is refused along with zero and negative lengths.
    if (!IsFinite(from) || !IsFinite(dir) || dir == Vector3::zero() || !(maxDistance > 0)) return out;
    Flush();
    // An infinite distance is a valid request, but the end point must be finite for Bullet.
    float len = std::min(maxDistance, 1e5f);
    btVector3 a = ToBt(from), b = ToBt(from + dir * len);
    Candidates cand;
    btVector3 rd = (b - a).normalized();
    for (int i = 0; i < 3; ++i) {
        // Prepares what Bullet's box test needs: the inverse direction, with a huge number in
        // place of a division by zero, and signs telling which face of a box is met first.
        cand.m_rayDirectionInverse[i] = rd[i] == 0 ? BT_LARGE_FLOAT : 1 / rd[i];
        cand.m_signs[i] = cand.m_rayDirectionInverse[i] < 0;
    }
    cand.m_lambda_max = rd.dot(b - a);
    world_->getBroadphase()->rayTest(a, b, cand);

    struct Hit {
        float fraction;
        btVector3 normal;
        Collider* c;
        int triangle;
    };
    std::vector<Hit> hits;
    btTransform ta(btQuaternion::getIdentity(), a), tb(btQuaternion::getIdentity(), b);
    auto testShape = [&](btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose, Collider* c) {
        if (!Accept(c, f)) return;
        int type = shape->getShapeType();
        if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) {
            float t;
            btVector3 n;
            if (ExactRay(shape, pose, a, b, t, n)) hits.push_back({t, n, c, -1});
            return;
        }
        ShapeHits sh;
        sh.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        btCollisionWorld::rayTestSingle(ta, tb, o, shape, pose, sh);
        // A mesh can give several hits, one per triangle crossed, and they are all kept for the
        // same collider.
        for (auto& h : sh.hits) hits.push_back({h.fraction, h.normal, c, h.triangle});
    };
    // Objects in the order they joined the world, so equal distances sort the same way.
    std::sort(cand.objects.begin(), cand.objects.end(), [](btCollisionObject* x, btCollisionObject* y) {
        return x->getWorldArrayIndex() < y->getWorldArrayIndex();
    });
    for (btCollisionObject* o : cand.objects) {
        const btCollisionShape* shape = o->getCollisionShape();
        // Each child is tested with its own pose, so a ray through a body reports every collider
        // it enters. A body that uses its lone shape directly is not a compound and takes the
        // other branch.
        if (o->getUserIndex() == static_cast<int>(ProxyKind::Body) && shape->isCompound()) {
            auto* comp = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < comp->getNumChildShapes(); ++i)
                testShape(o, comp->getChildShape(i), o->getWorldTransform() * comp->getChildTransform(i),
                          ColliderOf(o, i));
        } else if (o->getUserIndex() != static_cast<int>(ProxyKind::None)) {
            testShape(o, shape, o->getWorldTransform(), ColliderOf(o, -1));
        }
    }
    // A stable sort keeps hits at equal distance in the order set above.
    std::stable_sort(hits.begin(), hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
    for (auto& h : hits) {
        RaycastHit hit;
        hit.distance = h.fraction * len;
        hit.point = from + dir * hit.distance;
        hit.normal = FromBt(h.normal);
        hit.collider = h.c;
        // Convex colliders keep -1, as their hits do not refer to a triangle of the source mesh.
        if (auto* mc = dynamic_cast<MeshCollider*>(h.c); mc && !mc->convex()) hit.triangleIndex = h.triangle;
        out.push_back(hit);
    }
    return out;
}

bool PhysicsWorld::RayClosest(const Vector3& from, const Vector3& dir, float maxDistance, const Filter& f,
                              RaycastHit& hit) {
    auto all = RayAll(from, dir, maxDistance, f);
    // hit is left untouched when nothing is found.
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

bool PhysicsWorld::SphereSweep(const Vector3& from, float radius, const Vector3& dir, float maxDistance,
                               const Filter& f, RaycastHit& hit) {
    if (!(radius > 0)) return false;
    // Lives on the stack, as the sweep uses it just for the duration of the call.
    btSphereShape sphere(radius);
    return ConvexSweep(&sphere, from, Quaternion::identity(), dir, maxDistance, f, hit);
}

bool PhysicsWorld::ConvexSweep(btConvexShape* shape, const Vector3& from, const Quaternion& rot, const Vector3& dirIn,
                               float maxDistance, const Filter& f, RaycastHit& hit) {
    Vector3 dir = dirIn.normalized();
    if (!IsFinite(from) || !IsFinite(dir) || dir == Vector3::zero() || !(maxDistance > 0)) return false;
    Flush();
    float len = std::min(maxDistance, 1e5f);
    SweepCallback cb;
    cb.w = this;
    cb.f = &f;
    // Both ends share one rotation, so the shape slides without turning.
    btTransform a(ToBt(rot), ToBt(from)), b(ToBt(rot), ToBt(from + dir * len));
    world_->convexSweepTest(shape, a, b, cb, 0.f);
    if (!cb.c) return false;
    hit = RaycastHit{};
    hit.collider = cb.c;
    // The fraction covers the capped length, so 0.2 of a sweep over 10 units is a distance of 2.
    hit.distance = static_cast<float>(cb.m_closestHitFraction) * len;
    hit.point = FromBt(cb.point);
    hit.normal = FromBt(cb.normal.normalized());
    return true;
}

std::vector<Collider*> PhysicsWorld::Overlap(btCollisionShape* shape, const btTransform& pose, const Filter& f) {
    Flush();
    // A temporary object that is not added to the world, so it takes no part in the simulation or
    // in other queries.
    btCollisionObject probe;
    probe.setCollisionShape(shape);
    probe.setWorldTransform(pose);
    OverlapCallback cb;
    cb.w = this;
    cb.f = &f;
    cb.probe = &probe;
    world_->contactTest(&probe, cb);
    // Sorted by ID, so the result does not depend on the order in which Bullet visits its objects.
    std::sort(cb.found.begin(), cb.found.end(),
              [](Collider* x, Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
    return cb.found;
}

}  // namespace engine

namespace engine {
const std::vector<Collider*>& PhysicsWorld::MembersOf(const Rigidbody* b) const {
    static const std::vector<Collider*> none;
    // Gives a reference to the live list, or to a shared empty one for null or a body without
    // state. Copy it before running anything that may attach or detach colliders.
    return b && b->state_ ? b->state_->members : none;
}
}  // namespace engine

// The world steps after FixedUpdate; drawn poses go back before fixed-step code and come
// again after Update. Nothing runs until some physics component made the world.
ENGINE_STARTUP {
    using namespace engine;
    FrameHooks::AddHook(FramePhase::PhysicsStep, [] {
        if (PhysicsWorld::Exists()) PhysicsWorld::Get().Step(Time::fixedDeltaTime());
    });
    FrameHooks::AddHook(FramePhase::BeforeFixed, [] {
        // Together with the hook after Update this frames the fixed steps: drawn poses are taken
        // out before game code reads transforms and put back once the frame's steps are done.
        if (PhysicsWorld::Exists()) PhysicsWorld::Get().RestoreStepPoses();
    });
    FrameHooks::AddHook(FramePhase::AfterUpdate, [] {
        if (PhysicsWorld::Exists()) PhysicsWorld::Get().Interpolate();
    });
    FrameHooks::AddResetHook([] {
        if (PhysicsWorld::Exists()) PhysicsWorld::Get().Reset();
    });
}
