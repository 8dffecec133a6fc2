/*
 * Turns anchors, pivot, anchoredPosition and sizeDelta into a localPosition and a rect, and keeps
 * both in step with the parent's rect. The public setters share one order: Reconcile takes in a
 * direct move, the old rect is worked out, the value changes, and Apply writes the position and
 * compares the rects. When they differ, Apply walks down through FollowParent, which does the same
 * for the children, and then tells the object's components if the size changed. Reads through
 * rect() use a cache tied to a global epoch.
 */
#include "engine/canvas/RectTransform.h"

#include "engine/canvas/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"

namespace engine {

namespace {
Vector2 XY(const Vector3& v) { return Vector2(v.x, v.y); }

// Every cached rect belongs to one epoch; a new epoch makes them all be worked out again.
uint64_t gRectEpoch = 1;
// Counting starts at 1, so a rectAt_ of 0 matches no epoch and marks one rect alone as stale.
void ForgetAllRects() { ++gRectEpoch; }
}  // namespace

Rect RectTransform::ParentRect() const {
    if (auto* p = Of(parent())) return p->rect();
    return Rect();
}

Rect RectTransform::RectIn(const Rect& pr) const {
    // The anchored share of the parent plus sizeDelta: in a parent 800 wide, anchors at 0.25 and
    // 0.75 with a sizeDelta of 20 give a width of 420, and a pivot of 0.5 puts the left edge at
    // -210.
    Vector2 size(pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y);
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Rect RectTransform::rect() const {
    // A parent dropped without a parent change (a destroyed object unhooked) is seen too.
    if (rectAt_ != gRectEpoch || rectParent_ != parent()) {
        rect_ = RectIn(ParentRect());
        rectAt_ = gRectEpoch;
        rectParent_ = parent();
    }
    return rect_;
}

// The point between the anchors, at the pivot's fractions, in the parent's space.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    // Anchors at 0 and 1 with a pivot of 0.25 give 0.25; in a parent from -400 to 400 the
    // reference is -200.
    float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return Vector2(pr.x + pr.width * ax, pr.y + pr.height * ay);
}

// Takes a localPosition written by others back into anchoredPosition_. It has to run before
// anchors or pivot change, since it converts with their current values and would otherwise measure
// an old position against new anchors.
void RectTransform::Reconcile() const {
    Vector3 lp = localPosition();
    bool moved = adopt_ || lp.x != writtenLocal_.x || lp.y != writtenLocal_.y;
    if (unsynced_) {
        parentRectUsed_ = ParentRect();
        unsynced_ = false;
    }
    adopt_ = false;
    // Measured against the parent rect of the last write, where the old position was anchored.
    // With the reference at 100 and 110 written, a tween to 150 turns the anchored value from 10
    // into 50.
    if (moved) anchoredPosition_ = XY(lp) - AnchorReference(parentRectUsed_);
    writtenLocal_ = lp;
}

void RectTransform::Apply(const Rect& before) {
    Rect pr = ParentRect();
    Vector2 ref = AnchorReference(pr);
    Vector3 lp = localPosition();
    Vector3 want(ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z);
    if (want != lp) {
        Transform::SetLocalPosition(want);
        Canvas::MarkMoved();
    }
    // Recorded even when nothing was written, so that the next Reconcile does not take this
    // placement for a foreign move.
    writtenLocal_ = want;
    parentRectUsed_ = pr;
    Rect now = RectIn(pr);
    const bool knew = rectAt_ == gRectEpoch;
    const Rect known = rect_;
    // Stored before the walk below, because the children read it through ParentRect.
    rect_ = now;
    rectAt_ = gRectEpoch;
    rectParent_ = parent();
    if (now == before) {
        // Children may have cached a size that no longer holds without the walk below.
        if (knew && known != now && !children().empty()) ForgetAllRects();
        return;
    }
    Canvas::MarkLayout(this);
    for (Transform* child : children())
        if (auto* rt = Of(child)) rt->FollowParent();
    // The children are done by now, so their components hear first. A new pivot alone shifts the
    // rect but keeps its size, and is not reported.
    if (now.size() != before.size()) NotifyDimensions();
}

// parentRectUsed_ still holds the parent's rect from before the change. A child stretched from 0
// to 1 in a parent growing from 800 to 1000 therefore compares 800 with 1000 and passes the change
// on.
void RectTransform::FollowParent() {
    Reconcile();
    Apply(RectIn(parentRectUsed_));
}

void RectTransform::NotifyDimensions() {
    GameObject* go = gameObject();
    if (!go || go->IsDormant()) return;
    Ref<GameObject> keep(go);
    // Goes by index and reads the size again on each turn, since a callback may add or remove
    // components.
    for (size_t i = 0; keep && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (!c->HasAwoken()) continue;
        try {
            c->OnRectTransformDimensionsChange();
        } catch (const std::exception& e) {
            Log::Error(std::string("OnRectTransformDimensionsChange failed: ") + e.what(), c);
        }
    }
}

void RectTransform::SyncWithParent() {
    anchoredFromFile_ = false;
    Reconcile();
    Rect pr = ParentRect();
    Vector2 ref = AnchorReference(pr);
    Vector3 lp = localPosition();
    // The parent rect is compared as well as the position: a parent that grows can leave the
    // position as it is and still change the size.
    if (pr != parentRectUsed_ || ref.x + anchoredPosition_.x != lp.x || ref.y + anchoredPosition_.y != lp.y)
        Apply(RectIn(parentRectUsed_));
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Reconcile();
    Rect before = RectIn(parentRectUsed_);
    anchorMin_ = v;
    Apply(before);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Reconcile();
    Rect before = RectIn(parentRectUsed_);
    anchorMax_ = v;
    Apply(before);
}

void RectTransform::SetPivot(Vector2 v) {
    Reconcile();
    Rect before = RectIn(parentRectUsed_);
    pivot_ = v;
    Apply(before);
}

Vector2 RectTransform::anchoredPosition() const {
    Reconcile();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Reconcile();
    Rect before = RectIn(parentRectUsed_);
    anchoredPosition_ = v;
    Apply(before);
}

Vector3 RectTransform::anchoredPosition3D() const {
    Reconcile();
    return Vector3(anchoredPosition_.x, anchoredPosition_.y, localPosition().z);
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    Reconcile();
    Rect before = RectIn(parentRectUsed_);
    anchoredPosition_ = Vector2(v.x, v.y);
    Vector3 lp = localPosition();
    // Apply carries over the z it finds in localPosition, so depth is written first; x and y stay
    // the same, so this is no move to Reconcile.
    if (lp.z != v.z) {
        Transform::SetLocalPosition(Vector3(lp.x, lp.y, v.z));
        writtenLocal_.z = v.z;
    }
    Apply(before);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Reconcile();
    Rect before = RectIn(parentRectUsed_);
    sizeDelta_ = v;
    Apply(before);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Reconcile();
    Rect before = RectIn(parentRectUsed_);
    // d is how far the lower-left corner travels. The size gives up d and the pivot moves by its
    // share, which holds offsetMax: with position 10, size 100 and pivot 0.5, asking for -20
    // instead of -40 gives size 80 and position 20, and offsetMax stays 60.
    Vector2 d = v - (anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_));
    sizeDelta_ -= d;
    anchoredPosition_ += Vector2::Scale(d, Vector2::one() - pivot_);
    Apply(before);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Reconcile();
    Rect before = RectIn(parentRectUsed_);
    Vector2 d = v - (anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_));
    sizeDelta_ += d;
    anchoredPosition_ += Vector2::Scale(d, pivot_);
    Apply(before);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Reconcile();
    Rect before = RectIn(parentRectUsed_);
    int i = static_cast<int>(axis);
    Rect pr = ParentRect();
    float span = i == 0 ? pr.width : pr.height;
    // Solves RectIn for sizeDelta: 500 wanted in a parent 800 wide with anchors at 0 and 1 gives
    // -300.
    sizeDelta_[i] = size - span * (anchorMax_[i] - anchorMin_[i]);
    Apply(before);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    Reconcile();
    Rect before = RectIn(parentRectUsed_);
    float a = fromEnd ? 1.0f : 0.0f;
    anchorMin_[axis] = a;
    anchorMax_[axis] = a;
    sizeDelta_[axis] = size;
    // With both anchors on the edge, sizeDelta is the size itself. From the top, inset 10, size 50
    // and pivot 0.5 give -35, which leaves the upper edge 10 below the parent's.
    anchoredPosition_[axis] = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    Apply(before);
}

