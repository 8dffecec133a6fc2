/*
 * Plays a fixed list of offsets over the life of a tween, either added to a vector or applied on
 * top of a local rotation. ShakePath and PunchPath build the list before the tween is constructed,
 * and both end it with zero, which is what brings the value home. Startup records the base value,
 * and Apply combines the offset for the current moment with that base rather than with the last
 * value written, so errors do not add up from frame to frame.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {

// More points than this is a mistake in the settings, not a shake.
constexpr double kMaxPoints = 10000;

// 10 shakes a second for 0.5 s give 5 points. A NaN duration counts as 0, because std::max returns
// its first argument when the comparison fails. The clamp works in double because casting an
// out-of-range value to int is undefined.
int PointCount(float duration, int vibrato, int least) {
    double shakes = std::round(static_cast<double>(std::max(1, vibrato)) * std::max(0.0f, duration));
    return static_cast<int>(std::clamp(shakes, static_cast<double>(least), kMaxPoints));
}

Vector3 CheckedStrength(const Vector3& v, const char* what) {
    if (tweenvalue::Finite(v)) return v;
    Log::Error(std::string("tween: ") + what + " is not a number; nothing moves");
    return Vector3::zero();
}

Vector3 Perpendicular(const Vector3& v) {
    Vector3 axis = Vector3::Cross(v, Random::onUnitSphere()).normalized();
    // A random vector parallel to v gives a zero cross product; a non-zero v cannot be parallel to
    // both right and up.
    if (axis == Vector3::zero()) axis = Vector3::Cross(v, Vector3::right()).normalized();
    if (axis == Vector3::zero()) axis = Vector3::Cross(v, Vector3::up()).normalized();
    return axis;
}

}  // namespace

ShakeTween::ShakeTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       std::vector<Vector3> path, float duration)
    : getter_(std::move(getter)), setter_(std::move(setter)), path_(std::move(path)) {
    duration_ = SanitizeSeconds(duration, "duration");
    ease_ = Ease::Linear;
    // Startup calls getter_ without testing it, and calling an empty std::function throws.
    if (!getter_ || !setter_) {
        Log::Error("tween: a shake needs both a getter and a setter");
        MarkDead();
    }
}

ShakeTween::ShakeTween(Transform* transform, std::vector<Vector3> path, float duration)
    : transform_(transform), path_(std::move(path)) {
    duration_ = SanitizeSeconds(duration, "duration");
    ease_ = Ease::Linear;
}

TweenHandle ShakeTween::SetSnapping(bool snapping) {
    snapping_ = snapping;
    return Self();
}

std::vector<Vector3> ShakeTween::ShakePath(float duration, const Vector3& strength, int vibrato, float randomness,
                                           bool fadeOut) {
    const Vector3 s = CheckedStrength(strength, "shake strength");
    const float spread = std::isnan(randomness) ? 90.0f : std::clamp(randomness, 0.0f, 180.0f);
    const int n = PointCount(duration, vibrato, 2);
    std::vector<Vector3> points(static_cast<size_t>(n));
    Vector3 dir = Random::onUnitSphere();
    for (int k = 0; k + 1 < n; ++k) {
        // With n = 5 the factors are 1, 0.75, 0.5 and 0.25. The minimum of 2 points keeps n - 1
        // above zero.
        float decay = fadeOut ? static_cast<float>(n - 1 - k) / static_cast<float>(n - 1) : 1.0f;
        points[static_cast<size_t>(k)] = Vector3::Scale(dir, s) * decay;
        // Next one goes back the other way, turned by a random angle.
        Vector3 back = -dir;
        dir = (Quaternion::AngleAxis(Random::Range(-spread, spread), Perpendicular(back)) * back).normalized();
        if (dir == Vector3::zero()) dir = back;
    }
    points.back() = Vector3::zero();
    return points;
}

std::vector<Vector3> ShakeTween::PunchPath(float duration, const Vector3& punch, int vibrato, float elasticity) {
    const Vector3 p = CheckedStrength(punch, "punch");
    const float back = std::isnan(elasticity) ? 1.0f : std::clamp(elasticity, 0.0f, 1.0f);
    const int n = PointCount(duration, vibrato, 1);
    std::vector<Vector3> points(static_cast<size_t>(n) + 1);
    for (int k = 0; k < n; ++k) {
        float size = static_cast<float>(n - k) / static_cast<float>(n);
        // With n = 4 and elasticity 0.5 the factors are 1, -0.375, 0.5 and -0.125, before the
        // closing zero.
        points[static_cast<size_t>(k)] = p * (k % 2 == 0 ? size : -size * back);
    }
    points.back() = Vector3::zero();
    return points;
}

bool ShakeTween::Startup() {
    if (transform_) baseRotation_ = transform_->localRotation();
    else base_ = getter_();
    return true;
}

Vector3 ShakeTween::OffsetAt(float ratio) const {
    if (path_.empty()) return Vector3::zero();
    const size_t n = path_.size();
    float f = std::clamp(ratio, 0.0f, 1.0f) * static_cast<float>(n);
    // With 5 points and ratio 0.5, f is 2.5, so the result lies halfway between path_[1] and
    // path_[2]. At ratio 1 the min holds k at 4 and u becomes 1, which lands exactly on the last
    // point.
    size_t k = std::min(n - 1, static_cast<size_t>(f));
    float u = std::min(1.0f, f - static_cast<float>(k));
    Vector3 from = k == 0 ? Vector3::zero() : path_[k - 1];
    return Vector3::LerpUnclamped(from, path_[k], u);
}

void ShakeTween::Apply(int loop, double pos, bool) {
    Vector3 offset = OffsetAt(EasedRatio(loop, pos));
    if (transform_) {
        transform_->SetLocalRotation(baseRotation_ * Quaternion::Euler(offset));
        return;
    }
    Vector3 v = base_ + offset;
    if (setter_) setter_(snapping_ ? tweenvalue::Snap(v) : v);
}

// Frees what the closures captured even while somebody still holds the handle. setter_ is empty
// afterwards, which Apply tests for.
void ShakeTween::ReleasePayload() {
    getter_ = nullptr;
    setter_ = nullptr;
}

}  // namespace engine
