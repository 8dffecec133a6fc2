/*
 * Turns one shared stream of 32-bit numbers into ranges, points, rotations and colours. All draws
 * pass through NextUInt, so an injected source steers every result. Because the stream is shared,
 * adding, removing or reordering draws changes what later callers receive for the same seed.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>
#include <utility>

namespace engine {

namespace {

struct RandomState {
    std::mt19937 engine{0u};
    std::function<uint32_t()> source;
};

RandomState& State() {
    // Built on first use, so it is ready even when called during static initialisation.
    static RandomState s;
    return s;
}

}  // namespace

void Random::InitState(uint32_t seed) { State().engine.seed(seed); }

void Random::SetSource(std::function<uint32_t()> source) { State().source = std::move(source); }

// The engine does not advance while a source is injected, so it resumes from where it stood.
void Random::ResetSource() { State().source = nullptr; }

uint32_t Random::NextUInt() {
    RandomState& s = State();
    return s.source ? s.source() : static_cast<uint32_t>(s.engine());
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widening first matters because the difference of two ints can overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(min));
    // Scales the draw to the span: 0x80000000 with a span of 6 gives 3. The offset stays below
    // span, so maxExclusive is never returned.
    uint64_t offset = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(offset));
}

float Random::value() {
    // 24 random bits -> [0, 1] inclusive; every result is exactly representable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    float r = min + (max - min) * value();
    float lo = Mathf::Min(min, max), hi = Mathf::Max(min, max);
    return Mathf::Clamp(r, lo, hi);
}

Vector2 Random::insideUnitCircle() {
    // Area grows with the radius squared, so the root prevents crowding at the centre: a draw of
    // 0.25 gives radius 0.5, which encloses a quarter of the disc.
    float r = std::sqrt(value());
    float a = value() * 2.0f * Mathf::PI;
    return {r * std::cos(a), r * std::sin(a)};
}

Vector3 Random::onUnitSphere() {
    // Equal slices of height cover equal areas of a sphere, so a uniform z spreads points evenly.
    float z = value() * 2.0f - 1.0f;
    float a = value() * 2.0f * Mathf::PI;
    float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::insideUnitSphere() {
    Vector3 d = onUnitSphere();
    // Volume grows with the radius cubed, so a draw of 0.125 maps to radius 0.5.
    return d * std::cbrt(value());
}

Quaternion Random::rotation() {
    // Shoemake's uniform random unit quaternion.
    float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).normalized();
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
    float h = Mathf::Lerp(hueMin, hueMax, value());
    float s = Mathf::Lerp(saturationMin, saturationMax, value());
    float v = Mathf::Lerp(valueMin, valueMax, value());
    Color c = Color::HSVToRGB(h, s, v);
    // Alpha is drawn last, even when its range is a single value, keeping four draws per colour.
    c.a = Mathf::Lerp(alphaMin, alphaMax, value());
    return c;
}

}  // namespace engine
