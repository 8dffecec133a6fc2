/*
 * Stores each object's pose relative to its parent and works out world values on demand by
 * climbing the parent_ links, so no world pose is cached. World setters convert their input into
 * the parent's space and store the local result. Pose writes stamp the transform from a shared
 * clock, and the setters then call OnPoseWritten when hearsPoseWrites_ is set. Hierarchy changes
 * keep parent_, the parent's children_ and the world's root lists in step: an object with a parent
 * is listed by that parent, one without by its scene.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"

namespace engine {

// Only this transform is stamped, even when it has children: PoseUnchangedSince climbs the
// parents, so descendants see the change from there.
void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    TouchPose();
    if (hearsPoseWrites_) OnPoseWritten();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    TouchPose();
    if (hearsPoseWrites_) OnPoseWritten();
}
// Skips the normalized() call of SetLocalRotation, which could alter the last bits.
void Transform::CopyLocalRotationFrom(const Transform& other) {
    localRotation_ = other.localRotation_;
    TouchPose();
    if (hearsPoseWrites_) OnPoseWritten();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    TouchPose();
    if (hearsPoseWrites_) OnPoseWritten();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    TouchPose();
    if (hearsPoseWrites_) OnPoseWritten();
}

// Ancestors multiply from the left, nearest first, giving root * ... * parent * local. Scale plays
// no part.
Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

// Solves parent rotation * local = q for local, hence the inverse on the left.
void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
    TouchPose();
    if (hearsPoseWrites_) OnPoseWritten();
}

// Stamps the pose twice, and a listening transform hears OnPoseWritten twice.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// A per-axis product that ignores rotation: local x scale 2 under a parent of 3 gives 6. With
// turned, unevenly scaled parents it is only an approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}

// Applies scale, then rotation, then offset, and passes the result up to the parent. Unrotated, at
// x 10 with scale 2, point 3 becomes 16.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(p, localScale_);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = localRotation_ * Vector3::Scale(v, localScale_);
    return parent_ ? parent_->TransformVector(local) : local;
}

namespace {
// Divides per axis; a zero scale gives 0 instead of infinity or NaN, so the value on that
// flattened axis is lost.
Vector3 SafeInverseScale(const Vector3& v, const Vector3& s) {
    return Vector3(s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0);
}
}  // namespace

// Undoes TransformPoint in reverse order: ancestors first, then offset, rotation and scale. With x
// 10 and scale 2, 16 returns to 3.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return SafeInverseScale(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return SafeInverseScale(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

// Self moves along this transform's own axes, but the distance stays in world units because
// TransformDirection ignores scale.
void Transform::Translate(const Vector3& t, Space space) {
    if (space == Space::Self) SetPosition(position() + TransformDirection(t));
    else SetPosition(position() + t);
}

// Multiplying on the right turns about the transform's own axes, on the left about the world's.
void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

// Swings the offset from the point, then turns the object by the same amount. A half turn about up
// around x 1 takes x 3 to x -1.
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf is true for the transform itself, so this also rejects parenting to itself. A
    // cycle would make the parent loops endless.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("cannot parent an object under its own child", gameObject());
        return;
    }
    Vector3 worldPos, worldScale;
    Quaternion worldRot;
    // World values must be read before parent_ changes, since they are computed through it.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }

    GameObject* go = gameObject();
    World& world = World::Get();
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_->OnTransformChildrenChanged();
    } else {
        world.RemoveRootObject(go);
    }
    parent_ = newParent;
    // The world pose can change with the parent even when the local values do not.
    TouchPose();
    if (newParent) {
        newParent->children_.push_back(this);
        if (newParent->gameObject()->scene() != go->scene()) world.MoveToScene(go, newParent->gameObject()->scene());
        newParent->OnTransformChildrenChanged();
    } else {
        world.AddRootObject(go, go->scene());
    }
    // The setters now convert through the new parent. World scale 6 under a parent scale of 3
    // becomes local 2.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        localScale_ = SafeInverseScale(worldScale, ps);
        TouchPose();
    }
    // Components are told last, once links, scene and pose are settled.
    for (auto& c : go->components()) c->OnTransformParentChanged();
    if (!go->IsDormant()) world.RefreshActive(go);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("child index out of range", gameObject());
        return nullptr;
    }
    return children_[index];
}

// Gives 0 as well when the object has no scene or is not found in the list.
int Transform::GetSiblingIndex() const {
    const std::vector<GameObject*>* roots = nullptr;
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i] == this) return static_cast<int>(i);
        return 0;
    }
    if (gameObject()->scene()) roots = &gameObject()->scene()->GetRootGameObjects();
    if (roots)
        for (size_t i = 0; i < roots->size(); ++i)
            if ((*roots)[i] == gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& v = parent_->children_;
        // Removed before clamping, so the index counts the remaining siblings: moving A to 2 in A,
        // B, C gives B, C, A. Oversized values, such as SetAsLastSibling passes, land at the end.
        std::erase(v, this);
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, this);
        parent_->OnTransformChildrenChanged();
        return;
    }
    GameObject* go = gameObject();
    Scene* scene = go->scene();
    World::Get().RemoveRootObject(go);
    World::Get().AddRootObject(go, scene, index);
}

// Takes one name per pass and skips empty steps, so "a//b" equals "a/b" and an empty path returns
// this transform. The first child with a matching name is followed without going back to try a
// later namesake.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (step.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == step) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    // Works on a copy because SetParent erases each child from children_ during the loop.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

std::string Transform::GetPath() const {
    std::string path = gameObject()->name;
    for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject()->name + "/" + path;
    return path;
}

// Writes the fields directly, so the pose is stamped but OnPoseWritten is not called.
void Transform::CopyPoseFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    TouchPose();
}

// Values go through the setters, so they are stamped and rotations normalized. Both rotation names
// write the same field; the later write wins.
void Transform::Reflect(TypeInfo<Transform>& t) {
    t.property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
        .property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
        .property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
        .property("localScale", &Transform::localScale, &Transform::SetLocalScale);
}

}  // namespace engine

ENGINE_COMPONENT(engine::Transform)
