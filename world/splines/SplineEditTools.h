/*
 * Declares components that keep their settings and results in public fields, so a tool can fill in
 * a list, call a method and read the outcome from the same object. The joining and segment tools
 * change the splines in their lists, while the selector and nearest-point search only record
 * references. The adapter differs in being all static: it needs no instance and takes the spline
 * with each call.
 */
#pragma once
// Edit-time tools that prepare splines: joining, thinning and filling, selecting, nearest point
// and TF conversions. Run from the scene tool; the game never calls them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/spline/Spline.h"

// Names the ends that meet, the searching spline's first and its partner's second. The two modes
// that join like ends need the donor's points reversed.
enum class SplineConnectorType { LastConnectFirst = 0, FirstConnectFirst = 1, LastConnectLast = 2 };

class SplineConnector : public engine::Behaviour {
public:
    // The distance between two ends must be below this for them to join.
    float connectMaxOffset = 0.5f;
    // Drops the y difference before measuring, so ends at different heights can match.
    bool ignoreHeighOffset = true;
    // Leaves out the donor's point at the joint, so two nearly equal points do not end up side by
    // side.
    bool combineTheTwoConnectPointToOnePoint = true;
    SplineConnectorType targetConnectType = SplineConnectorType::LastConnectFirst;
    // Both input and output: after ConnectSplines it holds the surviving splines, with donors and
    // empty entries removed.
    std::vector<engine::Ref<engine::Spline>> sourceSplineList;
    std::vector<engine::Ref<engine::Spline>> resultSplineList;

    void Reset();
    void ConnectSplines();
    engine::Spline* SearchConnectableSpline(engine::Spline* target, const std::vector<engine::Ref<engine::Spline>>& list,
                                            SplineConnectorType type);
    void AddConnectSpline(engine::Spline* target, engine::Spline* added, bool ignoreFirstPoint, SplineConnectorType type);

    static void Reflect(engine::TypeInfo<SplineConnector>& t);
};

class SplineSegmentManager : public engine::Behaviour {
public:
    // Largest change of direction at a point, as measured by Vector3::Angle, that still counts as
    // straight; only such points may be removed.
    float maxAngleOffset = 1;
    // Straight points closer than this to the previous point are dropped. Gaps after thinning can
    // be much larger than this.
    float minDistance = 10;
    // Spacing to aim for when adding points. It must be set before IncreaseSegmentCount has any
    // effect, since the default is refused.
    float maxDistance = 0;
    // The splines both passes work on; null and dead entries are skipped.
    std::vector<engine::Ref<engine::Spline>> results;

    void Reset();
    void DecreaseSegmentCount();
    void CullSegment(engine::Spline* spline);
    void IncreaseSegmentCount();
    // Refused (with a log line) while maxDistance is 0 or less: the gaps would never close.
    void AddSegment(engine::Spline* spline);

    static void Reflect(engine::TypeInfo<SplineSegmentManager>& t);
};

class SplineSelector : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> root;
    // Matched as a case-sensitive part of the name of the spline's parent, not of the spline's own
    // object.
    std::string parentKeyStr;
    std::vector<engine::Ref<engine::Spline>> childrenSpline;
    std::vector<engine::Ref<engine::Spline>> cloneSplineList;
    engine::SplineInterpolation interpolationType = engine::SplineInterpolation::CatmulRom;

    void SearchChildrenSpline();
    void SearchChildrenSpline(engine::Transform* target, std::vector<engine::Ref<engine::Spline>>& resultList);

    static void Reflect(engine::TypeInfo<SplineSelector>& t);
};

class SplineCustom : public engine::Behaviour {
public:
    engine::Vector3 paintedPosition{-10000000, 0, 0};
    engine::Ref<engine::Spline> targetSpline;
    engine::Ref<engine::SplineControlPoint> nearstPoint;
    // Holds the largest float, not 0, after a check that found no point.
    float minDistance = 0;
    engine::Vector3 distanceVector3;
    engine::Ref<engine::Transform> temptransform;

    // Takes the spline on this same object, replacing a targetSpline chosen earlier.
    void Reset() { targetSpline = GetComponent<engine::Spline>(); }
    void CheckNearestPoint();

    static void Reflect(engine::TypeInfo<SplineCustom>& t);
};

class SplineAdapter : public engine::Behaviour {
public:
    using Seg = engine::SplineSegment;
    // localTf receives the position within the returned segment. The result is null for a null
    // road, so check it before use.
    static const Seg* TfToSegment(engine::Spline* road, float tf, float* localTf = nullptr);
    static const Seg* DistanceToSegment(engine::Spline* road, float distance, float* localDistance);
    static float SegmentToTF(engine::Spline* road, const Seg& segment, float localF);
    static float LocalFToTF(engine::Spline* road, const Seg& segment, float localF) { return SegmentToTF(road, segment, localF); }
    static engine::Vector3 LocalPosition(engine::Spline* road, float tf);
    // The second argument picks the overload: a float is a TF along the spline, a vector is a
    // point to convert between spaces.
    static engine::Vector3 WorldPosition(engine::Spline* road, float tf);
    static engine::Vector3 WorldPosition(engine::Spline* road, const engine::Vector3& localPosition);
    static engine::Vector3 LocalPosition(engine::Spline* road, const engine::Vector3& worldPosition);
    static engine::Vector3 GetOrientationUpFast(engine::Spline* road, float tf);
    static engine::Vector3 TfToUpward(engine::Spline* road, float tf) { return GetOrientationUpFast(road, tf); }
    static engine::Vector3 TfToForward(engine::Spline* road, float tf);
    static engine::Vector3 TfToRightward(engine::Spline* road, float tf);
    static engine::Quaternion GetOrientationFast(engine::Spline* road, float tf, bool inverse = false);

    // Empty because the class has no fields to expose.
    static void Reflect(engine::TypeInfo<SplineAdapter>&) {}
};

// A value added to the enum needs its entry here too, as the names are listed by hand.
ENGINE_ENUM_NAMES(SplineConnectorType, {"LastConnectFirst", SplineConnectorType::LastConnectFirst},
                  {"FirstConnectFirst", SplineConnectorType::FirstConnectFirst},
                  {"LastConnectLast", SplineConnectorType::LastConnectLast})