// One Apply for all four values, so children and components react to the final rect and not to
// steps in between.
void RectTransform::SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta) {
    Reconcile();
    Rect before = RectIn(parentRectUsed_);
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    Apply(before);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    for (int i = 0; i < 4; ++i) corners[i] = TransformPoint(corners[i]);
}

RectTransform* RectTransform::Ensure(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = ComponentCast<RectTransform>(go->transform())) return rt;
    auto* rt = go->AddComponent<RectTransform>();
    Canvas::MarkStructure(rt);
    return rt;
}

RectTransform::RectTransform() { hearsPoseWrites_ = true; }

// A plain transform put in its place leaves the children under a parent without a rect.
RectTransform::~RectTransform() { ForgetAllRects(); }

// A move or turn changes no size; a scale may (groups that scale their children).
void RectTransform::OnPoseWritten() {
    if (localScale() != scaleSeen_) {
        scaleSeen_ = localScale();
        Canvas::MarkLayout(this);
    } else {
        Canvas::MarkMoved();
    }
}

void RectTransform::OnEnable() { Canvas::MarkStructure(this); }

void RectTransform::OnDisable() { Canvas::MarkStructure(this); }

void RectTransform::OnTransformChildrenChanged() { Canvas::MarkStructure(this); }

void RectTransform::CopyPoseFrom(const Transform& other) {
    Transform::CopyPoseFrom(other);
    Canvas::MarkAll();
    // Values arrive without Apply; a replaced transform's children get this one as parent.
    rectAt_ = 0;
    if (!other.children().empty() || !children().empty()) ForgetAllRects();
    if (auto* r = ComponentCast<RectTransform>(const_cast<Transform*>(&other))) {
        // Brings a pending direct move of the source into its anchoredPosition_ before that is
        // copied.
        r->Reconcile();
        anchorMin_ = r->anchorMin_;
        anchorMax_ = r->anchorMax_;
        pivot_ = r->pivot_;
        sizeDelta_ = r->sizeDelta_;
        anchoredPosition_ = r->anchoredPosition_;
        parentRectUsed_ = r->parentRectUsed_;
        writtenLocal_ = localPosition();
        return;
    }
    // The parent is set after this call: look at its rect on first use.
    Vector3 lp = localPosition();
    anchoredPosition_ = XY(lp);
    writtenLocal_ = lp;
    unsynced_ = true;
    // A position other than zero is kept by converting it once the parent is known: 30 against a
    // reference of 100 becomes -70. At zero the element goes to its anchor reference instead.
    adopt_ = lp.x != 0 || lp.y != 0;
}

