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
    while (!scene->roots_.empty()) {
        auto roots = scene->roots_;
        for (GameObject* go : roots) DestroyNow(go);
    }
    std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
}

void World::AddRootObject(GameObject* go, Scene* scene, int index) {
    go->scene_ = scene;
    if (!scene) return;
    auto& roots = scene->roots_;
    if (index < 0 || index >= static_cast<int>(roots.size())) roots.push_back(go);
    else roots.insert(roots.begin() + index, go);
}

void World::RemoveRootObject(GameObject* go) {
    if (go->scene_) std::erase(go->scene_->roots_, go);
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
    if (scene && !scene->isLoaded) scene = nullptr;
    if (!scene) scene = active_ ? active_ : CreateScene("Untitled");
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name = std::move(name);
    go->dormant_ = dormant;
    go->poolSlot_ = pool_.size();
    pool_.push_back(std::move(owned));
    ++liveObjects_;
    go->AddComponentInstance(std::make_unique<Transform>());
    AddRootObject(go, scene);
    return go;
}

void World::OnComponentAdded(Component* c) {
    if (c->gameObject()->activeInHierarchy()) AwakeAndEnable(c);
}

void World::AwakeAndEnable(Component* c) {
    Ref<Component> keep(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        if (!dynamic_cast<Transform*>(c)) JoinFrameLists(c);
        Guard(c, "Awake", [&] { c->Awake(); });
        if (!keep || c->destroyed_) return;
    }
    if (c->IsEnabledSelf() && c->gameObject()->activeInHierarchy() && !c->activeAndEnabled_)
        SetActiveAndEnabled(c, true);
}

void World::SetActiveAndEnabled(Component* c, bool value) {
    c->activeAndEnabled_ = value;
    if (value) {
        if (!c->started_ && !c->queuedForStart_) {
            c->queuedForStart_ = true;
            startQueue_.emplace_back(c);
        }
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
    } else {
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
}

void World::Activate(GameObject* root) {
    std::function<void(GameObject*)> wake = [&](GameObject* go) {
        go->dormant_ = false;
        for (Transform* t : go->transform()->children()) wake(t->gameObject());
    };
    wake(root);
    RefreshActive(root);
}

void World::RefreshActive(GameObject* root) {
    Ref<GameObject> keep(root);
    bool active = root->activeInHierarchy();
    // Index walks: hooks may add components or children as we go.
    for (size_t i = 0; i < root->components_.size() && keep; ++i) {
        Component* c = root->components_[i].get();
        if (c->destroyed_) continue;
        if (active) {
            AwakeAndEnable(c);
        } else if (c->activeAndEnabled_) {
            ++c->deactivations_;
            SetActiveAndEnabled(c, false);
        }
        if (active != root->activeInHierarchy()) return;  // a hook toggled us; that call did the rest
    }
    if (!keep) return;
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : root->transform()->children()) kids.emplace_back(t->gameObject());
    for (auto& k : kids)
        if (k && !k->dormant_ && k->activeSelf_) RefreshActive(k.get());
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
    while (!startQueue_.empty()) {
        Ref<Component> ref = startQueue_.front();
        startQueue_.pop_front();
        Component* c = ref.get();
        if (!c) continue;
        c->queuedForStart_ = false;
        if (c->started_ || !c->activeAndEnabled_ || c->destroyed_) continue;
        c->started_ = true;
        Guard(c, "Start", [&] { c->Start(); });
    }
}

void World::JoinFrameLists(Component* c) {
    // Only an exactly registered type says which hooks it overrides; anything else joins all.
    const TypeDesc* d = TypeRegistry::Get().Find(std::type_index(typeid(*c)));
    unsigned hooks = d ? d->frameHooks : ~0u;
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
    if (auto go = dynamic_cast<GameObject*>(object)) DestroyNow(go);
    else if (auto c = dynamic_cast<Component*>(object)) DestroyComponentNow(c);
}

void World::ProcessDestroys(double nowTime) {
    now = nowTime;
    if (!pendingDestroys_.empty()) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroys_) (p.at <= nowTime ? due : later).push_back(p);
        pendingDestroys_ = std::move(later);
        for (auto& p : due)
            if (Object* o = p.target.get()) DestroyImmediate(o);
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
    if (dynamic_cast<Transform*>(c) && c->gameObject()->transform() == c) {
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
    // Collect the subtree first: hooks may reparent or destroy.
    std::vector<GameObject*> all;
    std::function<void(GameObject*)> collect = [&](GameObject* go) {
        if (go->destroyed_) return;
        go->destroyed_ = true;
        go->pendingDestroy_ = true;
        all.push_back(go);
        for (Transform* t : go->transform()->children()) collect(t->gameObject());
    };
    collect(root);
    for (GameObject* go : all)
        for (auto& c : go->components_)
            if (c->activeAndEnabled_) SetActiveAndEnabled(c.get(), false);
    for (GameObject* go : all)
        for (auto& c : go->components_) {
            c->destroyed_ = true;
            if (c->awoken_) Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
        }
    // Unhook from the hierarchy.
    Transform* rt = root->transform();
    if (rt->parent_) {
        std::erase(rt->parent_->children_, rt);
        rt->parent_ = nullptr;
    } else {
        RemoveRootObject(root);
    }
    for (GameObject* go : all) {
        for (auto& c : go->components_) LeaveFrameLists(c.get());
    }
    for (GameObject* go : all) {
        go->transform()->children_.clear();
        size_t slot = go->poolSlot_;
        std::unique_ptr<GameObject> owned = std::move(pool_[slot]);
        if (slot + 1 != pool_.size()) {
            pool_[slot] = std::move(pool_.back());
            pool_[slot]->poolSlot_ = slot;
        }
        pool_.pop_back();
        --liveObjects_;
        owned.reset();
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

void World::Reset() {
    auto scenes = sceneOrder_;
    for (Scene* s : scenes) UnloadScene(s);
    // Objects that never reached a scene.
    while (!pool_.empty()) DestroyNow(pool_.back().get());
    scenes_.clear();
    sceneOrder_.clear();
    active_ = nullptr;
    persistent_ = nullptr;
    for (int l = 0; l < kFrameLists; ++l) {
        frameLists_[l].clear();
        deadInFrameLists_[l] = 0;
    }
    startQueue_.clear();
    pendingDestroys_.clear();
    now = 0;
}

}  // namespace engine
