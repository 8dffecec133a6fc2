/*
 * Sets the screen's sleep timeout from the application's callbacks: awake on start, resume and
 * focus, system setting on pause, focus loss and quit. The first instance to start is kept in
 * _instance across scene loads, and the callbacks of any other do nothing.
 */
#include "core/startup/ScreenSleepManager.h"

#include <string>

#include "engine/core/Registration.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {
std::string SleepValue() {
    switch (Screen::sleepTimeout) {
        case SleepTimeout::NeverSleep: return "NeverSleep";
        case SleepTimeout::SystemSetting: return "SystemSetting";
        default: return std::to_string(Screen::sleepTimeout);
    }
}
}  // namespace

void ScreenSleepManager::Start() {
    if (_instance && _instance.get() != this) {
        // Removes the whole object, so other components on a duplicate go with it.
        Destroy(gameObject());
        return;
    }
    _instance = this;
    DontDestroyOnLoad(gameObject());
    SetScreenNeverSleep();
}

void ScreenSleepManager::SetScreenNeverSleep() {
    // Each flag guards one direction only: with this one false, a pause still writes the system
    // setting.
    if (disableScreenSleepWhenFocuson) Screen::sleepTimeout = SleepTimeout::NeverSleep;
}

void ScreenSleepManager::SetScreenSleepWithSystemSetting() {
    if (enableScreenSlepWhenQuit) Screen::sleepTimeout = SleepTimeout::SystemSetting;
}

void ScreenSleepManager::OnApplicationPause(bool pause) {
    // Before Start has run, _instance is not this object, so early events are ignored too.
    if (_instance.get() != this) return;
    if (pause) SetScreenSleepWithSystemSetting();
    else SetScreenNeverSleep();
    Log::Info("ScreenSleepManager pause " + std::string(pause ? "True" : "False") + " sleep " + SleepValue());
}

void ScreenSleepManager::OnApplicationFocus(bool focus) {
    if (_instance.get() != this) return;
    if (focus) SetScreenNeverSleep();
    else SetScreenSleepWithSystemSetting();
    Log::Info("ScreenSleepManager focus " + std::string(focus ? "True" : "False") + " sleep " + SleepValue());
}

void ScreenSleepManager::OnApplicationQuit() {
    if (_instance.get() != this) return;
    SetScreenSleepWithSystemSetting();
    Log::Info("ScreenSleepManager quit sleep " + SleepValue());
}

ENGINE_COMPONENT(ScreenSleepManager)
