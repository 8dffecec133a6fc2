/*
 * Turns a JSON document into keyed bone curves and samples them at a given time. Reading is strict
 * about structure: the first error ends it with a message naming the source and the path inside
 * the document, and no partial clip is returned. Each track becomes three curves, one per axis,
 * with slopes worked out at load time, so sampling only evaluates them. Sampling first maps the
 * time into the clip, then fills a pose array in bone order.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Chosen per bone and shared by its position, rotation and scale tracks; smooth is the default.
enum class Interp { Smooth, Linear, Step };

// Keys [t, x, y, z] into three curves with tangents for the chosen interpolation.
bool ReadTrack(const nlohmann::json& keys, Interp interp, AnimationCurve out[3], const std::string& where,
               std::string* error) {
    // An empty list is an error too, so a track marked as present has at least one key.
    if (!keys.is_array() || keys.empty()) {
        *error = where + ": expected a list of [time, x, y, z] keys";
        return false;
    }
    std::vector<Keyframe> k[3];
    float last = -1e30f;
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto& e = keys[i];
        if (!e.is_array() || e.size() != 4 || !e[0].is_number() || !e[1].is_number() || !e[2].is_number() ||
            !e[3].is_number()) {
            *error = JsonPath::Index(where, i) + ": expected [time, x, y, z]";
            return false;
        }
        float t = e[0].get<float>();
        // Times must rise strictly, since the slopes below divide by the gap between keys; two
        // keys at the same time would divide by zero.
        if (!std::isfinite(t) || t <= last) {
            *error = JsonPath::Index(where, i) + ": key times must rise";
            return false;
        }
        last = t;
        for (int a = 0; a < 3; ++a) k[a].push_back(Keyframe(t, e[a + 1].get<float>()));
    }
    // For keys with values 0, 4, 4 at times 0, 2, 3, the middle key gets slopes 2 in and 0 out
    // when linear, a sharp corner, and 4 / 3 on both sides when smooth.
    for (auto& axis : k) {
        size_t n = axis.size();
        for (size_t i = 0; i < n; ++i) {
            float in = 0, out = 0;
            if (interp == Interp::Step) {
                // An infinite outgoing slope marks a step key; the incoming one stays 0.
                out = INFINITY;
            } else if (interp == Interp::Linear) {
                // The first key has no earlier neighbour and the last no later one, so those outer
                // slopes stay 0.
                if (i > 0) in = (axis[i].value - axis[i - 1].value) / (axis[i].time - axis[i - 1].time);
                if (i + 1 < n) out = (axis[i + 1].value - axis[i].value) / (axis[i + 1].time - axis[i].time);
            } else if (i > 0 && i + 1 < n) {
                // Catmull-Rom slopes: smooth through the key, flat at the ends.
                in = out = (axis[i + 1].value - axis[i - 1].value) / (axis[i + 1].time - axis[i - 1].time);
            }
            axis[i].inTangent = in;
            axis[i].outTangent = out;
        }
    }
    // The output is written only once the whole track has passed, so a failed read leaves it as it
    // was.
    for (int a = 0; a < 3; ++a) out[a] = AnimationCurve(std::move(k[a]));
    return true;
}

}  // namespace

// With length 2, time 5 becomes 1 in a looping clip and 2 in one that does not loop.
float AnimationClip::LocalTime(float t) const {
    // A clip built by hand starts with length 0, which cannot be wrapped.
    if (length <= 0) return 0;
    if (loop) return Mathf::Repeat(t, length);
    return Mathf::Clamp(t, 0.0f, length);
}

// The caller provides at least as many entries as there are bones, already holding the pose to
// keep for parts without keys. Rotation is interpolated as three separate angles and only then
// made a quaternion.
void AnimationClip::Sample(float t, BonePose* out) const {
    t = LocalTime(t);
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneCurves& b = bones[i];
        BonePose& p = out[i];
        if (b.hasPosition)
            p.position = {b.position[0].Evaluate(t), b.position[1].Evaluate(t), b.position[2].Evaluate(t)};
        if (b.hasRotation)
            p.rotation = Quaternion::Euler(b.rotation[0].Evaluate(t), b.rotation[1].Evaluate(t), b.rotation[2].Evaluate(t));
        if (b.hasScale) p.scale = {b.scale[0].Evaluate(t), b.scale[1].Evaluate(t), b.scale[2].Evaluate(t)};
    }
}

// On failure the message goes through the error pointer without a check, so the caller must pass a
// valid one.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, const std::string& source,
                                                       std::string* error) {
    auto fail = [&](const std::string& why) {
        *error = source + ": " + why;
        return nullptr;
    };
    if (!j.is_object()) return fail("a clip is an object");
    auto clip = std::make_shared<AnimationClip>();
    if (!ReadText(j, "name", clip->name)) return fail("/name: expected a text");
    auto len = j.find("length");
    // Written as "not greater than 0" so that NaN is refused along with zero and negative lengths;
    // the last test refuses infinity.
    if (len == j.end() || !len->is_number() || !(len->get<float>() > 0) || !std::isfinite(len->get<float>()))
        return fail("/length: a positive number of seconds is needed");
    clip->length = len->get<float>();
    if (auto l = j.find("loop"); l != j.end()) {
        if (!l->is_boolean()) return fail("/loop: expected true or false");
        clip->loop = l->get<bool>();
    }
    auto bones = j.find("bones");
    if (bones == j.end() || !bones->is_object() || bones->empty()) return fail("/bones: expected bones by name");
    for (auto it = bones->begin(); it != bones->end(); ++it) {
        std::string where = JsonPath::Child("/bones", it.key());
        if (!it->is_object()) return fail(where + ": expected an object");
        BoneCurves b;
        b.bone = it.key();
        Interp interp = Interp::Smooth;
        if (auto m = it->find("interpolation"); m != it->end()) {
            // A value that is not text becomes an empty string here and so falls into the same
            // error as an unknown word.
            std::string s = m->is_string() ? m->get<std::string>() : "";
            if (s == "linear") interp = Interp::Linear;
            else if (s == "step") interp = Interp::Step;
            else if (s != "smooth") return fail(JsonPath::Child(where, "interpolation") + ": smooth, linear or step");
        }
        std::string why;
        // The curve arrays and flags are held as pointers into b, so writing through the unpacked
        // names fills b itself. A missing track is skipped and its flag stays false, which tells
        // Sample to leave that part alone.
        for (auto [key, curves, has] : {std::tuple{"position", b.position, &b.hasPosition},
                                        std::tuple{"rotation", b.rotation, &b.hasRotation},
                                        std::tuple{"scale", b.scale, &b.hasScale}}) {
            auto k = it->find(key);
            if (k == it->end()) continue;
            if (!ReadTrack(*k, interp, curves, JsonPath::Child(where, key), &why)) return fail(why);
            *has = true;
        }
        // A bone without any track is refused, which also catches a misspelt key when it was the
        // bone's only one.
        if (!b.hasPosition && !b.hasRotation && !b.hasScale) return fail(where + ": no position, rotation or scale keys");
        clip->bones.push_back(std::move(b));
    }
    // Events are optional and keep the order of the document; they are not sorted by time.
    if (auto ev = j.find("events"); ev != j.end()) {
        if (!ev->is_array()) return fail("/events: expected a list");
        for (size_t i = 0; i < ev->size(); ++i) {
            const auto& e = (*ev)[i];
            std::string where = JsonPath::Index("/events", i);
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("function") ||
                !e["function"].is_string())
                return fail(where + ": expected {\"time\", \"function\"}");
            AnimationEvent a;
            a.time = e["time"].get<float>();
            a.function = e["function"].get<std::string>();
            // Both ends are allowed: in a clip of length 2, events at 0 and at 2 pass, while 2.1
            // is refused.
            if (!(a.time >= 0 && a.time <= clip->length)) return fail(where + "/time: outside the clip");
            // Arguments are optional, and one of the wrong type is ignored, not refused. The flags
            // tell a missing argument from an empty text or a zero, and an event may carry both.
            if (auto s = e.find("string"); s != e.end() && s->is_string()) {
                a.stringParameter = s->get<std::string>();
                a.hasString = true;
            }
            if (auto f = e.find("float"); f != e.end() && f->is_number()) {
                a.floatParameter = f->get<float>();
                a.hasFloat = true;
            }
            clip->events.push_back(std::move(a));
        }
    }
    return clip;
}

}  // namespace engine
