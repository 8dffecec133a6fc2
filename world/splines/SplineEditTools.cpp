/*
 * Reworks splines through their control points: ends that lie close together are merged into one
 * spline, points on straight runs are removed, and long gaps are filled. Each tool works on a list
 * of spline references, gathered beneath an object or set from outside, and refreshes a spline
 * after changing it so that the next measurement sees the new shape. The selector and
 * nearest-point search only read the scene and store what they find. The adapter functions at the
 * end keep no state and turn a null spline into a neutral result.
 */
#include "world/splines/SplineEditTools.h"

#include <limits>

#include "core/helpers/ExtensityMethod.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathFieldTraits.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "world/tools/EditTime.h"

using namespace engine;

namespace {
std::vector<Ref<Spline>> SplinesUnder(GameObject* go) {
    std::vector<Ref<Spline>> out;
    for (Spline* s : go->GetComponentsInChildren<Spline>(true)) out.emplace_back(s);
    return out;
}
// Returns plain position values, so a caller can add or delete control points without disturbing
// the list it is reading.
std::vector<Vector3> WorldPoints(Spline* s) {
    std::vector<Vector3> out;
    for (auto* p : s->ControlPoints()) out.push_back(p->position());
    return out;
}
}  // namespace

// ---- connector --------------------------------------------------------------------------

void SplineConnector::Reset() { sourceSplineList = SplinesUnder(gameObject()); }

// For each listed spline, looks for a partner whose end is near enough, copies the partner's
// points into it and destroys the partner. sourceSplineList is changed in place: used-up entries
// become null during the loop and are removed only at the end, which keeps the indices steady
// while i is running.
void SplineConnector::ConnectSplines() {
    // In play a destroyed donor lingers until the frame ends: it must not be joined twice.
    std::vector<Ref<Spline>> list = sourceSplineList;
    for (int i = 0; i < static_cast<int>(sourceSplineList.size()); ++i) {
        Spline* t = sourceSplineList[i].get();
        if (!t || !t->IsAlive()) continue;
        Spline* f = SearchConnectableSpline(t, list, targetConnectType);
        if (!f) continue;
        Spline* receiver = t;
        Spline* donor = f;
        // The spline with more points survives, so fewer points are copied: in FirstConnectFirst,
        // with 3 points in t and 5 in f, f receives. LastConnectFirst is left out because its
        // direction matters: the match was t's last point to f's first, and swapping would join
        // the far ends.
        if (t->ControlPointCount() < f->ControlPointCount() && targetConnectType != SplineConnectorType::LastConnectFirst)
            std::swap(receiver, donor);
        AddConnectSpline(receiver, donor, combineTheTwoConnectPointToOnePoint, targetConnectType);
        // Every entry for the donor is cleared, so a spline listed twice is not used again.
        for (auto& ref : list)
            if (ref.get() == donor) ref = nullptr;
        for (auto& ref : sourceSplineList)
            if (ref.get() == donor) ref = nullptr;
        // The donor's whole game object goes, not just its spline component, so its points must
        // have been copied by now.
        EditTime::DestroyObject(donor->gameObject());
        // Looks at the same slot again. If it still holds the receiver, its new end may reach
        // another spline; if its spline was the donor, the null check passes over it.
        --i;
    }
    ExtensityMethodLibrary::ExtensityMethod::ClearNullItem(sourceSplineList);
}

// Returns the first spline in list order that lies within reach, not the nearest one. Both splines
// are refreshed first so that their visible end points are current. Null, dead and identical
// entries are skipped, which lets the caller pass a list that contains target itself.
Spline* SplineConnector::SearchConnectableSpline(Spline* target, const std::vector<Ref<Spline>>& list,
                                                 SplineConnectorType type) {
    if (!target) return nullptr;
    target->Refresh(true);
    SplineControlPoint* mine = type == SplineConnectorType::FirstConnectFirst ? target->FirstVisibleControlPoint()
                                                                             : target->LastVisibleControlPoint();
    if (!mine) return nullptr;
    for (auto& ref : list) {
        Spline* c = ref.get();
        if (!c || !c->IsAlive() || c == target) continue;
        c->Refresh(true);
        SplineControlPoint* other = type == SplineConnectorType::LastConnectLast ? c->LastVisibleControlPoint()
                                                                                : c->FirstVisibleControlPoint();
        if (!other) continue;
        Vector3 d = mine->position() - other->position();
        if (ignoreHeighOffset) d.y = 0;
        // The limit is exclusive, so a connectMaxOffset of 0 joins nothing, not even ends that
        // coincide. With height ignored, ends 0.3 apart on the ground and 4 apart in height still
        // pass the default 0.5.
        if (d.magnitude() < connectMaxOffset) {
            Log::Info("Connect : " + target->gameObject()->name + " --> " + c->gameObject()->name, this);
            return c;
        }
    }
    return nullptr;
}

