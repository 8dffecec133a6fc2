/*
 * Holds two separate lists of keys, one for colour and one for alpha, and turns a position into a
 * colour by sampling both with the same mode. The search in Sample needs keys sorted by finite
 * times, so SetKeys cleans and sorts whatever it is given before storing it. Read and Copy hand
 * their keys to SetKeys rather than to the members, which keeps that rule for scene data too.
 * Write gives the arrays in the element order that Read expects.
 */
#include "engine/core/Gradient.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {

// Value of sorted keys at `time`; `get` reads a key's value, `lerp` blends two values.
template <class Key, class V, class Get, class Lerp>
V Sample(const std::vector<Key>& keys, float time, GradientMode mode, Get get, Lerp lerp) {
    // The negated test also catches a NaN time, which takes the first key; with a plain `<=` it
    // would get past both ends and the search would return begin(), which has no key before it.
    // The list must not be empty.
    if (keys.size() == 1 || !(time > keys.front().time)) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    // Finds the first key at or after `time`: with keys at 0, 0.5 and 1, time 0.3 gives the key at
    // 0.5. When two inner keys share time 0.5, exactly 0.5 gives the first of them and anything
    // just above blends from the second, so a pair makes a hard edge.
    auto next = std::lower_bound(keys.begin(), keys.end(), time,
                                 [](const Key& k, float t) { return k.time < t; });
    // keys.front().time < time < keys.back().time, so `next` has a key before it.
    const Key& b = *next;
    if (mode == GradientMode::Fixed || b.time == time) return get(b);
    const Key& a = *(next - 1);
    // Here a.time < time < b.time, so the divisor is above zero. Keys at 0.2 and 0.6 with time 0.3
    // give s = 0.1 / 0.4 = 0.25.
    float s = (time - a.time) / (b.time - a.time);
    return lerp(get(a), get(b), s);
}

template <class Key>
size_t SortKeys(std::vector<Key>& keys) {
    // Must come before the sort: a NaN time breaks the ordering that the comparison has to
    // provide.
    size_t dropped = std::erase_if(keys, [](const Key& k) { return !std::isfinite(k.time); });
    // Stable, so keys with equal times stay in the order given, which decides the two sides of a
    // hard edge.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return dropped;
}

}  // namespace

// These lists are already in order, so they can skip SetKeys.
Gradient::Gradient()
    : colorKeys_{{Color::white(), 0.0f}, {Color::white(), 1.0f}}, alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

bool operator==(const Gradient& a, const Gradient& b) {
    // Sizes are compared first because the loops below index both lists with one counter.
    if (a.mode != b.mode || a.colorKeys_.size() != b.colorKeys_.size() ||
        a.alphaKeys_.size() != b.alphaKeys_.size())
        return false;
    for (size_t i = 0; i < a.colorKeys_.size(); ++i)
        if (a.colorKeys_[i].color != b.colorKeys_[i].color || a.colorKeys_[i].time != b.colorKeys_[i].time)
            return false;
    for (size_t i = 0; i < a.alphaKeys_.size(); ++i)
        if (a.alphaKeys_[i].alpha != b.alphaKeys_[i].alpha || a.alphaKeys_[i].time != b.alphaKeys_[i].time)
            return false;
    return true;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // Sorting works on the by-value parameters, so the members change only once both lists are
    // ready. One bad colour key and two bad alpha keys give a single warning with the number 3.
    size_t dropped = SortKeys(colorKeys) + SortKeys(alphaKeys);
    if (dropped > 0) Log::Warning("gradient: dropped " + std::to_string(dropped) + " key(s) with a bad time");
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    Color c = Color::white();
    if (!colorKeys_.empty()) {
        c = Sample<GradientColorKey, Color>(
            colorKeys_, time, mode, [](const GradientColorKey& k) { return k.color; },
            [](const Color& a, const Color& b, float s) { return Color::LerpUnclamped(a, b, s); });
    }
    // Overwrites whatever alpha the colour keys blended to, so the result's alpha comes from the
    // alpha keys or is 1.
    c.a = 1.0f;
    if (!alphaKeys_.empty()) {
        c.a = Sample<GradientAlphaKey, float>(
            alphaKeys_, time, mode, [](const GradientAlphaKey& k) { return k.alpha; },
            [](float a, float b, float s) { return a + (b - a) * s; });
    }
    return c;
}

