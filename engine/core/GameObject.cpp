/*
 * Implements game objects: owning components, finding objects and components by name, and
 * delivering messages to methods chosen at run time. World is asked for whatever reaches beyond
 * one object, such as creation, destruction, activation and searches over scenes. Lookups by text
 * share one cache: Query finds the NameQuery of a text, and IsA and MethodOf fill in its answers
 * per component type slot, so repeated calls skip the type registry. A new registry generation
 * clears those answers.
 */
#include "engine/core/GameObject.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Scene* scene) {
    return World::Get().NewObject(std::move(name), scene, false);
}

GameObject::~GameObject() = default;

// Computed by walking up to the root on each call, so the cost grows with depth; one inactive
// ancestor is enough for false.
bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // A dormant object runs no hooks yet, so only its flag changes.
    if (!dormant_) World::Get().RefreshActive(this);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeDesc* d = TypeRegistry::Get().Find(typeName);
    // A type can be registered without a create function; that is reported like an unknown name.
    if (!d || !d->create) {
        Log::Error("no component type named '" + std::string(typeName) + "'", this);
        return nullptr;
    }
    return AddComponentInstance(d->create());
}

// Takes ownership. The returned pointer stays valid when the list grows, since the list holds
// pointers and not the components themselves.
Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    raw->gameObject_ = this;
    // Must come before the ComponentCast below, which reads its cached offset by this slot; typeid
    // of the dereferenced pointer gives the most derived type.
    raw->typeSlot_ = detail::ComponentTypeSlot(typeid(*raw));
    if (ComponentCast<Transform>(raw)) {
        // An object has one transform, so adding a second, for instance of a derived type, takes
        // over the place of the first. Neither transform path calls OnComponentAdded.
        if (transform_) {
            ReplaceTransform(std::move(component));
            return raw;
        }
        transform_ = static_cast<Transform*>(raw);
        // The transform goes to the front; ReplaceTransform relies on finding it at index 0.
        components_.insert(components_.begin(), std::move(component));
        return raw;
    }
    components_.push_back(std::move(component));
    if (!dormant_) World::Get().OnComponentAdded(raw);
    return raw;
}

// Puts a new transform in the old one's place in the hierarchy. The old one must live until the
// last line, as everything before it reads from it.
void GameObject::ReplaceTransform(std::unique_ptr<Component> newTransform) {
    auto* fresh = static_cast<Transform*>(newTransform.get());
    Transform* old = transform_;
    fresh->CopyPoseFrom(*old);
    fresh->parent_ = old->parent_;
    // The whole list moves, which keeps sibling order; each child must then be pointed at its new
    // parent.
    fresh->children_ = std::move(old->children_);
    for (Transform* c : fresh->children_) c->parent_ = fresh;
    if (old->parent_) {
        // Overwrites the entry in place, so this object keeps its position among its siblings.
        for (auto& c : old->parent_->children_)
            if (c == old) c = fresh;
    }
    transform_ = fresh;
    components_[0] = std::move(newTransform);  // the old transform goes; its Refs read null
}