// Copies points only; added is left unchanged and the caller must dispose of it. With
// ignoreFirstPoint the donor's point at the joint is left out, so splines of 5 and 3 points give 7
// rather than 8.
void SplineConnector::AddConnectSpline(Spline* target, Spline* added, bool ignoreFirstPoint, SplineConnectorType type) {
    if (!target || !added || !added->IsAlive()) return;
    std::vector<Vector3> pts = WorldPoints(added);
    const int n = static_cast<int>(pts.size());
    const int skip = ignoreFirstPoint ? 1 : 0;
    switch (type) {
        case SplineConnectorType::LastConnectFirst:
            for (int i = skip; i < n; ++i) target->Add(pts[i]);
            break;
        case SplineConnectorType::FirstConnectFirst:
            // Each point goes before the current front, which is why the front is read anew on
            // every pass. Donor points d0, d1, d2 with d0 skipped end up as d2, d1, then the old
            // first point, so the donor is reversed and the joint stays continuous.
            for (int i = skip; i < n; ++i) target->InsertBefore(target->ControlPoints().empty() ? nullptr : target->ControlPoints()[0], pts[i]);
            target->Refresh(true);
            break;
        case SplineConnectorType::LastConnectLast:
            // Walks the donor backwards, since its last point is the one at the joint: from d0,
            // d1, d2 with one skipped, d1 and then d0 are appended.
            for (int i = n - 1 - skip; i >= 0; --i) target->Add(pts[i]);
            break;
    }
    target->Refresh(true);
}

void SplineConnector::Reflect(TypeInfo<SplineConnector>& t) {
    t.base<Behaviour>()
        .field("connectMaxOffset", &SplineConnector::connectMaxOffset)
        .field("ignoreHeighOffset", &SplineConnector::ignoreHeighOffset)
        .field("combineTheTwoConnectPointToOnePoint", &SplineConnector::combineTheTwoConnectPointToOnePoint)
        .field("targetConnectType", &SplineConnector::targetConnectType)
        .field("sourceSplineList", &SplineConnector::sourceSplineList)
        .field("resultSplineList", &SplineConnector::resultSplineList)
        .method("Reset", &SplineConnector::Reset)
        .method("ConnectSplines", &SplineConnector::ConnectSplines);
}

// ---- segment manager --------------------------------------------------------------------

void SplineSegmentManager::Reset() { results = SplinesUnder(gameObject()); }

void SplineSegmentManager::DecreaseSegmentCount() {
    for (auto& s : results)
        if (s && s->IsAlive()) CullSegment(s.get());
}

// Removes inner points that lie on a nearly straight run and too close to a neighbour; the two end
// points are never candidates. With the defaults, points in a line at 0, 4, 8, 12 and 20 lose 4, 8
// and then 12, because 12 is only 8 from the end, leaving 0 and 20.
void SplineSegmentManager::CullSegment(Spline* spline) {
    if (!spline) return;
    spline->Refresh(true);
    for (int i = 1; i < spline->ControlPointCount() - 1;) {
        auto cps = spline->ControlPoints();
        std::vector<Vector3> P = WorldPoints(spline);
        // A bend sharper than the limit is kept however close its neighbours are, so thinning does
        // not flatten curves.
        if (Vector3::Angle(P[i + 1] - P[i], P[i] - P[i - 1]) > maxAngleOffset) {
            ++i;
            continue;
        }
        // Normally only the distance back to the previous point counts. The last inner point is
        // also measured forward, because the end point itself cannot be dropped to widen that gap.
        bool drop = (P[i] - P[i - 1]).magnitude() < minDistance ||
                    (i == static_cast<int>(P.size()) - 2 && (P[i + 1] - P[i]).magnitude() < minDistance);
        if (drop) {
            // The index stays put after a deletion: the next point has moved into slot i and must
            // be tested against the same predecessor.
            spline->Delete(cps[i]);
            spline->Refresh(true);
        } else {
            ++i;
        }
    }
}

