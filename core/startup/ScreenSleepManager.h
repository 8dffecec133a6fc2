#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

// Keeps the screen awake while the game has the focus and hands the decision back to the
// system setting when it pauses, loses the focus or quits. One for the whole run.
class ScreenSleepManager : public engine::Behaviour {
public:
    bool disableScreenSleepWhenFocuson = true;
    bool enableScreenSlepWhenQuit = true;
    static inline engine::Ref<ScreenSleepManager> _instance;

    void Start() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

    void SetScreenNeverSleep();
    void SetScreenSleepWithSystemSetting();

    static void Reflect(engine::TypeInfo<ScreenSleepManager>& t) {
        t.field("disableScreenSleepWhenFocuson", &ScreenSleepManager::disableScreenSleepWhenFocuson)
            .field("enableScreenSlepWhenQuit", &ScreenSleepManager::enableScreenSlepWhenQuit);
    }
};