namespace {
// A type or method name asked for by GetComponent or SendMessage, looked up once: the type of
// that name, and per component type slot whether it is one and which method it has.
struct NameQuery {
    std::string name;
    uint64_t hash = 0;
    unsigned generation = 0;  // registry generation the answers belong to
    // Null when no registered type has this name, as is usual for a query made for a method name.
    const TypeDesc* type = nullptr;
    std::vector<int8_t> isA;  // -1 not yet known
    std::vector<const MethodDesc*> methods;
    // Needed because a null in methods is a real answer: the type has no such method.
    std::vector<uint8_t> methodKnown;
};
// The query a call site asked for last, found by where its text lives: a literal name keeps
// its address, so a repeated call skips hashing and probing. Only a hit on the same text counts.
struct RecentQuery {
    const char* text = nullptr;
    NameQuery* query = nullptr;
};
struct State {
    // Each query has its own allocation, so a reference to one survives growth of this vector.
    std::vector<std::unique_ptr<NameQuery>> queries;  // never freed: handlers may hold one
    std::vector<uint32_t> table = std::vector<uint32_t>(64, 0);  // open addressing: index + 1, 0 empty
    RecentQuery recent[64];
    const TypeRegistry& registry = TypeRegistry::Get();
};
State& S() {
    static State& s = *new State;  // never taken apart: the program's end has no use for it
    return s;
}

// Names are short: a word at a time, one multiply per word.
uint64_t NameHash(std::string_view text) {
    // Starting from the length separates texts that differ only in trailing zero bytes, which
    // would leave the same tail.
    uint64_t h = text.size() * 0x9E3779B97F4A7C15ull;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    uint64_t tail = 0;
    // Packs the remaining 0 to 7 bytes, first byte lowest. For "abcdefghij" the loop above takes
    // eight bytes and the tail is 'i' | 'j' << 8 = 0x6A69.
    for (size_t k = 0; i + k < text.size(); ++k) tail |= uint64_t(static_cast<unsigned char>(text[i + k])) << (8 * k);
    h = (h ^ tail) * 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 29);
}

template <class W>
inline bool SameWord(const char* a, const char* b) {
    W x, y;
    // Copied through memcpy because the text may start at any alignment.
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x == y;
}

