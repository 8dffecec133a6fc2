#pragma once
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
class Mesh;
struct ColliderState;
struct ShapeExtras;
class PhysicsWorld;

// A shape on an object. Colliders on a body's object and its children make up that body;
// the others are static. Layer and tag are read from the object whenever they matter.
class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& m);
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);

    // The body this collider belongs to; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape (empty before the first physics step or query).
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

    static void Reflect(TypeInfo<Collider>& t);

protected:
    // The shape in the object's frame with the given scale baked in; null when it cannot be made.
    virtual btCollisionShape* CreateShape(const Vector3& scale, bool forDynamicBody, ShapeExtras& extras) = 0;
    // Marks the shape to be rebuilt before the next step or query.
    void ShapeChanged();
    // Moved by its own code rather than by a body (meets static triggers like a body does).
    virtual bool MovesByItself() const { return false; }

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    PhysicMaterial material_;
    Vector3 center_;
    std::unique_ptr<ColliderState> state_;
};

class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& s);
    static void Reflect(TypeInfo<BoxCollider>& t);

protected:
    btCollisionShape* CreateShape(const Vector3& scale, bool forDynamicBody, ShapeExtras& extras) override;

private:
    Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    static void Reflect(TypeInfo<SphereCollider>& t);

protected:
    btCollisionShape* CreateShape(const Vector3& scale, bool forDynamicBody, ShapeExtras& extras) override;

private:
    float radius_ = 0.5f;
};

// direction: 0 = X, 1 = Y, 2 = Z axis; height includes both caps.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int d);
    static void Reflect(TypeInfo<CapsuleCollider>& t);

protected:
    btCollisionShape* CreateShape(const Vector3& scale, bool forDynamicBody, ShapeExtras& extras) override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A triangle mesh for static roads and ramps, or its convex hull (props, moving bodies).
// Without a mesh it takes the one of the object's MeshFilter when enabled. Degenerate
// triangles are dropped with a log line; a mesh with none left makes no shape.
class MeshCollider : public Collider {
public:
    Mesh* sharedMesh() const;
    // Rebuilds from the mesh as it is now (call again after editing the mesh).
    void SetSharedMesh(Mesh* mesh);
    Ref<Mesh> sharedMeshRef() const { return mesh_; }
    void SetSharedMeshRef(const Ref<Mesh>& mesh) { SetSharedMesh(mesh.get()); }
    bool convex() const { return convex_; }
    void SetConvex(bool value);
    void OnEnable() override;
    static void Reflect(TypeInfo<MeshCollider>& t);

protected:
    btCollisionShape* CreateShape(const Vector3& scale, bool forDynamicBody, ShapeExtras& extras) override;

private:
    Ref<Mesh> mesh_;
    bool convex_ = false;
};

}  // namespace engine
