#pragma once
#include <mutex>
#include <vector>

#include "engine/core/GameObject.h"

// The one writer of the engine's time scale. Keeps the scale the game wants and the
// freeze holders: while any holder is registered the effective scale is 0.
class TimeManager : public engine::Behaviour {
public:
    static inline bool keepAcrossSceneLoads = true;

    float preTimeScale = 1;  // the wanted scale
    std::vector<engine::Ref<engine::GameObject>> lockTimeFreezeItems;
    bool initialised = false;
    bool willDestroy = false;

    // 0 while frozen, else the wanted scale.
    static float scale();
    // Stores the wanted scale; applied at once unless frozen.
    static void scale(float value);
    static bool IsTimeFreeze();
    static void FreezeTime(engine::GameObject* obj);
    // Never creates the service.
    static void UnFreezeTime(engine::GameObject* obj);

    static TimeManager* Instance() { return GetInstance(); }
    static TimeManager* GetInstance();
    static TimeManager* UnSafeInstance() { return instance.get(); }

    int lockTimeFreezeItemsCount() const { return static_cast<int>(lockTimeFreezeItems.size()); }
    bool WillBeDestroyed() const { return willDestroy; }
    void AddLockTimeFreezeItem(engine::GameObject* obj);
    void RemoveLockTimeFreezeItem(engine::GameObject* obj);

    void Awake() override;
    virtual void Init();
    void Update() override;

private:
    float EffectiveScale() const { return lockTimeFreezeItems.empty() ? preTimeScale : 0.0f; }

    static inline engine::Ref<TimeManager> instance;
    static inline std::mutex instanceLock;
};