// Whole words, the last one overlapping the one before.
inline bool SameText(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    if (n >= 8) {
        // With 11 characters this compares bytes 0-7, and the return below compares bytes 3-10. No
        // read passes the end of either text.
        for (size_t i = 0; i + 8 < n; i += 8)
            if (!SameWord<uint64_t>(p + i, q + i)) return false;
        return SameWord<uint64_t>(p + n - 8, q + n - 8);
    }
    // Lengths 4 to 7 use two overlapping 4-byte words: for 5 characters, bytes 0-3 and 1-4.
    if (n >= 4) return SameWord<uint32_t>(p, q) && SameWord<uint32_t>(p + n - 4, q + n - 4);
    for (size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

// Both paths of Query end here or in LookUp, which calls it too, so a query is brought up to the
// current registry generation before it is handed out. Name and hash stay, so its place in the
// table remains right.
NameQuery& Refresh(NameQuery& q, const TypeRegistry& registry) {
    const unsigned generation = registry.Generation();
    if (q.generation != generation) {
        q.generation = generation;
        q.type = registry.Find(q.name);
        q.isA.clear();
        q.methods.clear();
        q.methodKnown.clear();
    }
    return q;
}

NameQuery& LookUp(State& s, std::string_view name);

[[gnu::always_inline]] inline NameQuery& Query(std::string_view name) {
    State& s = S();
    // Eight neighbouring addresses share an entry: 0x1000 to 0x1007 give 0, 0x1008 gives 1. A
    // clash merely overwrites the entry and costs a LookUp later.
    RecentQuery& recent = s.recent[(reinterpret_cast<uintptr_t>(name.data()) >> 3) & 63];
    // The address alone proves nothing: a buffer can be refilled, and views of different length
    // can start at the same place.
    if (recent.query && recent.text == name.data() && SameText(recent.query->name, name))
        return Refresh(*recent.query, s.registry);
    NameQuery& q = LookUp(s, name);
    recent.text = name.data();
    recent.query = &q;
    return q;
}

NameQuery& LookUp(State& s, std::string_view name) {
    const uint64_t hash = NameHash(name);
    size_t mask = s.table.size() - 1;
    size_t i = hash & mask;
    // Linear probing. It stops at the matching query or at the empty place where a new one
    // belongs; an empty place is always left because the table is kept at most half full.
    for (; s.table[i]; i = (i + 1) & mask) {
        NameQuery& q = *s.queries[s.table[i] - 1];
        if (q.hash == hash && SameText(q.name, name)) break;
    }
    NameQuery* q = nullptr;
    if (s.table[i]) {
        q = s.queries[s.table[i] - 1].get();
    } else {
        s.queries.push_back(std::make_unique<NameQuery>());
        q = s.queries.back().get();
        q->name = std::string(name);
        q->hash = hash;
        s.table[i] = static_cast<uint32_t>(s.queries.size());
        // With 64 places the 33rd query doubles the table to 128. The size must stay a power of
        // two for the masks to work.
        if (s.queries.size() * 2 > s.table.size()) {
            std::vector<uint32_t> grown(s.table.size() * 2, 0);
            const size_t m = grown.size() - 1;
            for (uint32_t n = 1; n <= s.queries.size(); ++n) {
                // The stored hash is reused, and no names are compared since the queries are all
                // distinct.
                size_t j = s.queries[n - 1]->hash & m;
                while (grown[j]) j = (j + 1) & m;
                grown[j] = n;
            }
            s.table = std::move(grown);
        }
    }
    return Refresh(*q, s.registry);
}

// Callers make sure q.type is not null. An unregistered component type counts as no match.
bool IsASlow(NameQuery& q, const Component* c) {
    const int slot = c->TypeSlot();
    // Without a slot there is nowhere to keep the answer, so it is worked out anew each time.
    if (slot < 0) {
        const TypeDesc* d = c->GetTypeDesc();
        return d && d->IsA(q.type);
    }
    if (static_cast<size_t>(slot) >= q.isA.size()) q.isA.resize(slot + 1, -1);
    if (q.isA[slot] < 0) {
        const TypeDesc* d = c->GetTypeDesc();
        q.isA[slot] = d && d->IsA(q.type) ? 1 : 0;
    }
    return q.isA[slot] == 1;
}

inline bool IsA(NameQuery& q, const Component* c) {
    const size_t slot = static_cast<size_t>(c->TypeSlot());  // -1 becomes too large
    if (slot < q.isA.size() && q.isA[slot] >= 0) return q.isA[slot] == 1;
    return IsASlow(q, c);
}

const MethodDesc* MethodOf(NameQuery& q, const Component* c) {
    const int slot = c->TypeSlot();
    if (slot < 0) {
        const TypeDesc* d = c->GetTypeDesc();
        return d ? d->FindMethod(q.name) : nullptr;
    }
    if (static_cast<size_t>(slot) >= q.methods.size()) {
        q.methods.resize(slot + 1, nullptr);
        q.methodKnown.resize(slot + 1, 0);
    }
    if (!q.methodKnown[slot]) {
        const TypeDesc* d = c->GetTypeDesc();
        q.methods[slot] = d ? d->FindMethod(q.name) : nullptr;
        q.methodKnown[slot] = 1;
    }
    return q.methods[slot];
}
}  // namespace

Component* GameObject::GetComponent(std::string_view typeName) const {
    NameQuery& want = Query(typeName);
    if (!want.type) return nullptr;
    // The answers per type slot stay in registers; only a slot not yet known reloads them.
    const int8_t* known = want.isA.data();
    size_t knownCount = want.isA.size();
    for (auto& c : components_) {
        const size_t slot = static_cast<size_t>(c->TypeSlot());  // -1 becomes too large
        int8_t isA = slot < knownCount ? known[slot] : int8_t{-1};
        if (isA < 0) {
            isA = IsASlow(want, c.get()) ? 1 : 0;
            // IsASlow may have resized isA and moved its storage, so the old pointer must not be
            // used again.
            known = want.isA.data();
            knownCount = want.isA.size();
        }
        // The cached answer is about the type, while destruction is per component, so it is tested
        // separately.
        if (isA == 1 && !c->destroyed_) return c.get();
    }
    return nullptr;
}

std::vector<Component*> GameObject::GetComponents(std::string_view typeName) const {
    std::vector<Component*> out;
    NameQuery& want = Query(typeName);
    if (!want.type) return out;
    for (auto& c : components_)
        if (!c->destroyed_ && IsA(want, c.get())) out.push_back(c.get());
    return out;
}

// Returns whether some live component has the method, whatever the call itself returned.
bool GameObject::DeliverMessage(std::string_view method, const std::any* arg) {
    if (!activeInHierarchy()) return false;
    NameQuery& query = Query(method);
    bool any = false;
    // Index walk: a handler may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        // Fetched anew each round, since adding a component can move the list's storage. One added
        // by a handler is reached in this same walk and can receive the message too.
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (const MethodDesc* m = MethodOf(query, c)) {
            any = true;
            detail::CallFound(c, m, method, arg);
        }
    }
    return any;
}

