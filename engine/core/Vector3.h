/*
 * Arithmetic and geometry on three floats, adding cross products, plane projection and spherical
 * interpolation to what Vector2 offers. SlerpUnclamped and the stream operator have their bodies
 * in Vector3.cpp; the rest is inline. Order within the header matters: the Vector2 conversion
 * needs Vector3 complete, and the body of SmoothDamp uses the free operators, so both follow the
 * class. The caller holds the velocity of SmoothDamp between calls.
 */
#pragma once
// 3D vector. Y is up and the frame is left-handed: right = +X, up = +Y, forward = +Z.
// Cross uses the ordinary formula, so Cross(right, up) == forward, Cross(up, forward) == right
// and Cross(forward, right) == up.
#include <cassert>
#include <cmath>
#include <iosfwd>

#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Not explicit, so {x, y} converts to a Vector3 by itself, while a Vector2 has to be converted
    // by name.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // z = 0.
    explicit constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr void Set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }
    // Enough for comparing lengths, without the cost of a square root.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Zero vector when the magnitude is <= 1e-5.
    Vector3 normalized() const {
        float m = magnitude();
        // A NaN length fails the comparison too and gives zero.
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Exact comparison; see Approximately.
    constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    // A NaN component makes a vector unequal even to itself.
    constexpr bool operator!=(const Vector3& o) const { return !(*this == o); }

    // True if |a-b| < eps (squared distance < eps^2; default 1e-10).
    static constexpr bool Approximately(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
        float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        // Strict, so eps = 0 rejects even identical vectors.
        return dx * dx + dy * dy + dz * dz < eps * eps;
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Standard formula; in the left-handed frame Cross(up, forward) == right.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Swapping a and b flips the sign, and parallel inputs give zero. For Cross(right, up), z
        // is 1 * 1 - 0 * 0 = 1 and the others are 0, hence forward.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) {
        float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        float dx = target.x - current.x, dy = target.y - current.y, dz = target.z - current.z;
        float sq = dx * dx + dy * dy + dz * dz;
        // The zero test guards the division below, which a negative delta would otherwise reach
        // with equal points.
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // A negative delta makes s negative and moves away from target. From the origin to (2, 3,
        // 6), distance 7, a delta of 3.5 gives s = 0.5 and (1, 1.5, 3).
        float s = maxDistanceDelta / std::sqrt(sq);
        return {current.x + dx * s, current.y + dy * s, current.z + dz * s};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Unsigned angle in degrees, 0..180. 0 if either vector is (near) zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the cosine of parallel vectors slightly past 1, where acos gives NaN.
        float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
        return std::acos(d) * Mathf::Rad2Deg;
    }
    // Angle in -180..180, positive when from->to turns clockwise looking down -axis
    // (i.e. the same sense as Quaternion::AngleAxis(angle, axis)). SignedAngle(forward, right, up) == 90.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        // Just the sign of the dot counts, so axis need not be unit, and the size is the full
        // angle between the vectors, not the one seen along axis. For forward and right the cross
        // is up: axis up gives 90, axis down -90.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        float sq = Dot(onNormal, onNormal);
        if (sq < 1e-30f) return zero();
        float d = Dot(v, onNormal) / sq;
        return {onNormal.x * d, onNormal.y * d, onNormal.z * d};
    }
    // planeNormal need not be unit: for (1, 2, 3) and normal (0, 5, 0), p is (0, 2, 0), leaving
    // (1, 0, 3). A near-zero normal returns v unchanged, because Project then yields zero.
    static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        Vector3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    // inNormal must be unit, since its length enters the result squared: (1, -1, 0) off (0, 1, 0)
    // gives (1, 1, 0), but off (0, 2, 0) it would give (1, 7, 0).
    static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
        float f = -2.0f * Dot(inNormal, inDirection);
        return {f * inNormal.x + inDirection.x, f * inNormal.y + inDirection.y,
                f * inNormal.z + inDirection.z};
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        float sq = v.sqrMagnitude();
        // A zero vector never gets past this test, so the division below has a non-zero length.
        // Expects maxLength >= 0, as squaring drops the sign.
        if (sq > maxLength * maxLength) {
            float s = maxLength / std::sqrt(sq);
            return {v.x * s, v.y * s, v.z * s};
        }
        return v;
    }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    // Together with Min this gives the opposite corners of the axis-aligned box around two points.
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Vector version of Mathf::SmoothDamp. deltaTime <= 0 returns current unchanged.
    static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    // Spherical interpolation of direction, linear interpolation of magnitude. t is clamped.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Turns a towards b by t times the angle between them and scales the length separately: (2, 0,
    // 0) to (0, 4, 0) at t = 0.5 turns 45 degrees at length 3, about (2.12, 2.12, 0). Falls back
    // to a straight lerp when either input is near zero, and to a normalized lerp when the
    // directions nearly agree. Exactly opposite inputs define no plane, so one is picked.
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
};

constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator/(const Vector3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }

// Example along one axis: current 0, target 10, velocity 0, smoothTime 1, deltaTime 0.5 and a
// large maxSpeed give omega = 2, exp = 0.368, change = -10 and temp = -10. The velocity becomes 20
// * 0.368 = 7.37 and the result 10 - 20 * 0.368 = 2.63.
inline Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity,
                                   float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sq = change.sqrMagnitude();
    // With maxSpeed 4 in the example above, change shrinks to -4 and the working target to 4, so
    // this step reaches just 1.05.
    if (sq > maxChange * maxChange) change = change * (maxChange / std::sqrt(sq));
    target = current - change;
    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 out = target + (change + temp) * exp;
    // Tests against the real target, not the shortened one, so a speed-limited step is not
    // mistaken for an overshoot.
    if (Dot(originalTo - current, out - originalTo) > 0.0f) {
        out = originalTo;
        currentVelocity = zero();
    }
    return out;
}

std::ostream& operator<<(std::ostream& os, const Vector3& v);

}  // namespace engine
