#pragma once
#include <cstdint>
#include <typeinfo>

#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;

// The placement of a canvas element inside its parent's rectangle: anchors (fractions of the
// parent), a pivot (a fraction of itself), the pivot's offset from the anchors and the size added
// to what the anchors span. localPosition follows these values and the parent's rect; a write
// to localPosition or position (a tween, a drag) is taken back into anchoredPosition.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform();
    ~RectTransform() override;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // In local space: the pivot is at (0, 0).
    Rect rect() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, inset from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Sets the four placement values at once (layout groups, canvases).
    void SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta);
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    // On a screen-space canvas world coordinates are screen pixels (origin bottom-left).
    void GetWorldCorners(Vector3 corners[4]) const;

    // The object's rect transform, replacing a plain transform (hierarchy and pose kept).
    static RectTransform* Ensure(GameObject* go);
    // The transform as a rect transform, or null: what ComponentCast answers, sooner when it is
    // exactly one, as a canvas element's parent and children mostly are.
    static RectTransform* Of(Transform* t) {
        static const int slot = detail::ComponentTypeSlot(typeid(RectTransform));
        if (t && t->TypeSlot() == slot) return static_cast<RectTransform*>(t);
        return ComponentCast<RectTransform>(t);
    }
    // Brings localPosition in line with the parent's rect; the canvas pass runs it after changes.
    void SyncWithParent();

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChildrenChanged() override;

    static void Reflect(TypeInfo<RectTransform>& t);

protected:
    void CopyPoseFrom(const Transform& other) override;
    void OnTransformParentChanged() override;
    void OnPoseWritten() override;

private:
    Rect ParentRect() const;
    Rect RectIn(const Rect& parentRect) const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    void Reconcile() const;
    // Writes localPosition from the anchored values and tells children and components when the
    // rect changed from `before`.
    void Apply(const Rect& before);
    void FollowParent();
    void NotifyDimensions();
    void SetLocalPositionFromFile(Vector3 p);
    void SetAnchoredPositionFromFile(Vector2 v);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 anchoredPosition_;
    // The localPosition this component last wrote and the parent rect it used: a different
    // localPosition means someone moved the transform directly.
    mutable Vector3 writtenLocal_;
    mutable Rect parentRectUsed_;
    // Converted from a plain transform: take its local position once the parent is known.
    mutable bool adopt_ = false;
    mutable bool unsynced_ = false;
    bool anchoredFromFile_ = false;
    Vector3 scaleSeen_ = Vector3::one();
    // rect() as last worked out, good while rectAt_ is the current rect epoch. Apply stores
    // it fresh and passes a change on to the children, so a subtree costs its size, not size
    // times depth; the rare changes that reach children otherwise start a new epoch.
    mutable Rect rect_;
    mutable uint64_t rectAt_ = 0;
    mutable const Transform* rectParent_ = nullptr;
};

}  // namespace engine
