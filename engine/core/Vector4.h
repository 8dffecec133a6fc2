/*
 * Four-float value type whose arithmetic, lengths and comparisons treat w exactly like x, y and z.
 * Length-based methods build on sqrMagnitude, while Lerp clamps t and hands over to LerpUnclamped.
 * Methods return new values, except Set, Normalize, the compound operators and writes through the
 * fields or the mutable index, which change the vector in place.
 */
#pragma once
// 4D vector (homogeneous coordinates, shader parameters).
#include <cassert>
#include <cmath>
#include <iosfwd>

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Leaves w at 0, so a translation in a 4x4 matrix would not affect the result.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    // w = 0; use Vector4(v, 1) for a point.
    explicit constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    explicit constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Drops w without dividing by it, so a projected point needs its perspective divide done
    // separately.
    constexpr Vector3 xyz() const { return {x, y, z}; }
    constexpr Vector2 xy() const { return {x, y}; }

    // The range is checked only by the assert; with NDEBUG defined, any index other than 0, 1 or 2
    // reaches w.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    constexpr void Set(float x_, float y_, float z_, float w_) { x = x_; y = y_; z = z_; w = w_; }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Zero vector when the magnitude is <= 1e-5.
    Vector4 normalized() const {
        // (0, 3, 0, 4) has m = 5 and becomes (0, 0.6, 0, 0.8). A NaN length fails the comparison
        // and also gives zero.
        float m = magnitude();
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : zero();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(const Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4& operator-=(const Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
    // Exact comparison: rounding differences count, 0 equals -0, and a NaN component makes a
    // vector unequal even to itself.
    constexpr bool operator==(const Vector4& o) const {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }
    constexpr bool operator!=(const Vector4& o) const { return !(*this == o); }

    // Tests the length of the whole difference, not each component, squared on both sides to avoid
    // a root. The comparison is strict, so eps = 0 rejects even identical vectors.
    static constexpr bool Approximately(const Vector4& a, const Vector4& b, float eps = 1e-5f) {
        Vector4 d(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
        return d.sqrMagnitude() < eps * eps;
    }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
    }
    // t outside 0..1 extrapolates: from 2 to 6, t = 1.5 gives 8.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
        Vector4 d(target.x - current.x, target.y - current.y, target.z - current.z, target.w - current.w);
        float sq = d.sqrMagnitude();
        // Returning target itself makes arrival exact and prevents overshoot. The zero test also
        // keeps a negative step from dividing by zero when both points coincide.
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // A negative step gives a negative s and moves away from target. From the origin to (3, 0,
        // 0, 4) with step 1, sq = 25 and s = 0.2, giving (0.6, 0, 0, 0.8).
        float s = maxDistanceDelta / std::sqrt(sq);
        return {current.x + d.x * s, current.y + d.y * s, current.z + d.z * s, current.w + d.w * s};
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Dividing by the squared length means onNormal need not be unit length: (3, 4, 0, 0) onto (2,
    // 0, 0, 0) has sq = 4 and k = 1.5, giving (3, 0, 0, 0).
    static constexpr Vector4 Project(const Vector4& v, const Vector4& onNormal) {
        float sq = Dot(onNormal, onNormal);
        // Compares a squared length, so directions shorter than about 1e-15 yield zero instead of
        // a division by almost nothing.
        if (sq < 1e-30f) return zero();
        float k = Dot(v, onNormal) / sq;
        return {onNormal.x * k, onNormal.y * k, onNormal.z * k, onNormal.w * k};
    }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator*(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator*(float s, const Vector4& a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
// A zero divisor is not checked; under IEEE floats it yields infinities or NaN.
constexpr Vector4 operator/(const Vector4& a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }

std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace engine
