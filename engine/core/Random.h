#pragma once
// Global game random numbers: one std::mt19937 (seeded 0 until InitState) behind a
// static API. Tests may inject a raw 32-bit source with SetSource. Not thread-safe: use from the
// main thread only (or own a std::mt19937 yourself).
#include <cstdint>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Random {
public:
    // Reseeds the default engine (does not remove an injected source).
    static void InitState(uint32_t seed);
    // Replace the 32-bit source (an empty function restores the engine).
    static void SetSource(std::function<uint32_t()> source);
    static void ResetSource();
    // Raw 32 uniformly random bits from the current source.
    static uint32_t NextUInt();

    // Uniform int in [min, maxExclusive); returns min when maxExclusive <= min.
    // Uses a 64-bit multiply-shift (bias below 2^-32 * range, no retries).
    static int Range(int min, int maxExclusive);
    // Uniform float in [min, max] (both inclusive; order of the arguments does not matter).
    static float Range(float min, float max);
    // Uniform float in [0, 1], both inclusive.
    static float value();

    // Each uses a fixed number of draws (no rejection loops).
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    // Uniformly distributed rotation.
    static Quaternion rotation();
    // Random colour from HSV ranges (all 0..1); alpha in [alphaMin, alphaMax].
    static Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                          float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                          float alphaMin = 1.0f, float alphaMax = 1.0f);

    Random() = delete;
};

}  // namespace engine
