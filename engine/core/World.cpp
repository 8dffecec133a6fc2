#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// Hooks never throw across components.
template <class F>
void Guard(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(hook) + " of " + c->GetTypeName() + " failed: " + e.what(), c);
    } catch (...) {
        Log::Error(std::string(hook) + " of " + c->GetTypeName() + " failed", c);
    }
}
}  // namespace

// Keeps destroyed objects allocated until the outermost destroy is over, so lists and walks
// holding them can still read their flags.
struct World::DestroyScope {
    World& world;
    explicit DestroyScope(World& w) : world(w) { ++world.destroyDepth_; }
    ~DestroyScope() {
        if (--world.destroyDepth_ > 0) return;
        world.DropUnhooked();
        world.FreeDestroyed();
    }
};

World& World::Get() {
    static World world;
    return world;
}

// ---- scenes ----

Scene* World::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>());
    Scene* s = scenes_.back().get();
    s->name = name;
    s->isLoaded = true;
    s->roots_.swap(spareRoots_);
    // The persistent scene stays last so loaded scenes come first in searches.
    auto pos = persistent_ ? std::find(sceneOrder_.begin(), sceneOrder_.end(), persistent_) : sceneOrder_.end();
    sceneOrder_.insert(pos, s);
    if (!active_) active_ = s;
    return s;
}

Scene* World::PersistentScene() {
    if (!persistent_) {
        scenes_.push_back(std::make_unique<Scene>());
        persistent_ = scenes_.back().get();
        persistent_->name = "DontDestroyOnLoad";
        persistent_->isLoaded = true;
        persistent_->isPersistent = true;
        sceneOrder_.push_back(persistent_);
    }
    return persistent_;
}

Scene* World::HiddenScene() {
    if (!hidden_) {
        scenes_.push_back(std::make_unique<Scene>());
        hidden_ = scenes_.back().get();
        hidden_->name = "Prototypes";
        hidden_->isLoaded = true;
    }
    return hidden_;
}

Scene* World::FindScene(std::string_view name) const {
    for (Scene* s : sceneOrder_)
        if (s->name == name && !s->isPersistent) return s;
    return nullptr;
}

void World::UnloadScene(Scene* scene) {
    if (!scene) return;
    // Leave the scene before its objects go, so objects made by their OnDestroy land elsewhere.
    scene->isLoaded = false;
    std::erase(sceneOrder_, scene);
    if (active_ == scene) {
        active_ = nullptr;
        for (Scene* s : sceneOrder_)
            if (!s->isPersistent) {
                active_ = s;
                break;
            }
    }
    if (persistent_ == scene) persistent_ = nullptr;
    {
        DestroyScope scope(*this);
        // Every root goes: the list drops them once per pass, not once per root (hooks of an
        // unloading scene may see its departed roots, flagged destroyed, in its root list).
        Scene* outer = unloading_;
        unloading_ = scene;
        if (scene->rootsToDrop_) DropRoots(scene->roots_);
        while (!scene->roots_.empty()) {
            auto roots = scene->roots_;
            const size_t n = roots.size();
            for (size_t i = 0; i < n; ++i) {
                if (i + kFarAhead < n) PrefetchFar(roots[i + kFarAhead]);
                if (i + kNearAhead < n) PrefetchNear(roots[i + kNearAhead]);
                if (!roots[i]->destroyed_) DestroyNow(roots[i]);
            }
            DropRoots(scene->roots_);
        }
        unloading_ = outer;
        std::erase(scenesToDrop_, scene);
        scene->rootsToDrop_ = false;
    }
    if (scene->roots_.capacity() > spareRoots_.capacity()) {
        scene->roots_.clear();
        spareRoots_.swap(scene->roots_);
    }
    std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
}

