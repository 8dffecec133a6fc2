/*
 * Builds a curve through the control points among an object's children and answers questions about
 * it by distance, by TF and by nearest point. Refresh gathers the points, copies their positions,
 * then samples Evaluate to measure the segments. The lookups work on those stored segments, so
 * after an edit they need another Refresh before they agree with the points. A TF query goes
 * through TFToSegment and DistanceToSegment to a segment, which calls back into Evaluate with its
 * own index. Add and Delete only mark the data stale; rebuilding waits for the next Refresh.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/MathFieldTraits.h"
#include "engine/core/Transform.h"

namespace engine {

// Yields null for a point at the root or one whose direct parent has no Spline; higher ancestors
// are not searched.
Spline* SplineControlPoint::spline() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<Spline>() : nullptr;
}
Vector3 SplineControlPoint::localPosition() const { return transform()->localPosition(); }
Vector3 SplineControlPoint::position() const { return transform()->position(); }
Vector3 SplineControlPoint::right() const { return transform()->right(); }
Vector3 SplineControlPoint::up() const { return transform()->up(); }

void SplineControlPoint::Reflect(TypeInfo<SplineControlPoint>& t) {
    t.field("inTangent", &SplineControlPoint::inTangent).field("outTangent", &SplineControlPoint::outTangent);
}

// Inactive children are included, and children without the component are passed over, so an index
// in this list can differ from the sibling index.
std::vector<SplineControlPoint*> Spline::ControlPoints() const {
    std::vector<SplineControlPoint*> out;
    for (Transform* c : transform()->children())
        if (auto cp = c->gameObject()->GetComponent<SplineControlPoint>()) out.push_back(cp);
    return out;
}

// Tests the child's own active flag, and an active child without the component does not end the
// search.
SplineControlPoint* Spline::FirstVisibleControlPoint() const {
    for (Transform* c : transform()->children())
        if (c->gameObject()->activeSelf())
            if (auto cp = c->gameObject()->GetComponent<SplineControlPoint>()) return cp;
    return nullptr;
}
SplineControlPoint* Spline::LastVisibleControlPoint() const {
    auto& ch = transform()->children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it)
        if ((*it)->gameObject()->activeSelf())
            if (auto cp = (*it)->gameObject()->GetComponent<SplineControlPoint>()) return cp;
    return nullptr;
}

// Needs positions_ filled, and cached_ too for Bezier, with at least one point because n is a
// divisor. The caller keeps f within 0 to 1.
Vector3 Spline::Evaluate(int s, float f) const {
    const int n = static_cast<int>(positions_.size());
    auto at = [&](int i) {
        // Adding n after the first modulo brings negative indices into range: with n = 4, i = -1
        // becomes -1 + 4 = 3, the last point.
        if (closed) return positions_[((i % n) + n) % n];
        return positions_[std::clamp(i, 0, n - 1)];
    };
    Vector3 p1 = at(s), p2 = at(s + 1);
    switch (interpolation) {
        case SplineInterpolation::Linear: return p1 + (p2 - p1) * f;
        case SplineInterpolation::Bezier: {
            auto* a = cached_[s % n];
            auto* b = cached_[(s + 1) % n];
            // A zero tangent becomes a third of the chord. With both derived, the cubic reduces to
            // the straight line from p1 to p2.
            Vector3 c1 = p1 + (a->outTangent.sqrMagnitude() > 0 ? a->outTangent : (p2 - p1) / 3.0f);
            Vector3 c2 = p2 + (b->inTangent.sqrMagnitude() > 0 ? b->inTangent : (p1 - p2) / 3.0f);
            float u = 1 - f;
            return p1 * (u * u * u) + c1 * (3 * u * u * f) + c2 * (3 * u * f * f) + p2 * (f * f * f);
        }
        default: {  // Catmull-Rom (TCB with zero tension, continuity and bias is the same curve)
            // An open end has no outer neighbour, so one is mirrored through the end point: p1 = 0
            // and p2 = 3 give p0 = -3. The clamped lookup would return p1 itself and halve the
            // tangent there.
            Vector3 p0 = (closed || s > 0) ? at(s - 1) : p1 * 2.0f - p2;
            Vector3 p3 = (closed || s + 2 < n) ? at(s + 2) : p2 * 2.0f - p1;
            float f2 = f * f, f3 = f2 * f;
            return ((p1 * 2.0f) + (p2 - p0) * f + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * f2 +
                    (p1 * 3.0f - p0 - p2 * 3.0f + p3) * f3) * 0.5f;
        }
    }
}

// Flattens the inputs into a list of floats and rebuilds only if it differs from the last one,
// dirty_ is set or force is given. A failed build stores its list as well, so an unchanged invalid
// spline returns false without logging again.
bool Spline::Refresh(bool force) {
    std::vector<SplineControlPoint*> pts = ControlPoints();
    std::vector<float> snap;
    snap.reserve(pts.size() * 13 + 2);
    snap.push_back(closed ? 1.f : 0.f);
    snap.push_back(static_cast<float>(interpolation));
    for (auto* p : pts) {
        Vector3 lp = p->localPosition();
        // Rotation does not bend the curve, but it turns the points' up vectors, so it counts as a
        // change and reaches the listeners.
        Quaternion q = p->transform()->rotation();
        for (float v : {lp.x, lp.y, lp.z, q.x, q.y, q.z, q.w, p->inTangent.x, p->inTangent.y, p->inTangent.z,
                        p->outTangent.x, p->outTangent.y, p->outTangent.z})
            snap.push_back(v);
    }
    if (!force && !dirty_ && snap == snapshot_) return IsValid();
    snapshot_ = std::move(snap);
    dirty_ = false;
    // cached_ and positions_ must be complete before lengths are measured, because Evaluate reads
    // neighbours beyond the current segment.
    cached_ = pts;
    positions_.clear();
    segments_.clear();
    length_ = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        pts[i]->index = static_cast<int>(i);
        pts[i]->distance = 0;
        positions_.push_back(pts[i]->localPosition());
    }
    const int n = static_cast<int>(pts.size());
    bool ok = true;
    if (n < 2) {
        Log::Warning("Spline '" + gameObject()->name + "': needs at least 2 control points", this);
        ok = false;
    }
    if (ok && interpolation == SplineInterpolation::Bezier) {
        for (auto* p : pts) {
            // Two zero tangents are accepted, since Evaluate derives both handles; a point with
            // exactly one is refused.
            bool inZero = p->inTangent.sqrMagnitude() == 0 && p->outTangent.sqrMagnitude() > 0;
            bool outZero = p->outTangent.sqrMagnitude() == 0 && p->inTangent.sqrMagnitude() > 0;
            if (inZero || outZero) {
                Log::Warning("Spline '" + gameObject()->name + "': zero-length tangent at point " +
                                 std::to_string(p->index),
                             this);
                ok = false;
                break;
            }
        }
    }
    if (ok) {
        // Closing adds a segment from the last point back to the first: 4 points give 4 segments
        // closed and 3 open.
        const int segCount = closed ? n : n - 1;
        // At least one step, so a granularity of zero or less measures the chord instead of
        // dividing by zero.
        const int steps = std::max(1, granularity);
        float total = 0;
        for (int s = 0; s < segCount; ++s) {
            SplineSegment seg;
            seg.index = s;
            seg.start = pts[s];
            seg.end = pts[(s + 1) % n];
            seg.distance = total;
            seg.spline = this;
            Vector3 prev = Evaluate(s, 0);
            for (int k = 1; k <= steps; ++k) {
                Vector3 cur = Evaluate(s, static_cast<float>(k) / steps);
                seg.length += (cur - prev).magnitude();
                prev = cur;
            }
            // Stored before this segment's length is added: on an open spline, lengths 4 and 6
            // place the points at 0, 4 and, after the loop, 10.
            pts[s]->distance = total;
            total += seg.length;
            segments_.push_back(seg);
        }
        if (!closed) pts[n - 1]->distance = total;
        length_ = total;
        // Written as a negation so that a NaN total is refused too.
        if (!(total > 0)) {
            Log::Warning("Spline '" + gameObject()->name + "': zero length", this);
            segments_.clear();
            length_ = 0;
            ok = false;
        }
    }
    // Runs over a copy, so a listener may add or remove listeners; one removed during the pass is
    // still called in it. Listeners also run after a failed build, so they should check IsValid.
    for (auto& [id, fn] : std::map<int, std::function<void(Spline&)>>(listeners_)) fn(*this);
    return ok;
}

// Returns the first segment whose end reaches the clamped distance, so a joint belongs to the
// earlier one: with lengths 4 and 6, distance 4 is the end of the first and 5 is 1 into the
// second. The pointer leads into segments_ and does not outlive a rebuild.
const SplineSegment* Spline::DistanceToSegment(float distance, float* localDistance) const {
    if (segments_.empty()) return nullptr;
    distance = std::clamp(distance, 0.f, length_);
    for (auto& s : segments_) {
        if (distance <= s.distance + s.length || &s == &segments_.back()) {
            if (localDistance) *localDistance = distance - s.distance;
            return &s;
        }
    }
    return nullptr;
}

// With lengths 4 and 6, tf 0.7 is distance 7, which is 3 into the second segment, so localF is
// 0.5. That share of length then serves as the curve parameter, so movement inside a curved
// segment need not be even.
const SplineSegment* Spline::TFToSegment(float tf, float* localF) const {
    float local = 0;
    const SplineSegment* s = DistanceToSegment(tf * length_, &local);
    if (s && localF) *localF = s->length > 0 ? std::clamp(local / s->length, 0.f, 1.f) : 0.f;
    return s;
}

// Reverses TFToSegment: a segment starting at 4 with length 6 and localF 0.5 gives 7 / 10 = 0.7.
float Spline::SegmentToTF(const SplineSegment& segment, float localF) const {
    return length_ > 0 ? (segment.distance + segment.length * localF) / length_ : 0.f;
}

// Zero for an invalid spline looks the same as a curve point at the origin; IsValid tells them
// apart.
Vector3 Spline::InterpolateByTF(float tf) const {
    float f = 0;
    const SplineSegment* s = TFToSegment(tf, &f);
    return s ? s->Interpolate(f) : Vector3::zero();
}

Vector3 Spline::TangentByTF(float tf) const {
    float f = 0;
    const SplineSegment* s = TFToSegment(tf, &f);
    return s ? s->Tangent(f) : Vector3::zero();
}

Vector3 Spline::WorldPosition(float tf) const { return transform()->TransformPoint(InterpolateByTF(tf)); }

float Spline::NearestPointTF(const Vector3& worldPosition) const {
    if (segments_.empty()) return 0;
    Vector3 local = transform()->InverseTransformPoint(worldPosition);
    const int samples = std::max(2, static_cast<int>(segments_.size()) * std::max(1, granularity));
    float best = 0, bestD = std::numeric_limits<float>::max();
    for (int i = 0; i <= samples; ++i) {
        float tf = static_cast<float>(i) / samples;
        float d = (InterpolateByTF(tf) - local).sqrMagnitude();
        if (d < bestD) bestD = d, best = tf;
    }
    // The spacing is halved before its first use: 2 segments at granularity 20 give 40 samples, a
    // spacing of 0.025 and a first step of 0.0125.
    float step = 1.0f / samples;
    for (int it = 0; it < 20; ++it) {  // refine around the best sample
        step *= 0.5f;
        // Both candidates are computed before the body runs, so an improvement from the first does
        // not shift the second.
        for (float tf : {best - step, best + step}) {
            tf = std::clamp(tf, 0.f, 1.f);
            float d = (InterpolateByTF(tf) - local).sqrMagnitude();
            if (d < bestD) bestD = d, best = tf;
        }
    }
    return best;
}

SplineControlPoint* Spline::Add(const Vector3& worldPosition) {
    GameObject* go = GameObject::Create("CP", gameObject()->scene());
    go->transform()->SetParent(transform(), false);
    // Set once the parent is in place, so the point ends up at the given world position whatever
    // the spline's own transform.
    go->transform()->SetPosition(worldPosition);
    dirty_ = true;
    return go->AddComponent<SplineControlPoint>();
}

SplineControlPoint* Spline::InsertBefore(SplineControlPoint* point, const Vector3& worldPosition) {
    // A null point puts the new one ahead of all other children.
    int at = point ? point->transform()->GetSiblingIndex() : 0;
    SplineControlPoint* cp = Add(worldPosition);
    cp->transform()->SetSiblingIndex(at);
    return cp;
}

SplineControlPoint* Spline::InsertAfter(SplineControlPoint* point) {
    if (!point) return nullptr;
    // Brings segments_ up to date, because segments_[i] is taken below as the segment that starts
    // at pts[i]. The last point of an open spline has none, and after a failed refresh no point
    // has; the new point then lands on the given one.
    Refresh();
    auto pts = ControlPoints();
    auto it = std::find(pts.begin(), pts.end(), point);
    if (it == pts.end()) return nullptr;
    size_t i = static_cast<size_t>(it - pts.begin());
    Vector3 pos = point->position();
    if (i < segments_.size()) {
        // Half way along the segment's length, not its parameter.
        const SplineSegment& seg = segments_[i];
        const int steps = std::max(1, granularity);
        float half = seg.length * 0.5f, walked = 0, f = 0.5f;
        Vector3 prev = seg.Interpolate(0);
        for (int k = 1; k <= steps; ++k) {
            float fk = static_cast<float>(k) / steps;
            Vector3 cur = seg.Interpolate(fk);
            float step = (cur - prev).magnitude();
            if (walked + step >= half) {
                // Interpolates within the step that crosses the half. With 4 steps of lengths 1,
                // 2, 2 and 3, half is 4 and the third step crosses it with 3 walked, so f = 0.5 +
                // (1 / 2) / 4 = 0.625.
                f = (fk - 1.0f / steps) + (step > 0 ? (half - walked) / step : 0.f) / steps;
                break;
            }
            walked += step;
            prev = cur;
        }
        pos = transform()->TransformPoint(seg.Interpolate(f));
    }
    SplineControlPoint* cp = Add(pos);
    cp->transform()->SetSiblingIndex(point->transform()->GetSiblingIndex() + 1);
    cp->transform()->SetRotation(point->transform()->rotation());
    return cp;
}

void Spline::Delete(SplineControlPoint* point) {
    if (!point || point->spline() != this) return;
    GameObject* go = point->gameObject();
    go->transform()->SetParent(nullptr, true);  // out of the list at once
    DestroyImmediate(go);
    dirty_ = true;
}

int Spline::AddChangeListener(std::function<void(Spline&)> fn) {
    // Ids start at 1 and count up, so listeners run in order of registration and 0 can stand for
    // none.
    listeners_[nextListener_] = std::move(fn);
    return nextListener_++;
}
void Spline::RemoveChangeListener(int id) { listeners_.erase(id); }

Vector3 SplineSegment::Interpolate(float f) const { return spline->Evaluate(index, std::clamp(f, 0.f, 1.f)); }

// Takes the difference of two samples around f; clamping makes it one-sided at the ends. If the
// samples coincide, the chord between the end points gives the direction.
Vector3 SplineSegment::Tangent(float f) const {
    const float h = 1e-3f;
    float a = std::clamp(f - h, 0.f, 1.f), b = std::clamp(f + h, 0.f, 1.f);
    Vector3 d = Interpolate(b) - Interpolate(a);
    if (d.sqrMagnitude() == 0) d = end->localPosition() - start->localPosition();
    return d.normalized();
}

Vector3 SplineSegment::UpVector(float f) const {
    Vector3 a = start->up(), b = end->up();
    Vector3 u = a + (b - a) * std::clamp(f, 0.f, 1.f);
    // Opposite up vectors cancel at f = 0.5, and the start's is used then.
    return u.sqrMagnitude() > 0 ? u.normalized() : a;
}

Quaternion SplineSegment::Orientation(float f, bool inverse) const {
    // The tangent is spline-local while UpVector is already in world space, so only the tangent is
    // transformed.
    Vector3 fwd = spline->transform()->TransformDirection(Tangent(f));
    if (inverse) fwd = fwd * -1.0f;
    return Quaternion::LookRotation(fwd, UpVector(f));
}

void Spline::Reflect(TypeInfo<Spline>& t) {
    t.base<Behaviour>()
        .field("closed", &Spline::closed)
        .field("interpolation", &Spline::interpolation)
        .field("granularity", &Spline::granularity);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Spline, "Spline")
ENGINE_COMPONENT_AS(engine::SplineControlPoint, "SplineControlPoint")
