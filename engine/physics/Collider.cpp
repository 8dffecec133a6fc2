/*
 * Turns collider settings into Bullet shapes and keeps the physics world told of them. Enabling a
 * collider registers it; the setters store a value and, through ShapeChanged, pass the news on
 * only while it is registered, so they also work on a disabled collider. The per-collider state is
 * shared with PhysicsWorld and may be missing, hence the checks before each use. Each concrete
 * collider builds its shape with the object's scale baked in, and leaves position and rotation to
 * the pose.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

// When the two materials ask for different modes, the higher rank wins: Average, Minimum,
// Multiply, then Maximum. With a = 0.2 (Average) and b = 0.6 (Maximum) the result is 0.6. Swapping
// the two materials gives the same answer, since a tie between the listed modes means both are the
// same.
float PhysicMaterial::Combine(float a, PhysicMaterialCombine ca, float b, PhysicMaterialCombine cb) {
    auto rank = [](PhysicMaterialCombine c) {
        switch (c) {
            case PhysicMaterialCombine::Average: return 0;
            case PhysicMaterialCombine::Minimum: return 1;
            case PhysicMaterialCombine::Multiply: return 2;
            case PhysicMaterialCombine::Maximum: return 3;
        }
        // A value outside the enum ranks as Average, and the default case below then averages it.
        return 0;
    };
    switch (rank(ca) >= rank(cb) ? ca : cb) {
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
        default: return (a + b) * 0.5f;
    }
}

void PhysicMaterial::Reflect(TypeInfo<PhysicMaterial>& t) {
    t.field("dynamicFriction", &PhysicMaterial::dynamicFriction)
        .field("staticFriction", &PhysicMaterial::staticFriction)
        .field("bounciness", &PhysicMaterial::bounciness)
        .field("frictionCombine", &PhysicMaterial::frictionCombine)
        .field("bounceCombine", &PhysicMaterial::bounceCombine);
}

// Null has two meanings here: nothing was hit, or the collider that was hit is static.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

Collider::Collider() = default;
// Takes a still registered collider out, so the world keeps no pointer to it. The world itself may
// already be gone by then, hence Exists.
Collider::~Collider() {
    if (state_ && state_->registered && PhysicsWorld::Exists()) PhysicsWorld::Get().Unregister(this);
}

// Setting the same value returns early, which spares the world a needless round trip. The new flag
// is stored before Register, so the collider goes in under its new role.
void Collider::SetIsTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    if (state_ && state_->registered) {
        // Solid and trigger colliders live in different places: go round again.
        auto& w = PhysicsWorld::Get();
        w.Unregister(this);
        w.Register(this);
    }
}

void Collider::SetMaterial(const PhysicMaterial& m) {
    material_ = m;
    ShapeChanged();
}

// A refused centre leaves the old one in place and causes no rebuild.
void Collider::SetCenter(const Vector3& c) {
    if (!IsFinite(c)) {
        Log::Error("Collider: refused a non-finite centre on " + GetName());
        return;
    }
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (state_ && state_->registered) PhysicsWorld::Get().ShapeChanged(this);
}

// While registered, the answer is the body the world recorded; otherwise the hierarchy is searched
// on every call.
Rigidbody* Collider::attachedRigidbody() const {
    if (state_ && state_->registered) return state_->body;
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    Bounds b;
    if (!state_ || !state_->shape) return b;
    btVector3 mn, mx;
    btTransform pose;
    if (state_->object) {
        pose = state_->object->getWorldTransform();
    } else {
        // Without a collision object the pose comes from the Transform. The centre is scaled, then
        // rotated, then added to the position: position (10, 0, 0), scale 2 and centre (0, 1, 0)
        // without rotation give (10, 2, 0). Scale stays out of the pose because the shape already
        // contains it.
        Transform* t = transform();
        Quaternion rot = t->rotation();
        pose = btTransform(ToBt(rot), ToBt(t->position() + rot * Vector3::Scale(center_, t->lossyScale())));
    }
    state_->shape->getAabb(pose, mn, mx);
    b.SetMinMax(FromBt(mn), FromBt(mx));
    return b;
}

void Collider::OnEnable() { PhysicsWorld::Get().Register(this); }
void Collider::OnDisable() {
    if (PhysicsWorld::Exists()) PhysicsWorld::Get().Unregister(this);
}
// Does not test whether the collider is registered, so Unregister has to accept one that OnDisable
// has already removed.
void Collider::OnDestroy() {
    if (PhysicsWorld::Exists()) PhysicsWorld::Get().Unregister(this);
}
// A new parent can put the collider under a different body, or under none.
void Collider::OnTransformParentChanged() {
    if (state_ && state_->registered) PhysicsWorld::Get().AttachmentsChanged();
}

// Properties go through the setters, so reflected values meet the same checks and rebuilds as
// values set from code.
void Collider::Reflect(TypeInfo<Collider>& t) {
    t.base<Behaviour>()
        .property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
        .property("material", &Collider::material, &Collider::SetMaterial)
        .property("center", &Collider::center, &Collider::SetCenter);
}

// ---- shapes ---------------------------------------------------------------

namespace {
// Zero passes: CreateShape raises a zero radius to a small minimum. NaN, infinity and negative
// values fail.
bool Sane(float v) { return std::isfinite(v) && v >= 0; }
}  // namespace

void BoxCollider::SetSize(const Vector3& s) {
    if (!IsFinite(s)) {
        Log::Error("BoxCollider: refused a non-finite size on " + GetName());
        return;
    }
    size_ = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    ShapeChanged();
}

btCollisionShape* BoxCollider::CreateShape(const Vector3& scale, bool, ShapeExtras&) {
    Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
    // A flat box, such as one with size 0 on an axis, still gets some thickness.
    half = Vector3::Max(half, Vector3(1e-3f, 1e-3f, 1e-3f));
    auto* box = new btBoxShape(ToBt(half));
    // The margin must stay well below the thinnest half extent. Half extents (0.5, 0.5, 0.05) give
    // 0.2 * 0.05 = 0.01 instead of 0.04.
    box->setMargin(std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z))));
    return box;
}

void BoxCollider::Reflect(TypeInfo<BoxCollider>& t) {
    t.base<Collider>().property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void SphereCollider::SetRadius(float r) {
    if (!Sane(r)) {
        Log::Error("SphereCollider: refused radius " + std::to_string(r) + " on " + GetName());
        return;
    }
    radius_ = r;
    ShapeChanged();
}

// A sphere cannot stretch unevenly, so the largest axis scale decides: radius 0.5 at scale (1, 3,
// 2) becomes 1.5.
btCollisionShape* SphereCollider::CreateShape(const Vector3& scale, bool, ShapeExtras&) {
    float s = std::max(scale.x, std::max(scale.y, scale.z));
    return new btSphereShape(std::max(1e-3f, radius_ * s));
}

void SphereCollider::Reflect(TypeInfo<SphereCollider>& t) {
    t.base<Collider>().property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void CapsuleCollider::SetRadius(float r) {
    if (!Sane(r)) {
        Log::Error("CapsuleCollider: refused radius " + std::to_string(r) + " on " + GetName());
        return;
    }
    radius_ = r;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
    if (!Sane(h)) {
        Log::Error("CapsuleCollider: refused height " + std::to_string(h) + " on " + GetName());
        return;
    }
    height_ = h;
    ShapeChanged();
}
// Anything but 0, 1 or 2 becomes Y, which keeps the scale lookup in CreateShape within its three
// axes.
void CapsuleCollider::SetDirection(int d) {
    direction_ = d < 0 || d > 2 ? 1 : d;
    ShapeChanged();
}

btCollisionShape* CapsuleCollider::CreateShape(const Vector3& scale, bool, ShapeExtras&) {
    float axisScale = scale[direction_];
    float radialScale = 0;
    for (int i = 0; i < 3; ++i)
        if (i != direction_) radialScale = std::max(radialScale, scale[i]);
    float r = std::max(1e-3f, radius_ * radialScale);
    // Bullet measures capsule height between the cap centres, so both caps are taken off. Height 2
    // and radius 0.5 at scale (1, 2, 1) along Y give r = 0.5 and h = 4 - 1 = 3. A height below two
    // radii gives h = 0, a sphere.
    float h = std::max(0.f, height_ * axisScale - 2 * r);
    switch (direction_) {
        case 0: return new btCapsuleShapeX(r, h);
        case 2: return new btCapsuleShapeZ(r, h);
        default: return new btCapsuleShape(r, h);
    }
}

void CapsuleCollider::Reflect(TypeInfo<CapsuleCollider>& t) {
    t.base<Collider>()
        .property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

Mesh* MeshCollider::sharedMesh() const { return mesh_.get(); }

// There is no test for an unchanged pointer, because passing the same mesh again is how edits to
// it are picked up.
void MeshCollider::SetSharedMesh(Mesh* mesh) {
    mesh_ = mesh;
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    convex_ = value;
    ShapeChanged();
}

// The mesh has to be in place before the base class registers the collider. It is then kept, so a
// later change of the MeshFilter's mesh is not followed while this one is set.
void MeshCollider::OnEnable() {
    if (!mesh_)
        if (auto* f = GetComponent<MeshFilter>()) mesh_ = f->sharedMesh();
    Collider::OnEnable();
}

// Builds either a hull or a triangle tree, and returns null after a log line when the mesh gives
// neither.
btCollisionShape* MeshCollider::CreateShape(const Vector3& scale, bool forDynamicBody, ShapeExtras& extras) {
    Mesh* mesh = mesh_.get();
    std::string who = gameObject() ? gameObject()->name : std::string("?");
    if (!mesh) {
        Log::Warning("MeshCollider on " + who + " has no mesh");
        return nullptr;
    }
    const auto& verts = mesh->vertices();
    // One bad vertex rejects the whole mesh, since NaN or infinity would spoil the bounds computed
    // from it.
    for (auto& v : verts)
        if (!IsFinite(v)) {
            Log::Error("MeshCollider on " + who + ": mesh '" + mesh->name + "' has non-finite vertices; no shape");
            return nullptr;
        }
    bool convex = convex_;
    // Bullet's triangle tree shape is meant for static geometry. Only the local flag changes, so
    // the collider returns to triangles once it no longer belongs to a dynamic body.
    if (!convex && forDynamicBody) {
        Log::Warning("MeshCollider on " + who + ": a moving body gets the mesh's convex hull");
        convex = true;
    }
    if (convex) {
        if (verts.size() < 4) {
            Log::Error("MeshCollider on " + who + ": too few vertices for a hull; no shape");
            return nullptr;
        }
        auto* hull = new btConvexHullShape();
        // Passing false puts off the bounds update, which then runs once after the last point
        // instead of once per point.
        for (auto& v : verts) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return hull;
    }
    std::vector<int> tris = mesh->triangles();
    auto tm = std::make_unique<btTriangleMesh>();
    int dropped = 0;
    // One or two leftover indices at the end are ignored and not counted as dropped: 7 indices
    // make two triangles.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        int a = tris[i], b = tris[i + 1], c = tris[i + 2];
        int n = static_cast<int>(verts.size());
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ++dropped;
            continue;
        }
        Vector3 pa = Vector3::Scale(verts[a], scale), pb = Vector3::Scale(verts[b], scale),
                pc = Vector3::Scale(verts[c], scale);
        // The cross product is twice the area, so this drops triangles below about 5e-7 square
        // units. It is measured after scaling, so a triangle can pass at one scale and fail at
        // another.
        if (Vector3::Cross(pb - pa, pc - pa).sqrMagnitude() < 1e-12f) {
            ++dropped;
            continue;
        }
        tm->addTriangle(ToBt(pa), ToBt(pb), ToBt(pc), false);
    }
    if (dropped > 0)
        Log::Warning("MeshCollider on " + who + ": dropped " + std::to_string(dropped) +
                     " degenerate triangles of mesh '" + mesh->name + "'");
    if (tm->getNumTriangles() == 0) {
        Log::Error("MeshCollider on " + who + ": mesh '" + mesh->name + "' has no usable triangles; no shape");
        return nullptr;
    }
    // The shape refers to the triangle data without copying it, so the data must outlive the
    // shape.
    auto* shape = new btBvhTriangleMeshShape(tm.get(), true, true);
    // Edge information keeps bodies from bumping on the seams between triangles.
    extras.edges = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(shape, extras.edges.get());
    // Moving the pointer leaves the triangle data at the same address, so the shape's reference
    // stays valid. The caller has to keep extras as long as the shape.
    extras.mesh = std::move(tm);
    return shape;
}

// The mesh is reflected as a Ref, not as the raw pointer that sharedMesh returns; the setter
// unwraps it and rebuilds as usual.
void MeshCollider::Reflect(TypeInfo<MeshCollider>& t) {
    t.base<Collider>()
        .property("sharedMesh", &MeshCollider::sharedMeshRef, &MeshCollider::SetSharedMeshRef)
        .property("convex", &MeshCollider::convex, &MeshCollider::SetConvex);
}

}  // namespace engine

ENGINE_COMPONENT(engine::BoxCollider)
ENGINE_COMPONENT(engine::SphereCollider)
ENGINE_COMPONENT(engine::CapsuleCollider)
ENGINE_COMPONENT(engine::MeshCollider)
ENGINE_COMPONENT(engine::Collider)