// Loops over many objects ask for each one's blocks some steps ahead: a big scene is out of the
// cache, and its blocks are reached through pointers the hardware cannot guess.
namespace {
inline void PrefetchBlock(const void* p, size_t bytes) {
    const char* at = static_cast<const char*>(p);
    for (size_t o = 0; o < bytes; o += 64) __builtin_prefetch(at + o, 1);
}
}  // namespace

void World::PrefetchFar(GameObject* go) { PrefetchBlock(go, sizeof(GameObject)); }

// The object itself is in the cache by now: what it points at.
void World::PrefetchNear(GameObject* go) {
    PrefetchBlock(go->transform_, sizeof(Transform));
    __builtin_prefetch(go->handle_.get(), 1);
    const auto& comps = go->components_;
    __builtin_prefetch(comps.data(), 1);
    // The rest of a small object's components; the transform's own handle and children.
    for (size_t k = 1; k < comps.size() && k < 4; ++k) __builtin_prefetch(comps[k].get(), 1);
    __builtin_prefetch(go->transform_->handle_.get(), 1);
    __builtin_prefetch(go->transform_->children_.data(), 1);
}

void World::DropRoots(std::vector<GameObject*>& roots) {
    const size_t n = roots.size();
    size_t w = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i + kFarAhead < n) __builtin_prefetch(&roots[i + kFarAhead]->unhooked_);
        if (!roots[i]->unhooked_) roots[w++] = roots[i];
    }
    roots.resize(w);
}

void World::AddRootObject(GameObject* go, Scene* scene, int index) {
    go->scene_ = scene;
    if (!scene) return;
    auto& roots = scene->roots_;
    if (index < 0 || index >= static_cast<int>(roots.size())) roots.push_back(go);
    else roots.insert(roots.begin() + index, go);
}

namespace {
// Objects mostly leave a list soon after joining it (built as roots, then parented): look from the back.
template <class T>
void EraseOne(std::vector<T*>& v, T* item) {
    auto it = std::find(v.rbegin(), v.rend(), item);
    if (it != v.rend()) v.erase(std::next(it).base());
}
}  // namespace

void World::RemoveRootObject(GameObject* go) {
    if (go->scene_) EraseOne(go->scene_->roots_, go);
}

void World::MoveToScene(GameObject* root, Scene* scene) {
    if (!root || !scene) return;
    bool isRoot = root->transform()->parent() == nullptr;
    if (isRoot) RemoveRootObject(root);
    std::function<void(GameObject*)> setScene = [&](GameObject* go) {
        go->scene_ = scene;
        for (Transform* c : go->transform()->children()) setScene(c->gameObject());
    };
    setScene(root);
    if (isRoot) scene->roots_.push_back(root);
}

// ---- objects and lifecycle ----

GameObject* World::NewObject(std::string name, Scene* scene, bool dormant) {
    return NewObject(std::move(name), scene, dormant, nullptr);
}

GameObject* World::NewObject(std::string name, Scene* scene, bool dormant, std::unique_ptr<Component> transform,
                             size_t componentCount) {
    if (scene && !scene->isLoaded) scene = nullptr;
    if (!scene) scene = active_ ? active_ : CreateScene("Untitled");
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name = std::move(name);
    go->dormant_ = dormant;
    // Most objects have a few components: one block for them from the start.
    go->components_.reserve(std::max<size_t>(componentCount, 4));
    if (!freeSlots_.empty()) {
        go->poolSlot_ = freeSlots_.back();
        freeSlots_.pop_back();
        pool_[go->poolSlot_] = std::move(owned);
    } else {
        go->poolSlot_ = pool_.size();
        pool_.push_back(std::move(owned));
    }
    ++liveObjects_;
    if (transform) {
        // What replacing a fresh plain transform leaves: its pose (the defaults) copied over.
        static const Transform* plain = new Transform();
        auto* t = static_cast<Transform*>(transform.get());
        t->gameObject_ = go;
        t->typeSlot_ = detail::ComponentTypeSlot(typeid(*t));
        t->CopyPoseFrom(*plain);
        go->transform_ = t;
        go->components_.push_back(std::move(transform));
    } else {
        go->AddComponentInstance(std::make_unique<Transform>());
    }
    AddRootObject(go, scene);
    return go;
}

