#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

// A set of object layers (bit i = layer i). In files: a number, or a list of layer names.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1; }

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // Empty for a layer without a name.
    static std::string LayerToName(int layer);
    // Names the layers the game's scenes use; layers 0..7 keep their built-in names.
    static void SetLayerName(int layer, std::string name);
    // Unknown names are skipped with a log line.
    static int GetMask(const std::vector<std::string>& names);
    static void ResetNames();
};

template <>
struct FieldTraits<LayerMask> {
    static void Read(LayerMask& value, const Json& j, ReadContext& ctx);
    static Json Write(const LayerMask& value, WriteContext& ctx);
};

}  // namespace engine
