/*
 * Collects static helpers that search object trees, test ranges and layers, build paths, and
 * format or compare text. They share no state. The component searches check their arguments once
 * and then hand over to the recursive functions in the unnamed namespace, which rely on a non-null
 * object and a registered type name.
 */
#include "core/helpers/ExtensityMethod.h"

#include <cctype>
#include <cstdint>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

using engine::Component;
using engine::GameObject;
using engine::Log;
using engine::Transform;

namespace ExtensityMethodLibrary {

namespace {
// Empty or unregistered type names are refused up front so the walks stay simple.
bool CheckTypeName(std::string_view typeName) {
    if (typeName.empty()) {
        Log::Error(std::string(typeName) + "is NUll");
        return false;
    }
    if (!engine::TypeRegistry::Get().Find(typeName)) {
        Log::Warning("No component type named " + std::string(typeName));
        return false;
    }
    return true;
}

// Adds at most one component per object, the one GetComponent returns. Returning early on an
// inactive object also skips everything below it.
void Collect(GameObject* go, std::string_view typeName, bool includeInactive, std::vector<Component*>& out) {
    if (!includeInactive && !go->activeInHierarchy()) return;
    if (Component* c = go->GetComponent(typeName)) out.push_back(c);
    for (Transform* child : go->transform()->children()) Collect(child->gameObject(), typeName, includeInactive, out);
}

// Visits objects in the same order as Collect but stops at the first match, so its result equals
// the first element Collect would give.
Component* FindFirst(GameObject* go, std::string_view typeName, bool includeInactive) {
    if (!includeInactive && !go->activeInHierarchy()) return nullptr;
    if (Component* c = go->GetComponent(typeName)) return c;
    for (Transform* child : go->transform()->children())
        if (Component* c = FindFirst(child->gameObject(), typeName, includeInactive)) return c;
    return nullptr;
}
}  // namespace

std::vector<Component*> ExtensityMethod::GetComponentsInChildren(GameObject* root, std::string_view typeName,
                                                                 bool includeInactive) {
    std::vector<Component*> out;
    if (!CheckTypeName(typeName)) return out;
    if (!root) {
        Log::Error("GetComponentsInChildren: root object is NUll");
        return out;
    }
    Collect(root, typeName, includeInactive, out);
    return out;
}

Component* ExtensityMethod::GetComponentInChildren(GameObject* root, std::string_view typeName,
                                                   bool includeInactive) {
    if (!CheckTypeName(typeName)) return nullptr;
    if (!root) {
        Log::Error("GetComponentInChildren: root object is NUll");
        return nullptr;
    }
    return FindFirst(root, typeName, includeInactive);
}

// The ignore flags apply to the sorted bounds, not to a and b as passed. For bounds 10 and 0, the
// value 5 is inside, and 12 is inside only with ignoreMaxLimit.
bool ExtensityMethod::isInRange(float value, float a, float b, bool ignoreMaxLimit, bool ignoreMinLimit) {
    const float low = std::min(a, b);
    const float high = std::max(a, b);
    if (value < low && !ignoreMinLimit) return false;
    return value <= high || ignoreMaxLimit;
}

bool ExtensityMethod::isInRange(float value, const engine::Vector2& range) {
    return isInRange(value, range.x, range.y, false, false);
}

bool ExtensityMethod::IsInLayerMask(const GameObject* obj, int layerMask) {
    if (!obj) {
        Log::Error("IsInLayerMask: object is NUll");
        return false;
    }
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers
    // are turned away first.
    if (obj->layer < 0 || obj->layer > 31) return false;
    const auto bits = static_cast<uint32_t>(layerMask) & (uint32_t{1} << obj->layer);
    return static_cast<int32_t>(bits) > 0;
}

void ExtensityMethod::DestroyObject(engine::Object* obj) {
    if (!obj || !obj->IsAlive()) {
        Log::Error("Destroy Target Object is NULL");
        return;
    }
    engine::Destroy(obj);
}

std::string ExtensityMethod::GetPath(const Transform* transform, bool containRoot) {
    if (!transform) {
        Log::Error("GetPath: transform is NUll");
        return {};
    }
    // A topmost object gives its own name whatever containRoot says; dropping it would leave an
    // empty path.
    if (!transform->parent()) return transform->gameObject()->name;
    std::vector<const Transform*> chain;
    for (const Transform* t = transform; t; t = t->parent()) chain.push_back(t);
    // The chain runs from the object upwards, so its last entry is the root. For Button under
    // Panel under Canvas, removing it leaves "Panel/Button".
    if (!containRoot) chain.pop_back();
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->gameObject()->name;
    }
    return path;
}

void ExtensityMethod::SetObjectLayer(GameObject* obj, int layer, bool includeChild) {
    if (!obj) {
        Log::Error("SetObjectLayer: object is NUll");
        return;
    }
    if (layer < 0 || layer > 31) {
        Log::Error("SetObjectLayer: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    obj->layer = layer;
    if (!includeChild) return;
    for (Transform* child : obj->transform()->children()) SetObjectLayer(child->gameObject(), layer, true);
}

std::string ExtensityMethod::ToSeparatedNumber(const std::string& text, int N, const std::string& separator) {
    if (N <= 0) {
        Log::Error("ToSeparatedNumber: group size " + std::to_string(N) + " must be positive");
        return text;
    }
    if (separator.empty()) return text;
    const size_t dot = text.rfind('.');
    const size_t end = dot == std::string::npos ? text.size() : dot;
    // A sign is not a digit: "-123456" groups as "-123,456", not "-,123,456".
    const size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
    std::string out = text;
    const size_t step = static_cast<size_t>(N);
    // Right to left, so the earlier positions stay valid.
    for (size_t pos = end; pos >= start + step + 1; pos -= step) out.insert(pos - step, separator);
    return out;
}

int ExtensityMethod::CompareNames(std::string_view a, std::string_view b) {
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char.
    auto fold = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int fa = fold(a[i]), fb = fold(b[i]);
        if (fa != fb) return fa < fb ? -1 : 1;
    }
    // Length decides before case does, so "Car" comes before "car2".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Same letters: lower case sorts before upper case at the first difference.
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        // The folded characters are equal here but the bytes differ, so one is lower case and the
        // other upper; testing a is enough. "car" against "Car" gives -1.
        const bool lowerA = std::islower(static_cast<unsigned char>(a[i])) != 0;
        return lowerA ? -1 : 1;
    }
    return 0;
}

}  // namespace ExtensityMethodLibrary
