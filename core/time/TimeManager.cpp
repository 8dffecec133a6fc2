/*
 * Keeps a wanted time scale and a list of objects that hold time still. Update writes 0 to the
 * engine while the list has entries and restores the wanted scale once it is empty, so adding or
 * removing a holder reaches the engine at the next Update. The manager is found or created on
 * first use.
 */
#include "core/time/TimeManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"

using engine::GameObject;
using engine::Log;
using engine::Ref;
using engine::Time;

ENGINE_COMPONENT(TimeManager)

float TimeManager::scale() { return GetInstance()->EffectiveScale(); }

void TimeManager::scale(float value) {
    // The engine clamps negatives to 0; storing one would make every frame a "repair".
    if (!std::isfinite(value) || value < 0) {
        Log::Error("TimeManager: refused time scale " + engine::NumberText(value));
        return;
    }
    TimeManager* manager = GetInstance();
    // Remembered during a freeze as well: 0.5 set while a holder exists reaches the engine after
    // the last holder is gone.
    manager->preTimeScale = value;
    if (manager->lockTimeFreezeItems.empty() && Time::timeScale() != value) Time::SetTimeScale(value);
}

bool TimeManager::IsTimeFreeze() { return scale() <= 0.001f; }

void TimeManager::FreezeTime(GameObject* obj) {
    if (!obj) {
        Log::Warning("TimeManager: FreezeTime without an object is ignored");
        return;
    }
    GetInstance()->AddLockTimeFreezeItem(obj);
}

void TimeManager::UnFreezeTime(GameObject* obj) {
    // Without a manager there are no holders, so there is nothing to release.
    if (TimeManager* manager = UnSafeInstance()) manager->RemoveLockTimeFreezeItem(obj);
}

TimeManager* TimeManager::GetInstance() {
    if (TimeManager* found = instance.get()) return found;
    std::lock_guard<std::mutex> lock(instanceLock);
    // Tested again under the lock, as another thread may have set it since the first test.
    if (TimeManager* found = instance.get()) return found;
    // Duplicates that are already on their way out are not candidates.
    std::vector<TimeManager*> all = engine::FindObjectsOfType<TimeManager>();
    std::erase_if(all, [](TimeManager* m) { return m->willDestroy; });
    if (!all.empty()) {
        instance = all.front();
        for (size_t i = 1; i < all.size(); ++i) {
            // Marked before the destroy call, so later searches pass over it and its Update does
            // nothing even if it lives a little longer.
            all[i]->willDestroy = true;
            engine::Destroy(all[i]->gameObject());
        }
    }
    if (!instance) {
        GameObject* go = GameObject::Create("TimeManager");
        TimeManager* created = go->AddComponent<TimeManager>();
        instance = created;
        created->Init();
    }
    return instance.get();
}

void TimeManager::AddLockTimeFreezeItem(GameObject* obj) {
    if (!obj) return;
    // One entry per object: freezing twice with the same object needs only one release.
    if (std::find(lockTimeFreezeItems.begin(), lockTimeFreezeItems.end(), obj) == lockTimeFreezeItems.end())
        lockTimeFreezeItems.emplace_back(obj);
}

void TimeManager::RemoveLockTimeFreezeItem(GameObject* obj) {
    if (!obj) return;
    auto pos = std::find(lockTimeFreezeItems.begin(), lockTimeFreezeItems.end(), obj);
    if (pos != lockTimeFreezeItems.end()) lockTimeFreezeItems.erase(pos);
}

void TimeManager::Awake() {
    if (TimeManager* current = instance.get(); current && current != this) {
        willDestroy = true;
        engine::Destroy(gameObject());
        return;
    }
    if (!instance) {
        instance = this;
        Init();
    }
    if (keepAcrossSceneLoads)
        if (TimeManager* current = instance.get())
            engine::DontDestroyOnLoad(current->transform()->root()->gameObject());
}

void TimeManager::Init() {
    // Awake and GetInstance can both lead here. A second run could take the 0 of a freeze as the
    // wanted scale.
    if (initialised) return;
    initialised = true;
    preTimeScale = Time::timeScale();
    gameObject()->name = "TimeManager";
}

void TimeManager::Update() {
    if (willDestroy) return;
    if (lockTimeFreezeItems.empty()) {
        // A scale written straight to the engine is undone here; lasting changes must go through
        // scale(value).
        if (Time::timeScale() != preTimeScale) {
            Time::SetTimeScale(preTimeScale);
            Log::Info("Fix TimeSale :" + engine::NumberText(preTimeScale));
        }
        return;
    }
    // Zero is written before dead holders are dropped, so if the last holder was destroyed, time
    // stays frozen until the next Update finds the list empty.
    Time::SetTimeScale(0);
    std::erase_if(lockTimeFreezeItems, [](const Ref<GameObject>& holder) { return !holder; });
}
