#pragma once
// A spline through the child objects of its object that carry a SplineControlPoint, in child
// order. Positions live in the spline object's local space; a point's right and up come from its
// own transform. Refresh() recomputes segments, lengths and distances; it refuses (with a log
// line, leaving no segments) an empty or one-point spline, a spline of zero length and a Bezier
// point with a zero-length tangent, so nothing downstream divides by zero.
// TF is the relative position along the length: 0 at the start, 1 at the end.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Registration.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class SplineInterpolation { Linear = 0, CatmulRom = 1, TCB = 2, Bezier = 3 };

class Spline;

class SplineControlPoint : public Component {
public:
    // Bezier handles relative to the point, in the spline's local space; zero means "derived".
    Vector3 inTangent;
    Vector3 outTangent;

    Spline* spline() const;
    // The point in the spline object's local space.
    Vector3 localPosition() const;
    Vector3 position() const;  // world
    Vector3 right() const;
    Vector3 up() const;
    // Distance from the start along the spline (after a refresh).
    float distance = 0;
    int index = 0;

    static void Reflect(TypeInfo<SplineControlPoint>& t);
};

struct SplineSegment {
    int index = 0;
    SplineControlPoint* start = nullptr;
    SplineControlPoint* end = nullptr;
    float distance = 0;  // from the spline's start
    float length = 0;
    const Spline* spline = nullptr;

    Vector3 Interpolate(float localF) const;  // spline-local
    Vector3 Tangent(float localF) const;      // spline-local, normalised
    Vector3 UpVector(float localF) const;     // world
    Quaternion Orientation(float localF, bool inverse = false) const;
};

class Spline : public Behaviour {
public:
    bool closed = false;
    SplineInterpolation interpolation = SplineInterpolation::CatmulRom;
    int granularity = 20;  // samples per segment for lengths

    // Recomputes when something changed since the last refresh (or always when forced).
    bool Refresh(bool force = false);
    void SetDirty() { dirty_ = true; }
    bool IsValid() const { return !segments_.empty(); }

    std::vector<SplineControlPoint*> ControlPoints() const;
    int ControlPointCount() const { return static_cast<int>(ControlPoints().size()); }
    SplineControlPoint* FirstVisibleControlPoint() const;
    SplineControlPoint* LastVisibleControlPoint() const;

    float length() const { return length_; }
    const std::vector<SplineSegment>& segments() const { return segments_; }

    const SplineSegment* DistanceToSegment(float distance, float* localDistance = nullptr) const;
    const SplineSegment* TFToSegment(float tf, float* localF = nullptr) const;
    float SegmentToTF(const SplineSegment& segment, float localF) const;
    Vector3 InterpolateByTF(float tf) const;  // spline-local
    Vector3 TangentByTF(float tf) const;      // spline-local
    Vector3 WorldPosition(float tf) const;
    // TF of the point on the spline nearest to a world position (sampled, then refined).
    float NearestPointTF(const Vector3& worldPosition) const;

    // Editing: new points are child objects named "CP".
    SplineControlPoint* Add(const Vector3& worldPosition);
    SplineControlPoint* InsertBefore(SplineControlPoint* point, const Vector3& worldPosition);
    // Inserts after `point`, half way along the following segment.
    SplineControlPoint* InsertAfter(SplineControlPoint* point);
    void Delete(SplineControlPoint* point);

    // Change events: called after every refresh that recomputed something.
    int AddChangeListener(std::function<void(Spline&)> fn);
    void RemoveChangeListener(int id);

    void Awake() override {
        if (ControlPointCount() >= 2) Refresh(true);
    }

    static void Reflect(TypeInfo<Spline>& t);

private:
    friend struct SplineSegment;
    Vector3 Evaluate(int segment, float f) const;
    std::vector<SplineControlPoint*> cached_;
    std::vector<Vector3> positions_;
    std::vector<SplineSegment> segments_;
    float length_ = 0;
    bool dirty_ = true;
    std::map<int, std::function<void(Spline&)>> listeners_;
    int nextListener_ = 1;
    std::vector<float> snapshot_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::SplineInterpolation, {"Linear", engine::SplineInterpolation::Linear},
                  {"CatmulRom", engine::SplineInterpolation::CatmulRom}, {"TCB", engine::SplineInterpolation::TCB},
                  {"Bezier", engine::SplineInterpolation::Bezier})