void World::OnComponentAdded(Component* c) {
    if (c->gameObject()->activeInHierarchy()) AwakeAndEnable(c);
}

bool World::AwakeAndEnable(Component* c, bool knownActive) {
    bool ran = false;
    if (!c->awoken_) {
        c->awoken_ = true;
        // Only an exactly registered type says which hooks it overrides; anything else has all.
        const TypeDesc* d = detail::ExactTypeDesc(c);
        c->hooks_ = d ? d->frameHooks : ~0u;
        if (c != c->gameObject()->transform()) JoinFrameLists(c);
        if (c->hooks_ & kAwakeHook) {
            Ref<Component> keep(c);
            Guard(c, "Awake", [&] { c->Awake(); });
            if (!keep || c->destroyed_) return true;
            ran = true;
        }
    }
    if (c->IsEnabledSelf() && !c->activeAndEnabled_ && ((knownActive && !ran) || c->gameObject()->activeInHierarchy()))
        ran = SetActiveAndEnabled(c, true) || ran;
    return ran;
}

bool World::SetActiveAndEnabled(Component* c, bool value) {
    c->activeAndEnabled_ = value;
    if (value) {
        if (!c->started_ && c->startSlot_ < 0) {
            c->startSlot_ = static_cast<int>(startQueue_.size());
            startQueue_.push_back(c);
        }
        if (!(c->hooks_ & kOnEnableHook)) return false;
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
    } else {
        if (!(c->hooks_ & kOnDisableHook)) return false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
    return true;
}

void World::Activate(GameObject* root) {
    auto wake = [](auto& self, GameObject* go) -> void {
        go->dormant_ = false;
        for (Transform* t : go->transform()->children()) self(self, t->gameObject());
    };
    wake(wake, root);
    RefreshActive(root);
}

void World::RefreshActive(GameObject* root) {
    Ref<GameObject> keep(root);
    bool active = root->activeInHierarchy();
    // Index walks: hooks may add components or children as we go.
    for (size_t i = 0; i < root->components_.size() && keep; ++i) {
        Component* c = root->components_[i].get();
        if (c->destroyed_) continue;
        bool ran = false;
        if (active) {
            ran = AwakeAndEnable(c, true);
        } else if (c->activeAndEnabled_) {
            ++c->deactivations_;
            ran = SetActiveAndEnabled(c, false);
        }
        if (ran && active != root->activeInHierarchy()) return;  // a hook toggled us; that call did the rest
    }
    if (!keep) return;
    const auto& children = root->transform()->children();
    if (children.empty()) return;
    // Held as Refs (hooks may destroy them), on the stack for the usual few.
    const size_t n = children.size();
    Ref<GameObject> few[8];
    std::vector<Ref<GameObject>> many;
    Ref<GameObject>* kids = few;
    if (n > std::size(few)) {
        many.resize(n);
        kids = many.data();
    }
    for (size_t i = 0; i < n; ++i) kids[i] = children[i]->gameObject();
    for (size_t i = 0; i < n; ++i)
        if (Ref<GameObject>& k = kids[i]; k && !k->dormant_ && k->activeSelf_) RefreshActive(k.get());
}

void World::RefreshEnabled(Component* c) {
    if (c->destroyed_ || c->gameObject()->dormant_) return;
    bool want = c->IsEnabledSelf() && c->gameObject()->activeInHierarchy();
    if (want && !c->awoken_) {
        AwakeAndEnable(c);
    } else if (want != c->activeAndEnabled_ && c->awoken_) {
        SetActiveAndEnabled(c, want);
    }
}

void World::RunStarts() {
    // Starts may enable more components; those start in this pass too.
    while (startHead_ < startQueue_.size()) {
        Component* c = startQueue_[startHead_++];
        if (!c) continue;
        c->startSlot_ = -1;
        if (c->started_ || !c->activeAndEnabled_ || c->destroyed_) continue;
        c->started_ = true;
        Guard(c, "Start", [&] { c->Start(); });
    }
    startQueue_.clear();
    startHead_ = 0;
}

void World::ForgetStart(Component* c) {
    const auto slot = static_cast<size_t>(c->startSlot_);
    if (slot < startQueue_.size() && startQueue_[slot] == c) startQueue_[slot] = nullptr;
    c->startSlot_ = -1;
}

void World::JoinFrameLists(Component* c) {
    const unsigned hooks = c->hooks_;
    const unsigned wanted[kFrameLists] = {kUpdateHook, kFixedUpdateHook, kLateUpdateHook, kOnGUIHook, ~0u};
    for (int l = 0; l < kFrameLists; ++l) {
        if (!(hooks & wanted[l])) continue;
        c->frameSlots_[l] = static_cast<int>(frameLists_[l].size());
        frameLists_[l].push_back(c);
    }
}

void World::LeaveFrameLists(Component* c) {
    for (int l = 0; l < kFrameLists; ++l) {
        if (c->frameSlots_[l] < 0) continue;
        frameLists_[l][c->frameSlots_[l]] = nullptr;
        c->frameSlots_[l] = -1;
        ++deadInFrameLists_[l];
    }
}

template <class F>
void World::ForEachIn(FrameList list, F f) {
    auto& v = frameLists_[list];
    size_t n = v.size();  // objects made during this pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = v[i];
        if (c && c->activeAndEnabled_ && c->started_) f(c);
    }
}

