/*
 * Implements what components share: access to the owning GameObject, type descriptions, calls by
 * method name and the enabled switch. Owner accessors forward to gameObject_ and give an empty
 * answer without one. Type lookups are cached in shared tables indexed by a small slot number per
 * C++ type, which ComponentTypeSlot hands out. A call by name goes from CallMethod through the
 * type description to CallFound, which logs failures.
 */
#include "engine/core/Component.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Component::~Component() {
    if (startSlot_ >= 0) World::Get().ForgetStart(this);
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
std::string Component::GetName() const { return gameObject_ ? gameObject_->name : std::string(); }
const std::string& Component::tag() const {
    // tag() returns a reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    return gameObject_ ? gameObject_->tag : none;
}
// Without an owner this is false even for an empty t, although tag() then returns an empty string.
bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->tag == t; }

namespace {
struct TypeSlots {
    std::unordered_map<const std::type_info*, int> byAddress;
    std::unordered_map<std::type_index, int> byType;  // one type may have several type_info copies
    struct Known {
        const TypeDesc* desc = nullptr;
        // Separates "looked up, nothing found" from "not looked up yet", since a null desc is a
        // valid answer.
        bool known = false;
    };
    std::vector<Known> descs;  // GetTypeDesc's answer per slot
    std::vector<const TypeDesc*> exact;
    std::vector<unsigned> exactGeneration;  // registry generation each entry was found at
};
// Never taken apart (nor the caches below): the program's end has no use for them.
TypeSlots& Slots() {
    static TypeSlots& slots = *new TypeSlots;
    return slots;
}
}  // namespace

int detail::ComponentTypeSlot(const std::type_info& type) {
    // Asked for every component made: the last answers by address, before the maps.
    struct Recent {
        const std::type_info* type = nullptr;
        int slot = -1;
    };
    static Recent recent[64];
    // Each address maps to one of 64 entries. Types that collide overwrite each other, and
    // comparing the stored address keeps a wrong slot from being returned.
    Recent& r = recent[(reinterpret_cast<uintptr_t>(&type) >> 4) & 63];
    if (r.type == &type) return r.slot;
    TypeSlots& s = Slots();
    if (auto it = s.byAddress.find(&type); it != s.byAddress.end()) {
        r = {&type, it->second};
        return it->second;
    }
    // The map's size before insertion is the next free slot, so slots run from 0 without gaps. If
    // another type_info copy already registered the type, emplace keeps the existing slot and both
    // addresses share it.
    auto placed = s.byType.emplace(std::type_index(type), static_cast<int>(s.byType.size())).first;
    s.byAddress.emplace(&type, placed->second);
    return placed->second;
}

const TypeDesc* detail::ExactTypeDesc(const Component* c) {
    const int slot = c->TypeSlot();
    // A component without a slot cannot index the cache and asks the registry directly.
    if (slot < 0) return TypeRegistry::Get().Find(std::type_index(typeid(*c)));
    TypeSlots& s = Slots();
    if (static_cast<size_t>(slot) >= s.exact.size()) {
        s.exact.resize(slot + 1, nullptr);
        s.exactGeneration.resize(slot + 1, 0);
    }
    const unsigned generation = TypeRegistry::Get().Generation();
    // A null result is remembered too; a change of registry generation causes a new lookup, so a
    // type registered later is found.
    if (s.exactGeneration[slot] != generation) {
        s.exactGeneration[slot] = generation;
        s.exact[slot] = TypeRegistry::Get().Find(std::type_index(typeid(*c)));
    }
    return s.exact[slot];
}

