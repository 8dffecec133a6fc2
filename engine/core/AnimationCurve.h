#pragma once
// Keyframed curve: a float as a function of time, cubic Hermite between keys.
// Scene files give it as
//   {"keys": [[time, value, inTangent, outTangent], ...], "preWrapMode": "Clamp", "postWrapMode": "Clamp"}
// (a key may also be {"time": t, "value": v, "inTangent": a, "outTangent": b}).
#include <initializer_list>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per second) arriving at and leaving the key. An infinite out tangent
    // holds the key's value up to the next key (a step).
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
        : time(t), value(v), inTangent(in), outTangent(out) {}
};

// How a curve continues before its first and after its last key.
enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // 0 for an empty curve; the key's value for a single key.
    float Evaluate(float time) const;

    // Inserts in time order; returns the index, or -1 when a key already sits at that time
    // or the key is not finite. The (time, value) form gives flat tangents.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces key `index` (kept in time order); returns its new index or -1.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    void ClearKeys() { keys_.clear(); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    // Sorts and drops keys that are not finite or share a time with an earlier key (logged).
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_[static_cast<size_t>(index)]; }
    bool empty() const { return keys_.empty(); }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    // Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends, S-shaped between.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    friend bool operator==(const AnimationCurve& a, const AnimationCurve& b);

private:
    float EvaluateInside(float time) const;
    std::vector<Keyframe> keys_;
};

bool operator==(const Keyframe& a, const Keyframe& b);

template <>
struct FieldTraits<AnimationCurve> {
    static constexpr bool kExactCopy = true;
    static void Read(AnimationCurve& curve, const Json& j, ReadContext& ctx);
    static Json Write(const AnimationCurve& curve, WriteContext& ctx);
    static bool Copy(AnimationCurve& dst, const AnimationCurve& src, CopyContext& ctx);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::WrapMode, {"Clamp", engine::WrapMode::Clamp}, {"Loop", engine::WrapMode::Loop},
                  {"PingPong", engine::WrapMode::PingPong})
