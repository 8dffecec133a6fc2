/*
 * Places copies of templates and of live objects in a scene. The Instantiate overloads refuse
 * null, make a copy without a parent through FromTemplate or ObjectBuilder::Clone, and hand it to
 * Finish, which names it, attaches it to the parent, sets the pose and activates it last. A failed
 * copy passes through Finish as null and reaches the caller that way.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {
// The tree the template's entry builds (copied from its prototype where it can be).
GameObject* FromTemplate(const Template* t, Transform* parent);

Scene* TargetScene(Transform* parent) {
    // A parent that is itself in no scene falls back to the active scene, as having no parent
    // does.
    if (parent && parent->gameObject()->scene()) return parent->gameObject()->scene();
    return World::Get().ActiveScene();
}

GameObject* Finish(GameObject* go, Transform* parent, bool worldPositionStays, const Vector3* pos, const Quaternion* rot) {
    if (!go) return nullptr;
    go->name += "(Clone)";
    if (parent) {
        // Built as a root so "world position stays" means the template's values are world values.
        go->transform()->SetParent(parent, worldPositionStays);
    }
    // Set after SetParent, so that joining the parent cannot shift the requested pose.
    if (pos) go->transform()->SetPosition(*pos);
    if (rot) go->transform()->SetRotation(*rot);
    // Last, so that Awake and OnEnable see the final name, parent and pose.
    World::Get().Activate(go);
    return go;
}

GameObject* FromTemplate(const Template* t, Transform* parent) { return t->Place(TargetScene(parent)); }
}  // namespace

GameObject* Instantiate(const Template* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Log::Error("Instantiate: the template is null");
        return nullptr;
    }
    return Finish(FromTemplate(original, parent), parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const Template* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the template is null");
        return nullptr;
    }
    return Finish(FromTemplate(original, parent), parent, false, &position, &rotation);
}

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Log::Error("Instantiate: the original is null");
        return nullptr;
    }
    GameObject* go = ObjectBuilder::Clone(original, TargetScene(parent), nullptr);
    // Field setters that ran during the copy may have renamed it; "Door" has to become
    // "Door(Clone)".
    if (go) go->name = original->name;
    return Finish(go, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the original is null");
        return nullptr;
    }
    GameObject* go = ObjectBuilder::Clone(original, TargetScene(parent), nullptr);
    if (go) go->name = original->name;
    return Finish(go, parent, false, &position, &rotation);
}

GameObject* InstantiateResource(const std::string& path, Transform* parent) {
    // A null from Load is reported and returned by Instantiate.
    return Instantiate(Resources::Load<Template>(path), parent, false);
}

}  // namespace engine
