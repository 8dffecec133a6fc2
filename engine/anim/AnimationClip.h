#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// A call by name at a point of a clip ("function" on the animator's object).
struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0;
    bool hasString = false;
    bool hasFloat = false;
};

// One bone's keyed local pose: position, rotation (Euler degrees) and scale, a curve per axis.
struct BoneCurves {
    std::string bone;
    AnimationCurve position[3], rotation[3], scale[3];
    bool hasPosition = false, hasRotation = false, hasScale = false;
};

struct BonePose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();
};

// Keyframed local poses of named bones over `length` seconds, with events.
class AnimationClip {
public:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<BoneCurves> bones;
    std::vector<AnimationEvent> events;

    // The clip's own time for a time since the start: wrapped when looping, else held at the end.
    float LocalTime(float t) const;
    // Writes the keyed parts of each bone's pose (index as in `bones`) into out; the rest stays.
    void Sample(float t, BonePose* out) const;

    // Reads {"length", "loop", "bones": {"Name": {"position": [[t, x, y, z], ...], "rotation": ...,
    // "scale": ..., "interpolation": "smooth" | "linear" | "step"}}, "events": [{"time", "function",
    // "string" | "float"}]}. Null with `error` set when the document is not a clip.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, const std::string& source,
                                                   std::string* error);
};

}  // namespace engine
