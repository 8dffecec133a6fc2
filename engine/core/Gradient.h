#pragma once
// Colour as a function of a position 0..1: colour keys and alpha keys, blended or stepped.
// Scene files give it as
//   {"colorKeys": [[r, g, b, time], ...], "alphaKeys": [[alpha, time], ...], "mode": "Blend"}
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/FieldTraits.h"

namespace engine {

struct GradientColorKey {
    Color color = Color::white();  // alpha ignored: alpha keys carry it
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

// Blend: linear between neighbouring keys. Fixed: each key's value holds from the key before
// it up to and including its own time (a step at every key).
enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    // White and opaque from 0 to 1.
    Gradient();

    // Colour keys give r, g, b; alpha keys give a. Positions outside the keys take the nearest key;
    // with no keys of a kind the colour is white and the alpha 1.
    Color Evaluate(float time) const;

    // Keys are sorted by time; keys that are not finite are dropped (logged).
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

    GradientMode mode = GradientMode::Blend;

    friend bool operator==(const Gradient& a, const Gradient& b);

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

template <>
struct FieldTraits<Gradient> {
    static constexpr bool kExactCopy = true;
    static void Read(Gradient& gradient, const Json& j, ReadContext& ctx);
    static Json Write(const Gradient& gradient, WriteContext& ctx);
    static bool Copy(Gradient& dst, const Gradient& src, CopyContext& ctx);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::GradientMode, {"Blend", engine::GradientMode::Blend},
                  {"Fixed", engine::GradientMode::Fixed})