void SplineSegmentManager::IncreaseSegmentCount() {
    for (auto& s : results)
        if (s && s->IsAlive()) AddSegment(s.get());
}

void SplineSegmentManager::AddSegment(Spline* spline) {
    if (!spline) return;
    // Written as a negated comparison so that NaN is refused as well.
    if (!(maxDistance > 0)) {
        Log::Warning("SplineSegmentManager: maxDistance must be above 0 to add points", this);
        return;
    }
    spline->Refresh(true);
    // The count is read again on each pass, so inserted points join the walk and the rest of a
    // long gap is measured from the newest one.
    for (int i = 1; i - 1 < spline->ControlPointCount() - 1; ++i) {
        auto cps = spline->ControlPoints();
        Vector3 a = cps[i - 1]->position(), b = cps[i]->position();
        float d = (b - a).magnitude();
        // maxDistance is a target spacing, not a strict ceiling: with 10, a gap of 14 is left
        // alone. On a straight gap of 34, points are placed at 10 and 20, and the remaining 14
        // ends the filling.
        if (d < maxDistance * 1.5f) continue;
        SplineControlPoint* np = spline->InsertAfter(cps[i - 1]);
        // A failed insertion stops work on this spline; points added before it remain.
        if (!np) break;
        Vector3 M = np->position();
        np->transform()->SetPosition(d >= maxDistance * 2 ? a + (M - a).normalized() * maxDistance : (M + a) / 2.0f);
        spline->Refresh(true);
    }
}

void SplineSegmentManager::Reflect(TypeInfo<SplineSegmentManager>& t) {
    t.base<Behaviour>()
        .field("maxAngleOffset", &SplineSegmentManager::maxAngleOffset)
        .field("minDistance", &SplineSegmentManager::minDistance)
        .field("maxDistance", &SplineSegmentManager::maxDistance)
        .field("results", &SplineSegmentManager::results)
        .method("Reset", &SplineSegmentManager::Reset)
        .method("DecreaseSegmentCount", &SplineSegmentManager::DecreaseSegmentCount)
        .method("IncreaseSegmentCount", &SplineSegmentManager::IncreaseSegmentCount);
}

// ---- selector ---------------------------------------------------------------------------

void SplineSelector::SearchChildrenSpline() {
    // Without a root the earlier result is kept, since the list is cleared only after this check.
    if (!root) return;
    childrenSpline.clear();
    SearchChildrenSpline(root.get(), childrenSpline);
}

// Collects a spline when its direct parent's name contains parentKeyStr: with the key "Road", a
// spline under "Road_A" is taken. The search does not go below an object that has a spline,
// whether or not it was taken, and target itself is not tested for one.
void SplineSelector::SearchChildrenSpline(Transform* target, std::vector<Ref<Spline>>& out) {
    if (!target) return;
    for (Transform* child : target->children()) {
        if (auto* s = child->gameObject()->GetComponent<Spline>()) {
            if (target->gameObject()->name.find(parentKeyStr) != std::string::npos) out.emplace_back(s);
        } else {
            SearchChildrenSpline(child, out);
        }
    }
}

// SearchChildrenSpline is overloaded, so the cast is needed to register the version without
// arguments.
void SplineSelector::Reflect(TypeInfo<SplineSelector>& t) {
    t.base<Behaviour>()
        .field("root", &SplineSelector::root)
        .field("parentKeyStr", &SplineSelector::parentKeyStr)
        .field("childrenSpline", &SplineSelector::childrenSpline)
        .field("cloneSplineList", &SplineSelector::cloneSplineList)
        .field("interpolationType", &SplineSelector::interpolationType)
        .method("SearchChildrenSpline", static_cast<void (SplineSelector::*)()>(&SplineSelector::SearchChildrenSpline));
}

