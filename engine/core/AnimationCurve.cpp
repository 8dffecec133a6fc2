/*
 * Stores a float curve as keyframes, samples it and converts it to and from scene JSON. The code
 * rests on one invariant: keys_ holds finite times and values in strictly increasing time order,
 * set up by SetKeys for whole lists and kept by AddKey, MoveKey and RemoveKey for single edits.
 * Evaluate maps a time outside the keys back into their range by wrap mode, then EvaluateInside
 * blends the two surrounding keys. Read passes parsed keys through SetKeys, so file data meets the
 * same filter.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {

// A NaN time would break the ordering that sorting and both binary searches depend on, because
// every comparison with NaN is false.
bool Finite(const Keyframe& k) {
    // Tangents may be infinite (steps) but not NaN.
    return std::isfinite(k.time) && std::isfinite(k.value) && !std::isnan(k.inTangent) &&
           !std::isnan(k.outTangent);
}

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent && a.outTangent == b.outTangent;
}

// Compares floats exactly, without tolerance. Infinite tangents of the same sign are equal, so
// step keys match.
bool operator==(const AnimationCurve& a, const AnimationCurve& b) {
    return a.keys_ == b.keys_ && a.preWrapMode == b.preWrapMode && a.postWrapMode == b.postWrapMode;
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) { SetKeys(std::vector<Keyframe>(keys)); }

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_.clear();
    // Unusable keys must go before the sort, since ByTime is not a valid ordering once a NaN is
    // present.
    size_t dropped = std::erase_if(keys, [](const Keyframe& k) { return !Finite(k); });
    // Stability decides which duplicate survives: among equal times the key given first stays
    // first, and the loop below keeps that one.
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    for (const Keyframe& k : keys) {
        if (!keys_.empty() && keys_.back().time == k.time) {
            ++dropped;
            continue;
        }
        keys_.push_back(k);
    }
    if (dropped > 0)
        Log::Warning("animation curve: dropped " + std::to_string(dropped) +
                     " key(s) that were not finite or repeated a time");
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!Finite(key)) return -1;
    // The first key not earlier than the new one is both the only possible clash and the insertion
    // point. With times 0, 1, 3, adding 2 stops at 3 and returns index 2.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    // Rejecting a non-finite key before the erase leaves a time clash as the only reason for
    // AddKey to fail below.
    if (index < 0 || index >= length() || !Finite(key)) return -1;
    Keyframe old = keys_[static_cast<size_t>(index)];
    keys_.erase(keys_.begin() + index);
    int at = AddKey(key);
    if (at < 0) AddKey(old);  // clash: keep the curve as it was
    return at;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // A single key has no span to wrap over, and a NaN time would slip past both range tests
    // below.
    if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
    const float first = keys_.front().time;
    const float last = keys_.back().time;
    const float span = last - first;
    if (time < first) {
        // An infinite time has no position within a cycle, so it holds the end value in any wrap
        // mode.
        if (preWrapMode == WrapMode::Clamp || !std::isfinite(time)) return keys_.front().value;
        time = preWrapMode == WrapMode::Loop ? first + Mathf::Repeat(time - first, span)
                                             : first + Mathf::PingPong(time - first, span);
    } else if (time > last) {
        if (postWrapMode == WrapMode::Clamp || !std::isfinite(time)) return keys_.back().value;
        // The offset is measured from the first key even past the end, which keeps cycles aligned.
        // With keys at 1 and 3, time 3.5 gives an offset of 2.5 over a span of 2.
        time = postWrapMode == WrapMode::Loop ? first + Mathf::Repeat(time - first, span)
                                              : first + Mathf::PingPong(time - first, span);
    }
    return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
    // Finds the first key strictly after time, so a time exactly on a key belongs to the segment
    // starting there. On the last key the search returns end, which is handled below before next
    // is dereferenced.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys_.begin()) return keys_.front().value;
    if (next == keys_.end()) return keys_.back().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // An infinite tangent on either side of the segment makes it a step. Letting it reach the
    // blend would give NaN at s = 0, where infinity meets a zero weight.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float dt = b.time - a.time;  // > 0: keys have distinct sorted times
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights: h00 and h01 sum to 1 and blend the values, while h10 and h11 vanish at both
    // ends and shape the slopes. Tangents are per unit of time but s runs from 0 to 1, hence the
    // factor dt. From 0 to 10 with flat tangents, s = 0.25 gives h01 = 0.15625 and a result of
    // 1.5625.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero in the slope, so the result is a single key holding
    // valueStart.
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Two keys at one time would make SetKeys drop the second and log a warning.
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, value)};
    return AnimationCurve{Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}

// ---- scene file form ----

namespace {

// Needs a numeric time and value; omitted tangents keep the caller's defaults, so [1, 5] is a flat
// key. On failure k may be partly filled and must be discarded.
bool ReadKey(const Json& e, Keyframe& k) {
    auto num = [](const Json& v, float& out) {
        auto f = JsonNumberAs<float>(v);
        if (!f) return false;
        out = *f;
        return true;
    };
    if (e.is_array()) {
        if (e.size() < 2 || !num(e[0], k.time) || !num(e[1], k.value)) return false;
        if (e.size() > 2 && !num(e[2], k.inTangent)) return false;
        if (e.size() > 3 && !num(e[3], k.outTangent)) return false;
        return true;
    }
    if (e.is_object()) {
        auto t = e.find("time");
        auto v = e.find("value");
        if (t == e.end() || v == e.end() || !num(*t, k.time) || !num(*v, k.value)) return false;
        if (auto in = e.find("inTangent"); in != e.end() && !num(*in, k.inTangent)) return false;
        if (auto out = e.find("outTangent"); out != e.end() && !num(*out, k.outTangent)) return false;
        return true;
    }
    return false;
}

// An absent name leaves mode as it was, without a warning.
void ReadWrap(WrapMode& mode, const Json& j, const char* name, ReadContext& ctx) {
    auto it = j.find(name);
    if (it != j.end()) FieldTraits<WrapMode>::Read(mode, *it, ctx);
}

Json TangentJson(float t) {
    // JSON has no infinity: steps are written as a huge slope that reads back as a step.
    if (std::isinf(t)) return t > 0 ? 1e38 : -1e38;
    return t;
}

// Reverses TangentJson. The limit is inclusive because steps are written as exactly 1e38 in
// magnitude, and the sign is kept.
float TangentFromFile(float t) { return std::fabs(t) >= 1e38f ? (t > 0 ? Mathf::Infinity : -Mathf::Infinity) : t; }

}  // namespace

void FieldTraits<AnimationCurve>::Read(AnimationCurve& curve, const Json& j, ReadContext& ctx) {
    if (j.is_null()) return;
    if (!j.is_object()) {
        Log::Warning("animation curve: expected an object with \"keys\"");
        return;
    }
    std::vector<Keyframe> keys;
    if (auto it = j.find("keys"); it != j.end()) {
        if (!it->is_array()) {
            Log::Warning("animation curve: \"keys\" is not a list");
        } else {
            size_t bad = 0;
            for (const Json& e : *it) {
                Keyframe k;
                if (!ReadKey(e, k)) {
                    // A bad entry costs only itself; the rest of the list still loads, with one
                    // warning for the total.
                    ++bad;
                    continue;
                }
                k.inTangent = TangentFromFile(k.inTangent);
                k.outTangent = TangentFromFile(k.outTangent);
                keys.push_back(k);
            }
            if (bad > 0) Log::Warning("animation curve: skipped " + std::to_string(bad) + " unreadable key(s)");
        }
    }
    // Runs even when "keys" is absent or not a list, so the curve is then emptied. Null or
    // non-object input returned earlier and left it untouched.
    curve.SetKeys(std::move(keys));
    ReadWrap(curve.preWrapMode, j, "preWrapMode", ctx);
    ReadWrap(curve.postWrapMode, j, "postWrapMode", ctx);
}

// Keys whose numbers come back from the file form unchanged, and named wrap modes.
bool FieldTraits<AnimationCurve>::Copy(AnimationCurve& dst, const AnimationCurve& src, CopyContext&) {
    // A finite slope of 1e38 or more would read back as a step, so Copy refuses it. All checks
    // come before the first write to dst, which stays unchanged on false.
    auto tangentKept = [](float t) { return std::isinf(t) || (std::isfinite(t) && std::fabs(t) < 1e38f); };
    for (const Keyframe& k : src.keys())
        if (!std::isfinite(k.time) || !std::isfinite(k.value) || !tangentKept(k.inTangent) || !tangentKept(k.outTangent))
            return false;
    auto named = [](WrapMode m) { return m == WrapMode::Clamp || m == WrapMode::Loop || m == WrapMode::PingPong; };
    if (!named(src.preWrapMode) || !named(src.postWrapMode)) return false;
    dst.SetKeys(src.keys());
    dst.preWrapMode = src.preWrapMode;
    dst.postWrapMode = src.postWrapMode;
    return true;
}

Json FieldTraits<AnimationCurve>::Write(const AnimationCurve& curve, WriteContext& ctx) {
    Json keys = Json::array();
    for (const Keyframe& k : curve.keys())
        keys.push_back(Json::array({k.time, k.value, TangentJson(k.inTangent), TangentJson(k.outTangent)}));
    return Json{{"keys", keys},
                {"preWrapMode", FieldTraits<WrapMode>::Write(curve.preWrapMode, ctx)},
                {"postWrapMode", FieldTraits<WrapMode>::Write(curve.postWrapMode, ctx)}};
}

}  // namespace engine