// ---- scene file form ----

namespace {

// On false, `out` may be partly filled and callers must drop it. Elements past `count` are
// ignored, so a colour entry of five numbers is read by its first four.
bool Numbers(const Json& e, size_t count, float* out) {
    if (!e.is_array() || e.size() < count) return false;
    for (size_t i = 0; i < count; ++i) {
        auto v = JsonNumberAs<float>(e[i]);
        if (!v) return false;
        out[i] = *v;
    }
    return true;
}

}  // namespace

void FieldTraits<Gradient>::Read(Gradient& gradient, const Json& j, ReadContext& ctx) {
    if (j.is_null()) return;
    if (!j.is_object()) {
        Log::Warning("gradient: expected an object with \"colorKeys\" and \"alphaKeys\"");
        return;
    }
    // Starts from the current keys, so a list that is absent or not an array keeps what the
    // gradient had. A list that is present replaces the old one whole, even when it is empty.
    std::vector<GradientColorKey> colors = gradient.colorKeys();
    std::vector<GradientAlphaKey> alphas = gradient.alphaKeys();
    size_t bad = 0;
    if (auto it = j.find("colorKeys"); it != j.end() && it->is_array()) {
        colors.clear();
        for (const Json& e : *it) {
            float v[4];
            if (Numbers(e, 4, v)) colors.push_back({Color(v[0], v[1], v[2], 1.0f), v[3]});
            else ++bad;
        }
    }
    if (auto it = j.find("alphaKeys"); it != j.end() && it->is_array()) {
        alphas.clear();
        for (const Json& e : *it) {
            float v[2];
            if (Numbers(e, 2, v)) alphas.push_back({v[0], v[1]});
            else ++bad;
        }
    }
    if (bad > 0) Log::Warning("gradient: skipped " + std::to_string(bad) + " unreadable key(s)");
    // The file may list keys in any order, since SetKeys sorts them.
    gradient.SetKeys(std::move(colors), std::move(alphas));
    if (auto it = j.find("mode"); it != j.end()) FieldTraits<GradientMode>::Read(gradient.mode, *it, ctx);
}

// Finite keys, opaque colour keys and a named mode come back from the file form as they are
// (it has no colour alpha: a translucent key goes through the file form and comes back opaque).
bool FieldTraits<Gradient>::Copy(Gradient& dst, const Gradient& src, CopyContext&) {
    // All checks run before the first write to `dst`, so a false return leaves it as it was.
    // Non-finite numbers are refused because Read would not accept them back from the file form.
    auto finite = [](float v) { return std::isfinite(v); };
    const std::vector<GradientColorKey>& colors = src.colorKeys();
    for (auto& k : colors)
        if (!finite(k.color.r) || !finite(k.color.g) || !finite(k.color.b) || !finite(k.time) || k.color.a != 1.0f)
            return false;
    for (auto& k : src.alphaKeys())
        if (!finite(k.alpha) || !finite(k.time)) return false;
    if (src.mode != GradientMode::Blend && src.mode != GradientMode::Fixed) return false;
    // SetKeys takes its lists by value, so copying a gradient onto itself also works.
    dst.SetKeys(colors, src.alphaKeys());
    dst.mode = src.mode;
    return true;
}

Json FieldTraits<Gradient>::Write(const Gradient& gradient, WriteContext& ctx) {
    Json colors = Json::array();
    // Time goes last, where Read takes it from v[3]: a white key at 0.5 becomes [1, 1, 1, 0.5].
    for (auto& k : gradient.colorKeys()) colors.push_back(Json::array({k.color.r, k.color.g, k.color.b, k.time}));
    Json alphas = Json::array();
    for (auto& k : gradient.alphaKeys()) alphas.push_back(Json::array({k.alpha, k.time}));
    return Json{{"colorKeys", colors},
                {"alphaKeys", alphas},
                {"mode", FieldTraits<GradientMode>::Write(gradient.mode, ctx)}};
}

}  // namespace engine