void World::Update() {
    RunStarts();
    ForEachIn(kUpdateList, [](Component* c) { Guard(c, "Update", [c] { c->Update(); }); });
}

void World::FixedUpdate() {
    RunStarts();
    ForEachIn(kFixedList, [](Component* c) { Guard(c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
}

void World::LateUpdate() {
    ForEachIn(kLateList, [](Component* c) { Guard(c, "LateUpdate", [c] { c->LateUpdate(); }); });
}

void World::OnGUI() {
    ForEachIn(kGUIList, [](Component* c) { Guard(c, "OnGUI", [c] { c->OnGUI(); }); });
}

void World::Broadcast(const std::function<void(Component*)>& hook) {
    ForEachIn(kAllList, [&](Component* c) { Guard(c, "hook", [&] { hook(c); }); });
}

// ---- destruction ----

void World::Destroy(Object* object, float delay, double nowTime) {
    if (!object || !object->IsAlive()) return;
    pendingDestroys_.push_back({Ref<Object>(object), nowTime + std::max(0.0f, delay)});
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
    DestroyScope scope(*this);
    if (object->objectKind_ == Object::ObjectKind::GameObject) DestroyNow(static_cast<GameObject*>(object));
    else if (object->objectKind_ == Object::ObjectKind::Component) DestroyComponentNow(static_cast<Component*>(object));
}

void World::ProcessDestroys(double nowTime) {
    now = nowTime;
    if (!pendingDestroys_.empty()) {
        // The queue is taken whole; destroys its hooks ask for join a fresh one and wait for
        // the next call, behind those not yet due.
        std::vector<PendingDestroy> queue = std::move(spareDestroys_);
        spareDestroys_.clear();
        queue.clear();
        queue.swap(pendingDestroys_);
        const size_t n = queue.size();
        size_t later = 0;
        {
            DestroyScope scope(*this);
            for (size_t i = 0; i < n; ++i) {
                if (i + kFarAhead < n) queue[i + kFarAhead].target.Prefetch();
                if (i + kNearAhead < n)
                    if (Object* o = queue[i + kNearAhead].target.get(); o && o->objectKind_ == Object::ObjectKind::GameObject)
                        PrefetchNear(static_cast<GameObject*>(o));
                PendingDestroy& p = queue[i];
                if (p.at > nowTime) {
                    if (later != i) queue[later] = std::move(p);
                    ++later;
                    continue;
                }
                if (Object* o = p.target.get()) DestroyImmediate(o);
                p.target = nullptr;
            }
        }
        queue.resize(later);
        if (later) {
            pendingDestroys_.insert(pendingDestroys_.begin(), std::make_move_iterator(queue.begin()),
                                    std::make_move_iterator(queue.end()));
            queue.clear();
        }
        if (queue.capacity() > spareDestroys_.capacity()) spareDestroys_ = std::move(queue);
    }
    for (int l = 0; l < kFrameLists; ++l)
        if (deadInFrameLists_[l] > 64 && deadInFrameLists_[l] * 4 > frameLists_[l].size())
            CompactFrameList(static_cast<FrameList>(l));
}

void World::CompactFrameList(FrameList list) {
    auto& v = frameLists_[list];
    size_t w = 0;
    for (Component* c : v) {
        if (!c) continue;
        c->frameSlots_[list] = static_cast<int>(w);
        v[w++] = c;
    }
    v.resize(w);
    deadInFrameLists_[list] = 0;
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    DropUnhooked();  // its hooks see the hierarchy as it stands
    if (c->gameObject()->transform() == c) {
        Log::Error("a transform cannot be destroyed on its own; destroy its object", c);
        return;
    }
    c->destroyed_ = true;
    if (c->activeAndEnabled_) SetActiveAndEnabled(c, false);
    if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    LeaveFrameLists(c);
    GameObject* go = c->gameObject();
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

void World::DestroyNow(GameObject* root) {
    if (root->destroyed_) return;
    DestroyScope scope(*this);
    // Collect the subtree first: hooks may reparent or destroy. Ours is collected_[first, last);
    // destroys from our hooks add theirs after it and take it away again, so walk by index.
    const size_t first = collected_.size();
    auto collect = [this](auto& self, GameObject* go) -> void {
        if (go->destroyed_) return;
        go->destroyed_ = true;
        go->pendingDestroy_ = true;
        collected_.push_back(go);
        for (Transform* t : go->transform()->children()) self(self, t->gameObject());
    };
    collect(collect, root);
    const size_t last = collected_.size();
    // Game code about to run sees the lists without the objects destroyed before: they are
    // flushed before the first hook that runs, if any does.
    bool flushed = false;
    auto beforeGameCode = [&] {
        if (!flushed) DropUnhooked();
        flushed = true;
    };
    for (size_t i = first; i < last; ++i)
        for (auto& c : collected_[i]->components_)
            if (c->activeAndEnabled_) {
                if (c->hooks_ & kOnDisableHook) beforeGameCode();
                SetActiveAndEnabled(c.get(), false);
            }
    for (size_t i = first; i < last; ++i)
        for (auto& c : collected_[i]->components_) {
            c->destroyed_ = true;
            // A type that leaves OnDestroy alone has nothing to run.
            if (c->awoken_ && (c->hooks_ & kOnDestroyHook)) {
                beforeGameCode();
                Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
            }
        }
    // Unhook from the hierarchy; the lists drop it at the next flush.
    Transform* rt = root->transform();
    if (Transform* parent = rt->parent_) {
        rt->parent_ = nullptr;
        rt->TouchPose();
        if (!parent->childrenToDrop_) {
            parent->childrenToDrop_ = true;
            parentsToDrop_.push_back(parent);
        }
    } else if (Scene* s = root->scene_) {
        root->unhooked_ = true;
        if (!s->rootsToDrop_ && s != unloading_) {
            s->rootsToDrop_ = true;
            scenesToDrop_.push_back(s);
        }
    }
    for (size_t i = first; i < last; ++i) {
        GameObject* go = collected_[i];
        go->transform()->children_.clear();
        // Refs read null from now on; the memory goes when the outermost destroy is over.
        for (auto& c : go->components_) {
            LeaveFrameLists(c.get());
            c->ReleaseHandle();
        }
        go->ReleaseHandle();
        destroyed_.push_back(std::move(pool_[go->poolSlot_]));
        freeSlots_.push_back(go->poolSlot_);
        --liveObjects_;
    }
    collected_.resize(first);
}

void World::DropUnhooked() {
    for (Transform* p : parentsToDrop_) {
        p->childrenToDrop_ = false;
        auto& kids = p->children_;
        const size_t n = kids.size();
        size_t w = 0;
        for (size_t i = 0; i < n; ++i) {
            if (i + kFarAhead < n) __builtin_prefetch(&kids[i + kFarAhead]->parent_);
            if (kids[i]->parent_ == p) kids[w++] = kids[i];
        }
        kids.resize(w);
    }
    parentsToDrop_.clear();
    for (Scene* s : scenesToDrop_) {
        s->rootsToDrop_ = false;
        DropRoots(s->roots_);
    }
    scenesToDrop_.clear();
}

void World::FreeDestroyed() {
    // Destructors may destroy more; free until nothing is left. Not entered again: the
    // destroys of destructors end inside it.
    while (!destroyed_.empty()) {
        freeing_.swap(destroyed_);
        ++destroyDepth_;
        const size_t n = freeing_.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + kFarAhead < n) PrefetchFar(freeing_[i + kFarAhead].get());
            if (i + kNearAhead < n) PrefetchNear(freeing_[i + kNearAhead].get());
            freeing_[i].reset();
        }
        freeing_.clear();
        --destroyDepth_;
        DropUnhooked();
    }
}

void World::ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive) const {
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        if (go->destroyed_ || go->dormant_) return;
        if (!includeInactive && !go->activeSelf_) return;
        fn(go);
        for (size_t i = 0; i < go->transform()->children().size(); ++i) walk(go->transform()->children()[i]->gameObject());
    };
    auto scenes = sceneOrder_;
    for (Scene* s : scenes) {
        auto roots = s->roots_;
        for (GameObject* go : roots) walk(go);
    }
}

