#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    using ComponentList = std::vector<std::unique_ptr<Component>, PooledAllocator<std::unique_ptr<Component>>>;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // A new live object in the given scene (the active scene when null).
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
    ~GameObject() override;

    std::string GetName() const override { return name; }
    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponentInstance(std::make_unique<T>()));
    }
    Component* AddComponent(std::string_view typeName);
    Component* AddComponentInstance(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto t = ComponentCast<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto t = ComponentCast<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    Component* GetComponent(std::string_view typeName) const;
    std::vector<Component*> GetComponents(std::string_view typeName) const;

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (Transform* t = transform_; t; t = t->parent()) {
            GameObject* go = t->gameObject();
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if (auto c = go->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Transform* t = transform_; t; t = t->parent()) {
            GameObject* go = t->gameObject();
            if (!includeInactive && !go->activeInHierarchy()) continue;
            for (auto c : go->GetComponents<T>()) out.push_back(c);
        }
        return out;
    }

    const ComponentList& components() const { return components_; }

    // Calls the named method on every component of this object that has it.
    // Inactive objects receive nothing. With a required receiver, no receiver is an error.
    bool SendMessage(std::string_view method, std::any arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // The same for this object and every active descendant.
    void BroadcastMessage(std::string_view method, std::any arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(std::string_view method, std::any arg = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // Active objects of the loaded scenes. A name with '/' is a path from a root.
    static GameObject* Find(std::string_view nameOrPath);
    // A path from a scene root ("Canvas/Cover/Play", a lone name is a root), searched in every
    // loaded scene; inactive objects too when asked (tools, test scripts).
    static GameObject* FindByPath(std::string_view path, bool includeInactive);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // True while built from a file and not yet brought to life (no hooks run).
    bool IsDormant() const { return dormant_; }

private:
    friend class World;
    friend class Transform;
    GameObject() { objectKind_ = ObjectKind::GameObject; }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto c : GetComponents<T>()) out.push_back(c);
        for (Transform* child : transform_->children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    bool DeliverMessage(std::string_view method, const std::any* arg);
    void ReplaceTransform(std::unique_ptr<Component> newTransform);

    ComponentList components_;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool dormant_ = false;
    bool destroyed_ = false;
    bool unhooked_ = false;  // gone from its scene's roots; the list drops it at the next flush
    size_t poolSlot_ = 0;
};

// ---- Component forwarding ----
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool i) const { return gameObject_->GetComponentInChildren<T>(i); }
template <class T> T* Component::GetComponentInParent(bool i) const { return gameObject_->GetComponentInParent<T>(i); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool i) const {
    return gameObject_->GetComponentsInChildren<T>(i);
}

// Every live component of type T on active objects, in hierarchy order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

// The object itself, or the object a component is on; null for anything else.
GameObject* GameObjectOf(Object* object);

// Destroys at the end of the frame (or after a delay in scaled seconds).
void Destroy(Object* object, float delay = 0);
void DestroyImmediate(Object* object);
// Moves a root object (or the root of the given object) into the persistent scene.
void DontDestroyOnLoad(Object* object);

}  // namespace engine

#include "engine/core/World.h"

namespace engine {
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World::Get().ForEachObject(
        [&](GameObject* go) {
            for (auto c : go->GetComponents<T>()) out.push_back(c);
        },
        includeInactive);
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World::Get().FindObject([&](const GameObject* go) { return (found = go->GetComponent<T>()) != nullptr; },
                            includeInactive);
    return found;
}
}  // namespace engine
