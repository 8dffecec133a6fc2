#pragma once
// Rotation quaternion (x, y, z, w). Left-handed, Y up, angles in degrees.
// Positive angles follow the left-hand rule (clockwise seen from the axis tip looking at the origin):
// AngleAxis(90, up) * forward == right, AngleAxis(90, right) * forward == down.
// Euler(x, y, z) rotates about Z first, then X, then Y: Euler = Y * X * Z.
#include <cmath>
#include <iosfwd>

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Default-constructs to identity, not to all zeros.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    constexpr void Set(float x_, float y_, float z_, float w_) { x = x_; y = y_; z = z_; w = w_; }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    // Rotation by `angle` degrees about `axis` (need not be normalised). Zero axis gives identity.
    static Quaternion AngleAxis(float angle, const Vector3& axis) {
        float sq = axis.sqrMagnitude();
        if (sq < 1e-20f) return identity();
        float half = angle * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(half) / std::sqrt(sq);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    }
    // Angle in degrees (0..180, the shorter way) and unit axis; axis is right() for (near) identity.
    void ToAngleAxis(float& angle, Vector3& axis) const;

    // Z, then X, then Y (q = Y * X * Z). Degrees.
    static Quaternion Euler(float ex, float ey, float ez) {
        float hx = ex * Mathf::Deg2Rad * 0.5f, hy = ey * Mathf::Deg2Rad * 0.5f, hz = ez * Mathf::Deg2Rad * 0.5f;
        float sx = std::sin(hx), cx = std::cos(hx);
        float sy = std::sin(hy), cy = std::cos(hy);
        float sz = std::sin(hz), cz = std::cos(hz);
        return {sx * cy * cz + cx * sy * sz,
                cx * sy * cz - sx * cy * sz,
                cx * cy * sz - sx * sy * cz,
                cx * cy * cz + sx * sy * sz};
    }
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    // Euler angles (degrees) with each component in [0, 360). Near gimbal lock (x ~ +-90) z is
    // reported as 0 and the whole yaw/roll goes into y.
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& e) { *this = Euler(e); }

    // Rotation whose forward (+Z) is `forward` and whose up is as close as possible to `upwards`.
    // Zero forward gives identity; forward parallel to upwards falls back to FromToRotation(forward(), f).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    // Shortest-arc rotation taking direction `from` to direction `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Builds a quaternion from an orthonormal rotation matrix given row by row (mRC = row R, column C).
    static Quaternion FromRotationMatrix(float m00, float m01, float m02, float m10, float m11, float m12,
                                         float m20, float m21, float m22);

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Conjugate over squared norm (equals the conjugate for unit quaternions).
    static constexpr Quaternion Inverse(const Quaternion& q) {
        float n = Dot(q, q);
        if (n <= 0.0f) return {-q.x, -q.y, -q.z, q.w};
        float inv = 1.0f / n;
        return {-q.x * inv, -q.y * inv, -q.z * inv, q.w * inv};
    }
    // Angle in degrees (0..180) between two rotations; precise also for tiny angles.
    static float Angle(const Quaternion& a, const Quaternion& b);

    Quaternion normalized() const {
        float n = std::sqrt(Dot(*this, *this));
        if (n < 1e-20f) return identity();
        float inv = 1.0f / n;
        return {x * inv, y * inv, z * inv, w * inv};
    }
    void Normalize() { *this = normalized(); }

    // Normalised lerp along the shorter arc. t is clamped.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
        float s = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
        float u = 1.0f - t;
        return Quaternion(a.x * u + b.x * s * t, a.y * u + b.y * s * t, a.z * u + b.z * s * t,
                          a.w * u + b.w * s * t).normalized();
    }
    // Spherical interpolation along the shorter arc. t is clamped.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Rotates `from` towards `to` by at most maxDegreesDelta (negative moves away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
        float angle = Angle(from, to);
        if (angle == 0.0f || maxDegreesDelta >= angle) return to;
        return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
    }

    // Exact member comparison (q and -q are the same rotation but compare unequal); see Approximately.
    constexpr bool operator==(const Quaternion& o) const {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }
    constexpr bool operator!=(const Quaternion& o) const { return !(*this == o); }
    // Same rotation within maxAngleDegrees (treats q and -q as equal).
    static bool Approximately(const Quaternion& a, const Quaternion& b, float maxAngleDegrees = 1e-3f) {
        return Angle(a, b) <= maxAngleDegrees;
    }

    constexpr Quaternion& operator*=(const Quaternion& r);
};

// lhs * rhs applies rhs first, then lhs.
constexpr Quaternion operator*(const Quaternion& l, const Quaternion& r) {
    return {l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y,
            l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
            l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x,
            l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
}
constexpr Quaternion& Quaternion::operator*=(const Quaternion& r) { return *this = *this * r; }

// Rotates point p by q (q assumed unit).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& p) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
            (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
            (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z};
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace engine
