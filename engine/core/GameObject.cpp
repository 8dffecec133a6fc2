#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Scene* scene) {
    return World::Get().NewObject(std::move(name), scene, false);
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    if (!dormant_) World::Get().RefreshActive(this);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeDesc* d = TypeRegistry::Get().Find(typeName);
    if (!d || !d->create) {
        Log::Error("no component type named '" + std::string(typeName) + "'", this);
        return nullptr;
    }
    return AddComponentInstance(d->create());
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->typeSlot_ = detail::ComponentTypeSlot(typeid(*raw));
    if (ComponentCast<Transform>(raw)) {
        if (transform_) {
            ReplaceTransform(std::move(component));
            return raw;
        }
        transform_ = static_cast<Transform*>(raw);
        components_.insert(components_.begin(), std::move(component));
        return raw;
    }
    components_.push_back(std::move(component));
    if (!dormant_) World::Get().OnComponentAdded(raw);
    return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Component> newTransform) {
    auto* fresh = static_cast<Transform*>(newTransform.get());
    Transform* old = transform_;
    fresh->CopyPoseFrom(*old);
    fresh->parent_ = old->parent_;
    fresh->children_ = std::move(old->children_);
    for (Transform* c : fresh->children_) c->parent_ = fresh;
    if (old->parent_) {
        for (auto& c : old->parent_->children_)
            if (c == old) c = fresh;
    }
    transform_ = fresh;
    components_[0] = std::move(newTransform);  // the old transform goes; its Refs read null
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeDesc* want = TypeRegistry::Get().Find(typeName);
    if (!want) return nullptr;
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        const TypeDesc* d = c->GetTypeDesc();
        if (d && d->IsA(want)) return c.get();
    }
    return nullptr;
}

std::vector<Component*> GameObject::GetComponents(std::string_view typeName) const {
    std::vector<Component*> out;
    const TypeDesc* want = TypeRegistry::Get().Find(typeName);
    if (!want) return out;
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        const TypeDesc* d = c->GetTypeDesc();
        if (d && d->IsA(want)) out.push_back(c.get());
    }
    return out;
}

bool GameObject::DeliverMessage(const std::string& method, const std::any* arg) {
    if (!activeInHierarchy()) return false;
    bool any = false;
    // Index walk: a handler may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        bool found = false;
        CallMethod(c, method, arg, &found);
        any = any || found;
    }
    return any;
}

bool GameObject::SendMessage(const std::string& method, std::any arg, SendMessageOptions options) {
    Ref<GameObject> self(this);
    bool delivered = DeliverMessage(method, arg.has_value() ? &arg : nullptr);
    if (!delivered && options == SendMessageOptions::RequireReceiver && self)
        Log::Error("SendMessage " + method + " has no receiver!", this);
    return delivered;
}

void GameObject::BroadcastMessage(const std::string& method, std::any arg, SendMessageOptions options) {
    bool delivered = false;
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        delivered = go->DeliverMessage(method, arg.has_value() ? &arg : nullptr) || delivered;
        std::vector<Ref<GameObject>> kids;
        for (Transform* t : go->transform_->children()) kids.emplace_back(t->gameObject());
        for (auto& k : kids)
            if (k) walk(k.get());
    };
    walk(this);
    if (!delivered && options == SendMessageOptions::RequireReceiver)
        Log::Error("BroadcastMessage " + method + " has no receiver!", this);
}

void GameObject::SendMessageUpwards(const std::string& method, std::any arg, SendMessageOptions options) {
    bool delivered = false;
    for (Transform* t = transform_; t; t = t->parent())
        delivered = t->gameObject()->DeliverMessage(method, arg.has_value() ? &arg : nullptr) || delivered;
    if (!delivered && options == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessageUpwards " + method + " has no receiver!", this);
}

GameObject* GameObject::FindByPath(std::string_view path, bool includeInactive) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Scene* s : World::Get().Scenes())
        for (GameObject* root : s->GetRootGameObjects()) {
            if (root->name != rootName || root->destroyed_) continue;
            Transform* t = root->transform()->Find(rest);
            if (t && (includeInactive || t->gameObject()->activeInHierarchy())) return t->gameObject();
        }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) return FindByPath(nameOrPath, false);
    return World::Get().FindObject([&](const GameObject* go) { return go->name == nameOrPath; }, false);
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    return World::Get().FindObject([&](const GameObject* go) { return go->tag == t; }, false);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    World::Get().ForEachObject(
        [&](GameObject* go) {
            if (go->tag == t) out.push_back(go);
        },
        false);
    return out;
}

GameObject* GameObjectOf(Object* object) {
    if (auto go = dynamic_cast<GameObject*>(object)) return go;
    if (auto c = dynamic_cast<Component*>(object)) return c->gameObject();
    return nullptr;
}

void Destroy(Object* object, float delay) { World::Get().Destroy(object, delay, World::Get().now); }
void DestroyImmediate(Object* object) { World::Get().DestroyImmediate(object); }

void DontDestroyOnLoad(Object* object) {
    GameObject* go = GameObjectOf(object);
    if (!go) return;
    if (go->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping its root", go);
        go = go->transform()->root()->gameObject();
    }
    World::Get().MoveToScene(go, World::Get().PersistentScene());
}

}  // namespace engine
