/*
 * Compares a transform's name with those of its siblings, taken from the parent's children or,
 * without a parent, from the scene's root objects. An object with neither has no siblings and
 * gives false.
 */
#include "world/tools/SceneNames.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

using namespace engine;

bool WarnIfSiblingNameClash(const Transform* t, const Transform* except, std::string_view tool) {
    if (!t) return false;
    const std::string& name = t->gameObject()->name;
    std::vector<GameObject*> siblings;
    if (Transform* p = t->parent()) {
        for (Transform* c : p->children()) siblings.push_back(c->gameObject());
    } else if (Scene* s = t->gameObject()->scene()) {
        siblings = s->GetRootGameObjects();
    }
    for (GameObject* other : siblings) {
        // Dead objects are passed over, since their names no longer compete.
        if (other == t->gameObject() || (except && other == except->gameObject()) || !other->IsAlive()) continue;
        if (other->name != name) continue;
        Log::Warning(std::string(tool) + ": two siblings are now named '" + t->GetPath() + "'", t->gameObject());
        return true;
    }
    return false;
}
