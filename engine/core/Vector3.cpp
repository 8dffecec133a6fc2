#include "engine/core/Vector3.h"

#include <ostream>

namespace engine {

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float la = a.magnitude(), lb = b.magnitude();
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 da = a / la, db = b / lb;
    float len = la + (lb - la) * t;
    float d = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
    if (d > 0.9995f) return LerpUnclamped(da, db, t).normalized() * len;
    float theta = std::acos(d);
    // Rotate da towards db about their common normal (any perpendicular when opposite).
    Vector3 axis = Cross(da, db);
    if (axis.sqrMagnitude() < 1e-12f) {
        axis = Cross(da, Vector3::up());
        if (axis.sqrMagnitude() < 1e-6f) axis = Cross(da, Vector3::right());
    }
    axis.Normalize();
    Vector3 perp = Cross(axis, da);  // unit, perpendicular to da, in the da->db plane
    float ang = theta * t;
    return (da * std::cos(ang) + perp * std::sin(ang)) * len;
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
