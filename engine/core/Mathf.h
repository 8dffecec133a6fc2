#pragma once
// Scalar math helpers. Angles are in degrees unless a name says otherwise.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive subnormal float, NOT FLT_EPSILON.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
constexpr int Abs(int v) { return v < 0 ? -v : v; }

constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr int Min(int a, int b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr int Max(int a, int b) { return a > b ? a : b; }
// Empty list returns 0.
constexpr float Min(std::initializer_list<float> v) {
    if (v.size() == 0) return 0.0f;
    float r = *v.begin();
    for (float f : v) r = f < r ? f : r;
    return r;
}
constexpr int Min(std::initializer_list<int> v) {
    if (v.size() == 0) return 0;
    int r = *v.begin();
    for (int f : v) r = f < r ? f : r;
    return r;
}
constexpr float Max(std::initializer_list<float> v) {
    if (v.size() == 0) return 0.0f;
    float r = *v.begin();
    for (float f : v) r = f > r ? f : r;
    return r;
}
constexpr int Max(std::initializer_list<int> v) {
    if (v.size() == 0) return 0;
    int r = *v.begin();
    for (int f : v) r = f > r ? f : r;
    return r;
}

constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Returns 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Returns 1 for 0 (and for +0/-0).
constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

inline float Sqrt(float f) { return std::sqrt(f); }
inline float Pow(float f, float p) { return std::pow(f, p); }
inline float Exp(float p) { return std::exp(p); }
inline float Log(float f) { return std::log(f); }
inline float Log(float f, float base) { return std::log(f) / std::log(base); }
inline float Log10(float f) { return std::log10(f); }
inline float Sin(float f) { return std::sin(f); }
inline float Cos(float f) { return std::cos(f); }
inline float Tan(float f) { return std::tan(f); }
inline float Asin(float f) { return std::asin(f); }
inline float Acos(float f) { return std::acos(f); }
inline float Atan(float f) { return std::atan(f); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Floor(float f) { return std::floor(f); }
inline float Ceil(float f) { return std::ceil(f); }

// Banker's rounding (halves go to the even neighbour), like C# Math.Round.
inline float Round(float f) {
    float fl = std::floor(f);
    float diff = f - fl;  // exact for all finite floats
    if (diff < 0.5f) return fl;
    if (diff > 0.5f) return fl + 1.0f;
    return std::fmod(fl, 2.0f) == 0.0f ? fl : fl + 1.0f;
}

namespace detail {
// Float -> int without UB: saturates out-of-range values; NaN gives INT_MIN (like C# on x86).
inline int SaturatingToInt(float f) {
    if (!(f >= -2147483648.0f)) return std::numeric_limits<int>::min();  // also NaN
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(f);
}
}  // namespace detail

inline int FloorToInt(float f) { return detail::SaturatingToInt(std::floor(f)); }
inline int CeilToInt(float f) { return detail::SaturatingToInt(std::ceil(f)); }
inline int RoundToInt(float f) { return detail::SaturatingToInt(Round(f)); }

// Loops t so it is never larger than length and never smaller than 0.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}
// Shortest signed difference target - current, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
// Lerp that takes the short way round 360 degrees. t is clamped.
inline float LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}
constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float deltaAngle = DeltaAngle(current, target);
    if (-maxDelta < deltaAngle && deltaAngle < maxDelta) return target;
    return MoveTowards(current, current + deltaAngle, maxDelta);
}
// Hermite interpolation between from and to; t is clamped.
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Critically damped spring towards target (Game Programming Gems 4, 1.10).
// deltaTime <= 0 leaves current and velocity untouched.
inline float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

// |a-b| is below a relative tolerance of 1e-6 (or a tiny absolute one).
constexpr bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
// Smallest power of two >= value. Returns 0 for value <= 0 or when the result would exceed 2^30.
constexpr int NextPowerOfTwo(int value) {
    if (value <= 0 || value > (1 << 30)) return 0;
    uint32_t v = static_cast<uint32_t>(value) - 1u;
    v |= v >> 1; v |= v >> 2; v |= v >> 4; v |= v >> 8; v |= v >> 16;
    return static_cast<int>(v + 1u);
}
// Nearest power of two (ties go up). Returns 0 for value <= 0; 2^30 for values above it.
constexpr int ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    if (value >= (1 << 30)) return 1 << 30;
    int next = NextPowerOfTwo(value);
    int prev = next >> 1;
    return (value - prev < next - value) ? prev : next;
}

// Deterministic 2D gradient (Perlin) noise mapped into [0, 1]; 0.5 at integer lattice points.
float PerlinNoise(float x, float y);

}  // namespace engine::Mathf