const TypeDesc* Component::GetTypeDesc() const {
    TypeSlots& slots = Slots();
    if (const auto slot = static_cast<size_t>(typeSlot_); slot < slots.descs.size() && slots.descs[slot].known)
        return slots.descs[slot].desc;  // -1 becomes too large
    // Unregistered subclasses answer with their nearest registered ancestor.
    static auto& cache = *new std::unordered_map<std::type_index, const TypeDesc*>;
    std::type_index type = typeid(*this);
    const TypeDesc* best = nullptr;
    if (auto it = cache.find(type); it != cache.end()) {
        best = it->second;
    } else {
        best = TypeRegistry::Get().Find(type);
        if (!best) {
            for (const TypeDesc* d : TypeRegistry::Get().All()) {
                if (!d->isComponent || !d->isInstance || !d->isInstance(this)) continue;
                // Keeps the most derived match whatever the registry's order. For an unregistered
                // Behaviour subclass, Behaviour replaces Component, and Component cannot replace
                // Behaviour.
                if (!best || d->IsA(best)) best = d;
            }
        }
        cache[type] = best;
    }
    if (typeSlot_ >= 0) {
        if (static_cast<size_t>(typeSlot_) >= slots.descs.size()) slots.descs.resize(typeSlot_ + 1);
        slots.descs[typeSlot_] = {best, true};
    }
    return best;
}

std::string Component::GetTypeName() const {
    const TypeDesc* d = GetTypeDesc();
    // The fallback typeid name is implementation-defined text, fit for messages but not as a
    // stable key.
    return d ? d->name : std::string(typeid(*this).name());
}

bool Component::SendMessage(std::string_view method, std::any arg, SendMessageOptions options) const {
    return gameObject_ && gameObject_->SendMessage(method, std::move(arg), options);
}

void Component::BroadcastMessage(std::string_view method, std::any arg, SendMessageOptions options) const {
    if (gameObject_) gameObject_->BroadcastMessage(method, std::move(arg), options);
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the World call, so code reading the flag from there sees the new value.
    enabled_ = value;
    World::Get().RefreshEnabled(this);
}

void Behaviour::Reflect(TypeInfo<Behaviour>& t) {
    t.property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
}

// The result is true only if the call went through; found tells a missing method from one that
// exists but failed.
bool CallMethod(Component* target, std::string_view method, const std::any* arg, bool* found) {
    if (found) *found = false;
    if (!target) return false;
    const TypeDesc* desc = target->GetTypeDesc();
    const MethodDesc* m = desc ? desc->FindMethod(method) : nullptr;
    if (!m) return false;
    if (found) *found = true;
    return detail::CallFound(target, m, method, arg);
}

bool detail::CallFound(Component* target, const MethodDesc* m, std::string_view method, const std::any* arg) {
    try {
        // A false return means the argument did not fit. Exceptions derived from std::exception
        // are logged and also end in false, so they do not reach the sender.
        if (m->call(target, arg)) return true;
        Log::Error("cannot pass that argument to " + target->GetTypeName() + "." + std::string(method), target);
    } catch (const std::exception& e) {
        Log::Error(target->GetTypeName() + "." + std::string(method) + " failed: " + e.what(), target);
    }
    return false;
}

// Offers pick the object itself, then its GameObject, then that object's components in order, and
// returns the first one accepted. A reference to a GameObject can thus resolve to a component on
// it.
Object* AdaptRef(Object* found, const std::type_info&, const std::function<Object*(Object*)>& pick) {
    if (!found) return nullptr;
    if (Object* o = pick(found)) return o;
    GameObject* go = GameObjectOf(found);
    if (!go) return nullptr;
    if (Object* o = pick(go)) return o;
    for (auto& c : go->components())
        if (Object* o = pick(c.get())) return o;
    return nullptr;
}

namespace detail {
// any_cast matches only the exact stored type, not base classes, so each accepted pointer or Ref
// type needs its own line. Anything else yields null, as does a stored null pointer.
Object* AnyToObject(const std::any& a) {
    if (auto p = std::any_cast<Object*>(&a)) return *p;
    if (auto p = std::any_cast<GameObject*>(&a)) return *p;
    if (auto p = std::any_cast<Component*>(&a)) return *p;
    if (auto p = std::any_cast<Transform*>(&a)) return *p;
    if (auto p = std::any_cast<Behaviour*>(&a)) return *p;
    if (auto p = std::any_cast<Ref<GameObject>>(&a)) return p->get();
    if (auto p = std::any_cast<Ref<Object>>(&a)) return p->get();
    return nullptr;
}
}  // namespace detail

}  // namespace engine

ENGINE_COMPONENT(engine::Component)
ENGINE_COMPONENT(engine::Behaviour)
