/*
 * Translates between layer names and bit numbers through one shared table of 32 names, and reads
 * and writes masks as JSON. A mask holds only bits, so renaming a layer affects later lookups but
 * not masks already made.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {
std::array<std::string, 32> DefaultNames() {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    // The layers the driving scenes place their objects on.
    n[8] = "Player";
    n[9] = "Ground";
    n[10] = "Road";
    n[11] = "Prop";
    n[12] = "Trigger";
    n[13] = "Vehicle";
    return n;
}
// Built on first use, so lookups work even during static initialisation.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = DefaultNames();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them,
    // layer 3.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 8 || layer >= 32) {
        Log::Warning("SetLayerName: layer " + std::to_string(layer) + " cannot be renamed");
        return;
    }
    Names()[layer] = std::move(name);
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (auto& name : names) {
        int l = NameToLayer(name);
        if (l < 0) {
            Log::Warning("LayerMask: unknown layer '" + name + "'");
            continue;
        }
        // "Default" and "Road" give 1 | 1024 = 1025.
        mask |= 1 << l;
    }
    return mask;
}

void LayerMask::ResetNames() { Names() = DefaultNames(); }

// Input of any other form leaves the value as it was. Reading through long long lets an unsigned
// 4294967295 arrive as -1, all layers.
void FieldTraits<LayerMask>::Read(LayerMask& value, const Json& j, ReadContext&) {
    if (j.is_number_integer()) {
        value.value = static_cast<int>(j.get<long long>());
    } else if (j.is_array()) {
        std::vector<std::string> names;
        for (auto& e : j)
            if (e.is_string()) names.push_back(e.get<std::string>());
        value.value = LayerMask::GetMask(names);
    } else if (j.is_object() && j.contains("value") && j["value"].is_number_integer()) {
        value.value = j["value"].get<int>();
    }
}

// The number is written even if the mask was read from names.
Json FieldTraits<LayerMask>::Write(const LayerMask& value, WriteContext&) { return value.value; }

}  // namespace engine
