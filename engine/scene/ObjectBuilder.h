#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Scene;
class Template;

// Builds objects from their file form and writes live objects back to it.
//
// An object entry:
//   {"name": "Car", "id": "car", "tag": "Player", "layer": 8, "active": true,
//    "transform": {"localPosition": [0,1,0], "localEulerAngles": [0,90,0]},   // "type": "RectTransform" for UI
//    "components": [{"type": "ParkArea", "completeTime": 3, "center": {"$ref": "c1"}}],
//    "children": [ ...entries... ]}
// or a placed template: {"$template": "Bus/car1", ...overrides of name, tag, layer, active,
//   transform, "components" (fields merged into the first component of that type, or added), "children" (added)}.
class ObjectBuilder {
public:
    // Builds dormant trees (no hooks run); the caller activates them with World::Activate.
    static std::vector<GameObject*> BuildAll(const Json& entries, Scene* scene, Transform* parent);
    static GameObject* Build(const Json& entry, Scene* scene, Transform* parent);

    // The file form of a live tree; references inside the tree stay inside the copy.
    static Json Write(GameObject* root);
    // Copies a live tree (dormant).
    static GameObject* Clone(GameObject* original, Scene* scene, Transform* parent);
};

}  // namespace engine
