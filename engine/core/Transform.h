#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

template <class T>
class TypeInfo;

enum class Space { World, Self };

// Position, rotation and scale of an object, and its place in the hierarchy.
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    // Takes the other's local rotation as it is, bit for bit (copies of an object).
    void CopyLocalRotationFrom(const Transform& other);

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const;

    // A reading of the pose clock: every move, turn, scale or change of parent ticks it.
    static uint64_t PoseClock() { return poseClock_; }
    // True when neither this transform nor any above it has changed since that reading.
    bool PoseUnchangedSince(uint64_t clock) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->poseStamp_ > clock) return false;
        return true;
    }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& t, Space space = Space::Self);
    void Rotate(const Vector3& euler, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default; false keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    void ReserveChildren(size_t count) { children_.reserve(count); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // "a/b/c" below this transform; null when any step is missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;  // true for itself too
    void DetachChildren();
    // Depth-first path of names from the scene root ("Canvas/Panel/Button").
    std::string GetPath() const;

    static void Reflect(TypeInfo<Transform>& t);

protected:
    // Hook for rect transforms: copy what a replacement must keep.
    virtual void CopyPoseFrom(const Transform& other);
    // Called after a pose setter when hearsPoseWrites_ is set (rect transforms: the canvas
    // redoes its hit tests and layout after a move, a turn or a scale).
    virtual void OnPoseWritten() {}
    bool hearsPoseWrites_ = false;
    friend class GameObject;
    friend class World;

private:
    void TouchPose() { poseStamp_ = ++poseClock_; }
    static inline uint64_t poseClock_ = 0;
    uint64_t poseStamp_ = ++poseClock_;
    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    bool childrenToDrop_ = false;  // destroyed children wait in children_ for the world's flush
};

}  // namespace engine