bool GameObject::SendMessage(std::string_view method, std::any arg, SendMessageOptions options) {
    // A handler may destroy this object; the Ref then reads null and keeps `this` out of the log
    // call.
    Ref<GameObject> self(this);
    // An empty any is passed as null, meaning the message has no argument.
    bool delivered = DeliverMessage(method, arg.has_value() ? &arg : nullptr);
    if (!delivered && options == SendMessageOptions::RequireReceiver && self)
        Log::Error("SendMessage " + std::string(method) + " has no receiver!", this);
    return delivered;
}

void GameObject::BroadcastMessage(std::string_view method, std::any arg, SendMessageOptions options) {
    bool delivered = false;
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        // Ends the whole branch, as nothing below an inactive object is active in the hierarchy.
        if (!go->activeInHierarchy()) return;
        // DeliverMessage stands left of || so that it runs even after an earlier delivery;
        // swapped, the message would stop at the first receiver.
        delivered = go->DeliverMessage(method, arg.has_value() ? &arg : nullptr) || delivered;
        // Handlers may reparent or destroy children, so the walk uses a copy of the list, and Refs
        // let it skip those destroyed meanwhile.
        std::vector<Ref<GameObject>> kids;
        for (Transform* t : go->transform_->children()) kids.emplace_back(t->gameObject());
        for (auto& k : kids)
            if (k) walk(k.get());
    };
    walk(this);
    if (!delivered && options == SendMessageOptions::RequireReceiver)
        Log::Error("BroadcastMessage " + std::string(method) + " has no receiver!", this);
}

void GameObject::SendMessageUpwards(std::string_view method, std::any arg, SendMessageOptions options) {
    bool delivered = false;
    // Inactive objects on the way receive nothing but do not end the walk: an active parent still
    // gets a message sent from an inactive child.
    for (Transform* t = transform_; t; t = t->parent())
        delivered = t->gameObject()->DeliverMessage(method, arg.has_value() ? &arg : nullptr) || delivered;
    if (!delivered && options == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessageUpwards " + std::string(method) + " has no receiver!", this);
}

GameObject* GameObject::FindByPath(std::string_view path, bool includeInactive) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    // "/Canvas/Cover/Play" gives the root name "Canvas" and the rest "Cover/Play". Without a
    // slash, find returns npos and substr takes the whole text.
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Scene* s : World::Get().Scenes())
        for (GameObject* root : s->GetRootGameObjects()) {
            // Roots can share a name, so a root without the rest of the path, or with an inactive
            // match, does not end the search.
            if (root->name != rootName || root->destroyed_) continue;
            Transform* t = root->transform()->Find(rest);
            if (t && (includeInactive || t->gameObject()->activeInHierarchy())) return t->gameObject();
        }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    // Any slash makes the text a path, so an object with '/' in its own name is not found this
    // way.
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
    // A null object falls through both casts and gives null, as does a component not yet on an
    // object.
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
        // The entire hierarchy under that root moves along, not just the object passed in.
        go = go->transform()->root()->gameObject();
    }
    World::Get().MoveToScene(go, World::Get().PersistentScene());
}

}  // namespace engine
