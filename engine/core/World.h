#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class GameObject;
class Component;
class Transform;

// Owns every object and scene and drives the lifecycle hooks in the order the
// game relies on. The frame loop calls the phase functions.
class World {
public:
    static World& Get();

    // Scenes.
    Scene* CreateScene(const std::string& name);
    // Destroys the scene's objects at once and forgets it.
    void UnloadScene(Scene* scene);
    const std::vector<Scene*>& Scenes() const { return sceneOrder_; }
    Scene* PersistentScene();
    Scene* ActiveScene() const { return active_; }
    void SetActiveScene(Scene* scene) { active_ = scene; }
    Scene* FindScene(std::string_view name) const;
    // A scene no search, walk or scene list reaches, for dormant trees kept to be copied
    // (templates' prototypes); its objects go with Reset.
    Scene* HiddenScene();

    // Objects. Dormant objects run no hooks until Activate (used while building from files).
    GameObject* NewObject(std::string name, Scene* scene, bool dormant);
    // The same with a transform of a derived type in place of the plain one (null: a plain one),
    // set up as if it had replaced a fresh plain transform; room for componentCount components.
    GameObject* NewObject(std::string name, Scene* scene, bool dormant, std::unique_ptr<Component> transform,
                          size_t componentCount = 0);
    // Brings a dormant tree to life: Awake and OnEnable of active objects, in hierarchy order.
    void Activate(GameObject* root);
    void MoveToScene(GameObject* root, Scene* scene);

    // Frame phases.
    void RunStarts();
    void Update();
    void FixedUpdate();
    void LateUpdate();
    void OnGUI();
    void ProcessDestroys(double scaledTime);
    void Broadcast(const std::function<void(Component*)>& hook);  // application pause, focus, quit

    void Destroy(Object* object, float delay, double now);
    void DestroyImmediate(Object* object);

    // Walks objects of every loaded scene in hierarchy order.
    void ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive) const;
    // The first object in that order that matches; the match must not change the hierarchy.
    GameObject* FindObject(const std::function<bool(const GameObject*)>& match, bool includeInactive) const;

    // Destroys every object and scene (tests, shut-down).
    void Reset();
    size_t ObjectCount() const { return liveObjects_; }

    // Lifecycle plumbing used by GameObject and Behaviour.
    void OnComponentAdded(Component* c);
    void RefreshActive(GameObject* root);  // after SetActive or reparenting
    void RefreshEnabled(Component* c);     // after Behaviour::SetEnabled
    void AddRootObject(GameObject* go, Scene* scene, int index = -1);
    void RemoveRootObject(GameObject* go);
    void ForgetStart(Component* c);  // a component going away before its Start

    // The current scaled time, as the frame loop last set it (for delayed destroys).
    double now = 0;

private:
    World() = default;
    // Components waiting for Start, in the order they were enabled (null where one has gone);
    // declared first so it outlives the objects freed at exit.
    std::vector<Component*> startQueue_;
    size_t startHead_ = 0;
    // Both say whether game code ran (a hook the type overrides), which may have changed anything.
    // knownActive: the object is active in the hierarchy, as read since the last hook.
    bool AwakeAndEnable(Component* c, bool knownActive = false);
    bool SetActiveAndEnabled(Component* c, bool value);
    void DestroyNow(GameObject* go);
    // How far ahead loops over many objects ask for the memory they will reach.
    static constexpr size_t kFarAhead = 12;
    static constexpr size_t kNearAhead = 5;
    static void PrefetchFar(GameObject* go);
    static void PrefetchNear(GameObject* go);
    // Drops the roots gone from the scene, in one pass.
    static void DropRoots(std::vector<GameObject*>& roots);
    // Destroyed objects leave their parent's or scene's list in one pass per list, before any
    // game code runs again; they are freed when the outermost destroy is over.
    void DropUnhooked();
    void FreeDestroyed();
    struct DestroyScope;
    void DestroyComponentNow(Component* c);
    // The per-frame lists: a component joins those of the hooks its type overrides, and all.
    enum FrameList { kUpdateList, kFixedList, kLateList, kGUIList, kAllList, kFrameLists };
    template <class F>
    void ForEachIn(FrameList list, F f);
    void JoinFrameLists(Component* c);
    void LeaveFrameLists(Component* c);
    void CompactFrameList(FrameList list);

    // Every live object, at its poolSlot_; a destroyed one leaves a hole that the next new
    // object fills, so destroying touches no other object.
    std::vector<std::unique_ptr<GameObject>> pool_;
    std::vector<size_t> freeSlots_;
    size_t liveObjects_ = 0;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<Scene*> sceneOrder_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    Scene* hidden_ = nullptr;

    std::vector<Component*> frameLists_[kFrameLists];
    size_t deadInFrameLists_[kFrameLists] = {};

    struct PendingDestroy {
        Ref<Object> target;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<PendingDestroy> spareDestroys_;  // the last processed queue's room, for the next

    // The subtrees being destroyed, outermost first: a nested destroy adds its own after ours.
    std::vector<GameObject*> collected_;

    std::vector<Transform*> parentsToDrop_;
    std::vector<Scene*> scenesToDrop_;
    // An unloaded scene's root list, emptied: the next scene takes its room instead of growing
    // its own to the same size again.
    std::vector<GameObject*> spareRoots_;
    std::vector<std::unique_ptr<GameObject>> destroyed_;
    std::vector<std::unique_ptr<GameObject>> freeing_;  // what FreeDestroyed is freeing now
    int destroyDepth_ = 0;
    Scene* unloading_ = nullptr;
};

}  // namespace engine