GameObject* World::FindObject(const std::function<bool(const GameObject*)>& match, bool includeInactive) const {
    // No copies of the lists: the match runs no hooks, so nothing changes under the walk.
    GameObject* found = nullptr;
    auto walk = [&](auto& self, GameObject* go) -> bool {
        if (go->destroyed_ || go->dormant_) return false;
        if (!includeInactive && !go->activeSelf_) return false;
        if (match(go)) {
            found = go;
            return true;
        }
        for (Transform* t : go->transform()->children())
            if (self(self, t->gameObject())) return true;
        return false;
    };
    for (Scene* s : sceneOrder_)
        for (GameObject* go : s->roots_)
            if (walk(walk, go)) return found;
    return nullptr;
}

void World::Reset() {
    auto scenes = sceneOrder_;
    for (Scene* s : scenes) UnloadScene(s);
    // Objects no loaded scene holds (and any their hooks make).
    while (liveObjects_ > 0)
        for (size_t i = pool_.size(); i-- > 0;)
            if (pool_[i]) DestroyNow(pool_[i].get());
    DropUnhooked();
    pool_.clear();
    freeSlots_.clear();
    scenes_.clear();
    sceneOrder_.clear();
    active_ = nullptr;
    persistent_ = nullptr;
    hidden_ = nullptr;
    for (int l = 0; l < kFrameLists; ++l) {
        frameLists_[l].clear();
        deadInFrameLists_[l] = 0;
    }
    for (size_t i = startHead_; i < startQueue_.size(); ++i)
        if (startQueue_[i]) startQueue_[i]->startSlot_ = -1;
    startQueue_.clear();
    startHead_ = 0;
    pendingDestroys_.clear();
    now = 0;
}

}  // namespace engine
