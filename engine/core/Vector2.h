/*
 * Float-pair arithmetic and the geometry built on it: lengths, angles, projection, interpolation
 * and damped following. The helpers keep no state between calls; the velocity SmoothDamp works on
 * belongs to the caller, who passes the same variable back on the next step. normalized, Angle and
 * Project cut off near-zero lengths, while the division operators divide unchecked. The conversion
 * from Vector3 is only declared here, so code that calls it needs Vector3.h as well.
 */
#pragma once
// 2D vector (x right, y up). Header-only except for operator<<.
#include <cassert>
#include <cmath>
#include <iosfwd>

#include "engine/core/Mathf.h"

namespace engine {

// Vector3.h includes this header, so including it here would be circular.
struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z. Defined in Vector3.h.
    explicit constexpr Vector2(const Vector3& v);

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // With asserts compiled out, an index other than 0 reaches y.
    constexpr float& operator[](int i) { assert(i >= 0 && i < 2); return i == 0 ? x : y; }
    constexpr float operator[](int i) const { assert(i >= 0 && i < 2); return i == 0 ? x : y; }

    constexpr void Set(float x_, float y_) { x = x_; y = y_; }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Zero vector when the magnitude is <= 1e-5.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : zero();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // s is a copy, so v /= v.x divides both components by the old x. A zero s gives infinities or
    // NaN.
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
    // Exact comparison; see Approximately.
    constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }

    // True if |a-b| < eps (squared distance < eps^2; default 1e-10).
    static constexpr bool Approximately(const Vector2& a, const Vector2& b, float eps = 1e-5f) {
        float dx = a.x - b.x, dy = a.y - b.y;
        return dx * dx + dy * dy < eps * eps;
    }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) {
        float dx = a.x - b.x, dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    // t outside 0..1 extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Steps along the line to target without passing it; a negative delta moves away from it. From
    // (0, 0) to (3, 4) with delta 2, d is 5 and the result (1.2, 1.6); with delta 5 or more it is
    // target itself.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        float dx = target.x - current.x, dy = target.y - current.y;
        float sq = dx * dx + dy * dy;
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float d = std::sqrt(sq);
        return {current.x + dx / d * maxDistanceDelta, current.y + dy / d * maxDistanceDelta};
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Perpendicular rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Unsigned angle in degrees, 0..180. 0 if either vector is (near) zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
        return std::acos(d) * Mathf::Rad2Deg;
    }
    // Signed angle in degrees, -180..180; positive is counter-clockwise.
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        // The 2D cross product supplies the direction of the turn: (1, 0) to (0, 1) gives +1 and
        // so 90, the reverse -90. For opposite vectors it can be 0, and then Mathf::Sign(0)
        // settles the result.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    // Dividing by the squared length means onNormal need not be unit: (3, 4) onto (2, 0) has sq =
    // 4 and d = 6 / 4 = 1.5, giving (3, 0).
    static constexpr Vector2 Project(const Vector2& v, const Vector2& onNormal) {
        float sq = Dot(onNormal, onNormal);
        if (sq < 1e-30f) return zero();
        float d = Dot(v, onNormal) / sq;
        return {onNormal.x * d, onNormal.y * d};
    }
    // inNormal must have length 1, as nothing here normalizes it. (1, -1) off (0, 1) has f = 2 and
    // comes out as (1, 1).
    static constexpr Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal) {
        float f = -2.0f * Dot(inNormal, inDirection);
        return {f * inNormal.x + inDirection.x, f * inNormal.y + inDirection.y};
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        float sq = v.sqrMagnitude();
        if (sq > maxLength * maxLength) {
            float s = maxLength / std::sqrt(sq);
            return {v.x * s, v.y * s};
        }
        return v;
    }
    // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Vector version of Mathf::SmoothDamp. deltaTime <= 0 returns current unchanged.
    static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime) {
        // Written as a negation so that a NaN deltaTime returns here too; currentVelocity stays
        // untouched.
        if (!(deltaTime > 0.0f)) return current;
        // Keeps omega finite when smoothTime is zero or negative.
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float x = omega * deltaTime;
        // Approximates e^-x without calling std::exp: at x = 1 it gives 1 / 2.715 = 0.3683 against
        // 0.3679.
        float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float cx = current.x - target.x, cy = current.y - target.y;
        Vector2 originalTo = target;
        float maxChange = maxSpeed * smoothTime;
        float sq = cx * cx + cy * cy;
        // Shortens the gap but keeps its direction, which limits the speed: with maxSpeed 10 and
        // smoothTime 0.5, a gap of 20 is treated as 5.
        if (sq > maxChange * maxChange) {
            float mag = std::sqrt(sq);
            cx = cx / mag * maxChange;
            cy = cy / mag * maxChange;
        }
        // Moves the working target to match the shortened gap; the real one stays in originalTo
        // for the overshoot test.
        target.x = current.x - cx;
        target.y = current.y - cy;
        // tx and ty need the old velocity, so they come before it is overwritten.
        float tx = (currentVelocity.x + omega * cx) * deltaTime;
        float ty = (currentVelocity.y + omega * cy) * deltaTime;
        currentVelocity.x = (currentVelocity.x - omega * tx) * exp;
        currentVelocity.y = (currentVelocity.y - omega * ty) * exp;
        Vector2 out(target.x + (cx + tx) * exp, target.y + (cy + ty) * exp);
        float ox = originalTo.x - current.x, oy = originalTo.y - current.y;
        // Positive when out lies beyond the real target as seen from current. Landing on the
        // target and clearing the velocity keeps the motion from swinging past it.
        if (ox * (out.x - originalTo.x) + oy * (out.y - originalTo.y) > 0.0f) {
            out = originalTo;
            currentVelocity = zero();
        }
        return out;
    }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
// Component-wise.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& a) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator/(const Vector2& a, float s) { return {a.x / s, a.y / s}; }

std::ostream& operator<<(std::ostream& os, const Vector2& v);

}  // namespace engine
