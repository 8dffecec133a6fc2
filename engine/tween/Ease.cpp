/*
 * Turns tween progress into an eased share through pure functions that keep no state between
 * calls. Evaluate cleans the progress first, then either computes the curve in place or fills in
 * default parameters and hands over to a helper for the elastic, bounce, power and flash shapes.
 * The helpers rely on that and do not clamp progress themselves. In-out curves are built from two
 * half-size pieces that meet at 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine::Easing {

namespace {

constexpr float kPi = Mathf::PI;
constexpr float kHalfPi = Mathf::PI * 0.5f;
constexpr float kTwoPi = Mathf::PI * 2.0f;

// NaN alone means "not given", so an explicit 0 is kept.
float Or(float value, float fallback) { return std::isnan(value) ? fallback : value; }

// Four parabolas joined end to end. Each added constant is the low point of its arc, chosen so
// that the arcs meet at 1: at t = 1/2.75 the first gives 7.5625 / 2.75² = 1, and the second dips
// to 0.75 at t = 1.5/2.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Phase shift that makes the sine start from rest at the given amplitude.
float ElasticShift(float& amplitude, float period) {
    // Below 1, asin(1 / amplitude) has no real result. The amplitude is raised through the
    // reference because the caller multiplies by it afterwards; a quarter period is what the
    // general formula gives for amplitude 1.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

float InElastic(float t, float a, float p) {
    // The ends are returned exactly, since the decaying exponential never reaches zero: 2^-10
    // still leaves about 0.001.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = ElasticShift(a, p);
    t -= 1.0f;
    return -(a * std::exp2(10.0f * t) * std::sin((t - s) * kTwoPi / p));
}

float OutElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = ElasticShift(a, p);
    return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

float InOutElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = ElasticShift(a, p);
    // Progress becomes -1..1 so both halves share one wave. In the middle the wave is -1, so the
    // first half gives 0.5 and the second -0.5 + 1 = 0.5, without a jump.
    t = t * 2.0f - 1.0f;
    float wave = a * std::sin((t - s) * kTwoPi / p);
    if (t < 0.0f) return -0.5f * std::exp2(10.0f * t) * wave;
    return 0.5f * std::exp2(-10.0f * t) * wave + 1.0f;
}

float InOutPower(float t, int n) {
    // The factor makes this half end at 0.5: for n = 3, 4 * 0.5³ = 0.5.
    if (t < 0.5f) return std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n));
    return 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) * 0.5f;
}

float Flash(Ease ease, float t, float tripsParam, float damping) {
    int trips = static_cast<int>(std::lround(Mathf::Clamp(tripsParam, 1.0f, 1000.0f)));
    if (trips < 1) trips = 1;
    float scaled = t * static_cast<float>(trips);
    // At t = 1 the floor equals trips, one past the last index. Capping it keeps the last trip
    // with u = 1: three trips give k = 2, u = 1 and not k = 3, u = 0.
    int k = Mathf::Min(trips - 1, static_cast<int>(std::floor(scaled)));
    float u = scaled - static_cast<float>(k);
    float s = u;
    switch (ease) {
        case Ease::InFlash: s = u * u; break;
        case Ease::OutFlash: s = 1.0f - (1.0f - u) * (1.0f - u); break;
        case Ease::InOutFlash: s = u < 0.5f ? 2.0f * u * u : 1.0f - (2.0f - 2.0f * u) * (2.0f - 2.0f * u) * 0.5f; break;
        default: break;
    }
    // Odd-numbered trips run backwards, from the end value to the start.
    float r = (k % 2 == 0) ? s : 1.0f - s;
    float p = Mathf::Clamp(damping, -1.0f, 1.0f);
    if (p >= 0.0f) {
        // Swings settle onto where the last trip ends.
        float end = (trips % 2 == 1) ? 1.0f : 0.0f;
        // With two trips and damping 1, halfway through r is 1 and end is 0, so the peak is cut to
        // 0.5.
        return end + (r - end) * (1.0f - p * t);
    }
    // Swings start small around the start and grow.
    return r * (1.0f + p * (1.0f - t));
}

}  // namespace

float Evaluate(Ease ease, float t, const EaseParams& params) {
    // NaN fails every ordered comparison, so it is turned into the start value before clamping.
    if (std::isnan(t)) t = 0.0f;
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint: return InOutPower(t, 5);
        // Without the end checks, t = 0 would give 2^-10 and not 0.
        case Ease::InExpo: return t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : std::exp2(10.0f * t - 10.0f));
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(Mathf::Max(0.0f, 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t))) + 1.0f) * 0.5f;
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic: {
            float a = Or(params.overshoot, kElasticAmplitude);
            float p = Or(params.period, ease == Ease::InOutElastic ? kElasticInOutPeriod : kElasticPeriod);
            // The period is a divisor in the elastic formulas, so zero and negative values fall
            // back to the default.
            if (!(p > 0.0f)) p = ease == Ease::InOutElastic ? kElasticInOutPeriod : kElasticPeriod;
            if (ease == Ease::InElastic) return InElastic(t, a, p);
            if (ease == Ease::OutElastic) return OutElastic(t, a, p);
            return InOutElastic(t, a, p);
        }
        case Ease::InBack: {
            float s = Or(params.overshoot, kBackOvershoot);
            // Negative while t < s / (s + 1), about 0.63 with the default, which is the pull back
            // before the move.
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            float s = Or(params.overshoot, kBackOvershoot);
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            float s = Or(params.overshoot, kBackOvershoot) * 1.525f;
            float u = t * 2.0f;
            // At the middle this gives (s + 1 - s) * 0.5 = 0.5 whatever s is, matching the start
            // of the second half.
            if (u < 1.0f) return u * u * ((s + 1.0f) * u - s) * 0.5f;
            u -= 2.0f;
            return (u * u * ((s + 1.0f) * u + s) + 2.0f) * 0.5f;
        }
        // The other bounces reuse OutBounce, mirrored in both time and value.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return Flash(ease, t, Or(params.overshoot, kFlashTrips), Or(params.period, kFlashDamping));
    }
    // Reached only by a value outside the enumerators, which then behaves as linear.
    return t;
}

}  // namespace engine::Easing