// ---- nearest point ----------------------------------------------------------------------

void SplineCustom::CheckNearestPoint() {
    // Cleared before the early return, so a missing or empty spline leaves a null point and the
    // largest float as the distance, not an older match.
    nearstPoint = nullptr;
    minDistance = std::numeric_limits<float>::max();
    if (!targetSpline) return;
    for (auto* p : targetSpline->ControlPoints()) {
        distanceVector3 = p->position() - paintedPosition;
        // The strict comparison lets the earlier control point win a tie.
        if (distanceVector3.magnitude() < minDistance) {
            minDistance = distanceVector3.magnitude();
            nearstPoint = p;
            temptransform = p->transform();
        }
    }
}

void SplineCustom::Reflect(TypeInfo<SplineCustom>& t) {
    t.base<Behaviour>()
        .field("paintedPosition", &SplineCustom::paintedPosition)
        .field("targetSpline", &SplineCustom::targetSpline)
        .field("nearstPoint", &SplineCustom::nearstPoint)
        .field("minDistance", &SplineCustom::minDistance)
        .field("distanceVector3", &SplineCustom::distanceVector3)
        .field("temptransform", &SplineCustom::temptransform)
        .method("Reset", &SplineCustom::Reset)
        .method("CheckNearestPoint", &SplineCustom::CheckNearestPoint);
}

// ---- adapter ----------------------------------------------------------------------------

const SplineSegment* SplineAdapter::TfToSegment(Spline* road, float tf, float* localTf) {
    // A null road leaves localTf unwritten, which is why the callers below set their local value
    // to 0 first.
    return road ? road->TFToSegment(tf, localTf) : nullptr;
}
const SplineSegment* SplineAdapter::DistanceToSegment(Spline* road, float distance, float* localDistance) {
    return road ? road->DistanceToSegment(distance, localDistance) : nullptr;
}
float SplineAdapter::SegmentToTF(Spline* road, const Seg& s, float localF) {
    return road ? road->SegmentToTF(s, localF) : 0.f;
}
Vector3 SplineAdapter::LocalPosition(Spline* road, float tf) {
    // TfToSegment finds the segment and the fraction within it, and the segment then interpolates
    // there. The result is in the spline's local space.
    float f = 0;
    const Seg* s = TfToSegment(road, tf, &f);
    return s ? s->Interpolate(f) : Vector3::zero();
}
// If the road exists but no segment is found, the local zero is still transformed, giving the
// road's own origin rather than the world's.
Vector3 SplineAdapter::WorldPosition(Spline* road, float tf) {
    return road ? road->transform()->TransformPoint(LocalPosition(road, tf)) : Vector3::zero();
}
// Without a road the point comes back unchanged, unlike the TF overload, which returns zero.
Vector3 SplineAdapter::WorldPosition(Spline* road, const Vector3& local) {
    return road ? road->transform()->TransformPoint(local) : local;
}
Vector3 SplineAdapter::LocalPosition(Spline* road, const Vector3& world) {
    return road ? road->transform()->InverseTransformPoint(world) : world;
}
Vector3 SplineAdapter::GetOrientationUpFast(Spline* road, float tf) {
    float f = 0;
    const Seg* s = TfToSegment(road, tf, &f);
    return s ? s->UpVector(f) : Vector3::zero();
}
Vector3 SplineAdapter::TfToForward(Spline* road, float tf) { return road ? road->TangentByTF(tf) : Vector3::zero(); }
// Both inputs are zero for a null road, and so is their cross product.
Vector3 SplineAdapter::TfToRightward(Spline* road, float tf) {
    return Vector3::Cross(TfToForward(road, tf), TfToUpward(road, tf));
}
Quaternion SplineAdapter::GetOrientationFast(Spline* road, float tf, bool inverse) {
    float f = 0;
    const Seg* s = TfToSegment(road, tf, &f);
    return s ? s->Orientation(f, inverse) : Quaternion::identity();
}

ENGINE_COMPONENT(SplineConnector)
ENGINE_COMPONENT(SplineSegmentManager)
ENGINE_COMPONENT(SplineSelector)
ENGINE_COMPONENT(SplineCustom)
ENGINE_COMPONENT(SplineAdapter)