void RectTransform::OnTransformParentChanged() {
    // The old scene root is not known any more: every canvas looks again.
    Canvas::MarkAll();
    Vector3 lp = localPosition();
    bool moved = adopt_ || lp.x != writtenLocal_.x || lp.y != writtenLocal_.y;
    adopt_ = false;
    unsynced_ = false;
    // Worked out from the old parent's rect, so Apply notices when the new parent gives another
    // size.
    Rect before = RectIn(parentRectUsed_);
    // A changed localPosition means the world placement was kept: re-anchor to the new parent.
    if (moved) anchoredPosition_ = XY(lp) - AnchorReference(ParentRect());
    writtenLocal_ = lp;
    Apply(before);
}

void RectTransform::SetAnchoredPositionFromFile(Vector2 v) {
    SetAnchoredPosition(v);
    anchoredFromFile_ = true;
}

// Files that give anchoredPosition keep it; localPosition then only adds depth.
void RectTransform::SetLocalPositionFromFile(Vector3 p) {
    if (anchoredFromFile_) {
        anchoredFromFile_ = false;
        SetAnchoredPosition3D(Vector3(anchoredPosition_.x, anchoredPosition_.y, p.z));
        return;
    }
    Reconcile();
    Rect before = RectIn(parentRectUsed_);
    Transform::SetLocalPosition(p);
    // Turns p into anchoredPosition_; without this Apply would write the old anchored place back
    // over p.
    Reconcile();
    Apply(before);
}

void RectTransform::Reflect(TypeInfo<RectTransform>& t) {
    t.base<Transform>()
        .property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPositionFromFile)
        .property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .property("localPosition", &RectTransform::localPosition, &RectTransform::SetLocalPositionFromFile);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::RectTransform, "RectTransform")
