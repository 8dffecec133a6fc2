#pragma once
// Delivery of pointer and selection events to the components that implement a handler.
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::ExecuteEvents {

// Enabled components of an active object only.
template <class Handler>
bool CanHandle(const GameObject* go) {
    if (!go || !go->IsAlive()) return false;
    for (auto& c : go->components())
        if (c->isActiveAndEnabled() && ComponentCast<Handler>(c.get())) return true;
    return false;
}

// Calls fn on every handler of the object; true when there was one.
template <class Handler, class F>
bool Execute(GameObject* go, F&& fn) {
    if (!go || !go->IsAlive()) return false;
    Ref<GameObject> keep(go);
    bool any = false;
    // Index walk: a handler may add components or destroy the object.
    for (size_t i = 0; keep && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        auto* h = ComponentCast<Handler>(c);
        if (!h) continue;
        any = true;
        try {
            fn(h);
        } catch (const std::exception& e) {
            Log::Error(std::string("event handler failed: ") + e.what(), c);
        }
    }
    return any;
}

// The first object from go upwards with a handler.
template <class Handler>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (CanHandle<Handler>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Executes on the first object from go upwards that handles the event; returns that object.
template <class Handler, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* target = GetEventHandler<Handler>(go);
    if (target) Execute<Handler>(target, fn);
    return target;
}

}  // namespace engine::ExecuteEvents
