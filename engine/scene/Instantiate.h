#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class Template;

// Places a copy of a template or of a live object. Awake and OnEnable of the
// copy's active objects run before this returns; the copy is named "<name>(Clone)".
GameObject* Instantiate(const Template* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const Template* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// Loads "path" from Resources and places it.
GameObject* InstantiateResource(const std::string& path, Transform* parent = nullptr);

// A component's copy: the same component of the copied object.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    if (!original) return nullptr;
    GameObject* src = original->gameObject();
    size_t index = 0;
    for (auto& c : src->components()) {
        if (c.get() == original) break;
        ++index;
    }
    GameObject* copy = Instantiate(src, parent, worldPositionStays);
    if (!copy || index >= copy->components().size()) return nullptr;
    return dynamic_cast<T*>(copy->components()[index].get());
}

}  // namespace engine
